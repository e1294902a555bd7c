#pragma once
#include "link/command_table.h"

#include <QString>

#include <functional>
#include <optional>

struct Context;
class Link;
class SoundOutput;
struct Tchip_param;

// The command exchanges with the board, the common reaction to a failed step
// and the alert sounds. Every exchange runs in collect mode; a failed one has
// already reset the board, sounded the alert, told the user and set the status
// line back to idle, so its caller only stops.
class Exchanges {
public:
    Exchanges(Context& ctx, Link& link, const Tchip_param& chip, SoundOutput& sound);

    // The menu switches they read (N31 mute, N39/N40 sound choice, N_ICSP,
    // UseVPPFirstProgramEntry1) are the window's, in ctx.controls.

    // The selected chip's name, for the messages about its catalogue record.
    QString chip_name;

    // Sends a command and expects exactly `expected` as the reply.
    bool send_d(const QString& command, const QString& expected);
    // The ID and configuration block (0D framed by 04 and 05): its 54 digits,
    // or "00" on failure.
    QString send0d();
    // Sends the chip parameter block; true when the board accepted it.
    bool send03();
    // Tells the user that the chip's catalogue record has an unusable value
    // (named by its key) and sets the status line idle.
    void invalid_record_message(const QString& key);
    // Sends a command and takes a reply of at least `n` bytes, unjudged;
    // nothing when it did not come (reported). A reply "00" is the board's.
    std::optional<QString> send_rets(const QString& command, int n);

    QString chip_info_block() const;

    // Board resets until one succeeds (at most 9), then the error alert unless muted.
    void failure_action();
    // The failure path of an exchange: failure action, the receive-error
    // message, status line idle. `detail` follows the message's text in the
    // edition whose messages carry details.
    void receive_failure(const QString& detail = QString());
    // The receive-error message alone.
    void receive_error_message(const QString& detail = QString());

    void sound_pass();
    void sound_error();
    // A tone; frequency 0 plays nothing. False when the sound device failed.
    bool play_tone(unsigned hz, int ms);

private:
    // The wave file, or `tones` tones of `tone_ms` with the error alert's gaps.
    void alert(const QString& wave_file, int tones, int tone_ms);

    Context& ctx_;
    Link& link_;
    const Tchip_param& chip_;
    SoundOutput& sound_;
};
