/*
 * Holds the shared failure path of the board exchanges, their messages and the alert sounds.
 * receive_failure resets the board, sounds the error alert, shows the receive error and sets the
 * status line idle, in that order, so the message box appears only after the reset and the alert.
 */
#include "link/exchanges.h"

#include "catalogue/chip_param.h"
#include "link/chip_block.h"
#include "link/link.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <QDir>

Exchanges::Exchanges(Context& ctx, Link& link, const Tchip_param& chip, SoundOutput& sound)
    : ctx_(ctx), link_(link), chip_(chip), sound_(sound)
{
}

// Reads the two menu switches on every call, so the block follows their state at the moment it is
// built.
QString Exchanges::chip_info_block() const { return ::chip_info_block(chip_, ctx_.controls.N_ICSP.checked, ctx_.controls.UseVPPFirstProgramEntry1.checked); }

void Exchanges::invalid_record_message(const QString& key)
{
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::InvalidRecord).arg(chip_name, key),
                    MsgIcon::Error);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
}

void Exchanges::failure_action()
{
    link_.reset_until_ok(board::reset_tries);
    sound_error();
}

void Exchanges::receive_error_message(const QString& detail)
{
    QString text = ctx_.ed.t(LinkText::ReceiveError);
    // The detail is added only in an edition whose receive_error_details is set.
    if (ctx_.ed.receive_error_details)
        text += detail;
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), text, MsgIcon::Error);
}

void Exchanges::receive_failure(const QString& detail)
{
    failure_action();
    receive_error_message(detail);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
}

bool Exchanges::play_tone(unsigned hz, int ms)
{
    if (hz == 0)
        return true;
    return sound_.tone(hz, ms);
}

void Exchanges::alert(const QString& wave_file, int tones, int tone_ms)
{
    if (ctx_.controls.mute.checked)
        return;
    // When the edition offers the sound choice and speaker tones are off, the wave file from the
    // program directory plays instead of tones.
    if (ctx_.ed.wave_sound_choice && !ctx_.controls.speaker_tones.checked) {
        sound_.play_wave(QDir(ctx_.program_dir).filePath(wave_file));
        return;
    }
    // A failing device ends the pattern and is reported once.
    bool ok = true;
    // The error alert is three 200 ms tones with a 200 ms sleep before the second and third, about
    // 1000 ms in all; the pass alert is one 500 ms tone with no gap.
    for (int i = 0; ok && i < tones; ++i) {
        if (i > 0)
            ctx_.clock.sleep_ms(alert::error_gap_ms);
        ok = play_tone(alert::tone_hz, tone_ms);
    }
    if (!ok)
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionInformation), ctx_.ed.t(LinkText::SoundError),
                        MsgIcon::Information);
}

void Exchanges::sound_error() { alert(QStringLiteral("error.wav"), alert::error_tones, alert::error_ms); }

void Exchanges::sound_pass() { alert(QStringLiteral("pass.wav"), 1, alert::pass_ms); }
