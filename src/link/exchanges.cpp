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

namespace {

auto at_least(qsizetype digits)
{
    return [digits](const QString& rx) { return rx.size() >= digits; };
}

} // namespace

bool Exchanges::send_d(const QString& command, const QString& expected)
{
    // Chunks already queued land in rx_hex here and are dropped by the clear.
    ctx_.clock.process_events();
    link_.send_command(command, board::plain.settle_ms);
    link_.reply_wait(board::plain.wait, at_least(2));
    if (link_.rx().size() < 2) {
        receive_failure(QStringLiteral("\r\n") + command);
        return false;
    }
    const QString reply = link_.take_rx();
    if (reply == expected)
        return true;
    receive_failure(QStringLiteral("\r\n") + command + reply);
    return false;
}

QString Exchanges::send0d()
{
    const QString failed = QStringLiteral("00");
    if (!send_d(QStringLiteral("04"), QStringLiteral("56")))
        return failed;
    link_.send_command(QStringLiteral("0D"), board::read_fuses.settle_ms);
    link_.reply_wait(board::read_fuses.wait, [](const QString& rx) { return rx.size() == board::fuse_readback_digits; });
    if (link_.rx().size() < board::fuse_readback_digits) {
        receive_failure();
        return failed;
    }
    // Digits beyond the block are not part of it: handing them on would shift
    // what its readers take from the end, the calibration byte among them.
    const QString reply = link_.take_rx().left(board::fuse_readback_digits);
    if (!reply.startsWith(QLatin1String("43"))) {
        receive_failure();
        return failed;
    }
    if (!send_d(QStringLiteral("05"), QStringLiteral("76")))
        return failed;
    return reply;
}

QString Exchanges::chip_info_block() const { return ::chip_info_block(chip_, ctx_.controls.N_ICSP.checked, ctx_.controls.UseVPPFirstProgramEntry1.checked); }

bool Exchanges::send03()
{
    // A record that cannot make a sound block is refused before anything is
    // sent; the board is fine, so it is not reset.
    const QString key = invalid_block_key(chip_);
    if (!key.isEmpty()) {
        invalid_record_message(key);
        return false;
    }
    link_.send_command(chip_info_block(), board::chip_info.settle_ms);
    link_.reply_wait(board::chip_info.wait, at_least(2));
    if (link_.rx().size() < 2 || link_.rx() != QLatin1String("49")) {
        receive_failure();
        return false;
    }
    return true;
}

void Exchanges::invalid_record_message(const QString& key)
{
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::InvalidRecord).arg(chip_name, key),
                    MsgIcon::Error);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
}

std::optional<QString> Exchanges::send_rets(const QString& command, int n)
{
    ctx_.clock.process_events();
    link_.send_command(command, board::with_reply_bytes.settle_ms);
    link_.reply_wait(board::with_reply_bytes.wait, at_least(2 * qsizetype(n)));
    if (link_.rx().size() < 2 * qsizetype(n)) {
        receive_failure();
        return std::nullopt;
    }
    return link_.take_rx();
}

void Exchanges::failure_action()
{
    link_.reset_until_ok(board::reset_tries);
    sound_error();
}

void Exchanges::receive_error_message(const QString& detail)
{
    QString text = ctx_.ed.t(LinkText::ReceiveError);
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
    if (ctx_.controls.N31.checked)
        return;
    if (ctx_.ed.wave_sound_choice && !ctx_.controls.N39.checked) {
        sound_.play_wave(QDir(ctx_.program_dir).filePath(wave_file));
        return;
    }
    // A failing device ends the pattern and is reported once.
    bool ok = true;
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
