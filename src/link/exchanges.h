#pragma once
#include "link/command_table.h"
#include "link/config_block.h"
#include "link/request.h"
#include "link/stream_replies.h"

#include <QString>

#include <functional>
#include <optional>

struct Context;
class Link;
class SoundOutput;
struct Tchip_param;

// The request that puts the calibration word and configuration word 1 back,
// each high byte first.
QString restore_calibration_command(uint16_t cal_word, uint16_t word1);

// The command exchanges with the board, the common reaction to a failed step
// and the alert sounds. Every exchange runs in collect mode; a failed one has
// already reset the board, sounded the alert, told the user and set the status
// line back to idle, so its caller only stops.
class Exchanges {
public:
    Exchanges(Context& ctx, Link& link, const Tchip_param& chip, SoundOutput& sound);

    // The menu switches they read (mute, the sound choice speaker_tones or
    // sound_card_waves, N_ICSP, UseVPPFirstProgramEntry1) are the window's,
    // in ctx.controls.

    // The selected chip's name, for the messages about its catalogue record.
    QString chip_name;

    // The primitive every request below is built on: sends the request (and
    // its data), pauses for its settle time, waits for a complete reply,
    // judges it and, when it is not right and the request says so, takes the
    // failure path (receive_failure). A complete reply is taken from the
    // accumulator; a short one stays for whoever looks next.
    Reply request(const Request& r);

    // --- the board's requests, named for what they do ---
    // Opens the access to the chip in the socket; the chip requests below run
    // inside one, except the block read, which opens and closes its own.
    bool open_access();
    bool close_access();
    // Sends the chip's parameters. A record that cannot make a sound block is
    // refused before anything is sent (invalid_record_message; no reset).
    bool send_chip_params();
    // The ID and configuration block, read inside an access of its own;
    // nothing when a step failed (reported).
    std::optional<ConfigBlock> read_config_block();
    // Erases the chip.
    bool erase();
    // Puts the chip's calibration word and configuration word 1 back after an
    // erase. Protected: the chip refused (nothing reported yet); Failed:
    // reported.
    enum class Restore { Done, Protected, Failed };
    Restore restore_calibration(uint16_t cal_word, uint16_t word1);
    // Whether the data EEPROM is blank; nothing when the board's answer was
    // none of the two (reported).
    std::optional<bool> eeprom_blank();
    // The ID and configuration write: the first pass, and the 16-bit core's
    // second one, which sends the same words behind a zero ID.
    bool write_config(const ConfigWords& values);
    bool write_config_second_pass(const ConfigWords& values);

    // The memory reads: chunk after chunk until `digits`; `progress` is told
    // the length after each. Nothing when a chunk did not come (reported; the
    // EEPROM read's message carries what had come, in the edition with details).
    struct ReadProgress {
        std::function<void()> started; // right after the request went out
        std::function<void(qsizetype)> got;
    };
    std::optional<QString> read_program_memory(qsizetype digits, const ReadProgress& progress);
    std::optional<QString> read_eeprom(qsizetype digits, const ReadProgress& progress);
    // The boot loader's read-back of the firmware area. Its failure leaves
    // the status line to the upgrade, which ends with it.
    std::optional<QString> read_firmware(qsizetype digits, const ReadProgress& progress);

    // The write streams: the request with the count of units, then a reply
    // before each block and after the last. `more_due`: the stream's count
    // says the board still wants blocks, so its 59 is taken at once.
    void begin_program_write(int64_t units);
    void begin_eeprom_write(int64_t units);
    WriteReply next_program_write_reply(bool more_due);
    WriteReply next_eeprom_write_reply(bool more_due);
    // The boot loader's stream: the firmware area block by block; its board
    // knows only 59 and 50 (a done reply), so any other reply is wrong.
    void begin_firmware_write();
    WriteReply next_firmware_write_reply(bool more_due);
    // One block of a write stream.
    void send_block(const QString& block);

    // The program-memory blank check: the request with the blank word's first
    // byte, then progress until the board's answer. Closing the window ends
    // the wait for the next reply.
    void begin_program_blank_check(const QString& blank_word);
    BlankCheckReply next_blank_check_reply();

    // One socket watch: the board accepts it, reports the chip inserted
    // (removed) whenever that happens and takes the host's acknowledgement.
    // The wait for the chip has no limit; it ends with Stopped, nothing
    // reported, as soon as `stop_asked` holds, and with Failed when the port
    // is lost. Failed: reported.
    enum class Watch { Seen, Stopped, Failed };
    Watch watch_socket(Socket which, const std::function<bool()>& stop_asked);

    // The boot loader takes over from the firmware; false, nothing reported,
    // when it did not answer.
    bool start_boot_loader();

    // The firmware version as the board reports it, and whether it came whole.
    struct Version {
        bool whole = false;
        QString text;
    };
    // `sent`: right after the request went out. A reply that did not come
    // whole stays in the accumulator.
    Version read_version(const std::function<void()>& sent = {});

    // Tells the user that the chip's catalogue record has an unusable value
    // (named by its key) and sets the status line idle.
    void invalid_record_message(const QString& key);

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
    // How a read that lost its reply is told.
    enum class ReadFailure {
        Plain,      // the receive error, status line idle
        WithText,   // the same, with what had come (edition with details)
        KeepStatus, // the receive error; the caller sets the status line
    };
    std::optional<QString> read_stream(const QString& command, const CommandTiming& timing, qsizetype digits,
                                       const ReadProgress& progress, ReadFailure failure);
    WriteReply next_write_reply(const CommandTiming& timing, bool errors, bool more_due);

    // The wave file, or `tones` tones of `tone_ms` with the error alert's gaps.
    void alert(const QString& wave_file, int tones, int tone_ms);

    Context& ctx_;
    Link& link_;
    const Tchip_param& chip_;
    SoundOutput& sound_;
};
