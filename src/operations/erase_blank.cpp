#include "operations/erase_blank.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/command_table.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "operations/blank_rules.h"
#include "operations/calibration.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

namespace {

const QString no_value = QStringLiteral("00");

bool at_least_one_byte(const QString& rx) { return rx.size() >= 2; }

} // namespace

EraseBlank::EraseBlank(Context& ctx, Link& link, Exchanges& ex, Calibration& calibration, const Tchip_param& chip,
                       BufferImage& image, OperationsState& state)
    : ctx_(ctx), link_(link), ex_(ex), calibration_(calibration), chip_(chip), image_(image), state_(state)
{
}

bool EraseBlank::erase_chip()
{
    const bool keep = keeps_cal_word(ctx_.controls, chip_);
    if (keep) {
        state_.osccal_word = calibration_.read_cal();
        if (state_.osccal_word == no_value)
            return false;
        image_.set_lab_cal(BufferImage::cal_prefix() + state_.osccal_word);
        image_.set_rom_cell(chip_.rom_size - 1, state_.osccal_word);
    }
    ctx_.ui.set_status(ctx_.ed.t(OpsText::Erasing));

    const QString block = ex_.send0d();
    if (block == no_value)
        return false;
    // The top digit of configuration word 1: bits 13 and 12 are the bandgap bits.
    const QString band_digit = block.mid(24, 1);

    if (!ex_.send_d(QStringLiteral("04"), QStringLiteral("56")) || !ex_.send_d(QStringLiteral("0E"), QStringLiteral("59")))
        return false;
    if (!keep)
        return ex_.send_d(QStringLiteral("05"), QStringLiteral("76"));
    if (!ex_.send_d(QStringLiteral("05"), QStringLiteral("76")) || !ex_.send_d(QStringLiteral("04"), QStringLiteral("56")))
        return false;
    if (chip_.band_gap)
        show_band_digit(band_digit);
    return restore_cal(band_digit);
}

QString EraseBlank::restore_command(const QString& band_digit) const
{
    QString word1 = int_to_hex(chip_.fuse_erased[1], 4);
    if (chip_.band_gap)
        word1 = band_digit + word1.mid(1, 3);
    return QStringLiteral("0A") + state_.osccal_word + word1;
}

void EraseBlank::show_band_digit(const QString& digit)
{
    image_.set_lab_fuse(1, QStringLiteral("0x") + digit + image_.lab_fuse(1).mid(3, 3));
    static const char* const bits[] = {"00", "01", "10", "11"};
    const int value = digit.size() == 1 ? hex_digit_strict(digit[0]) : -1;
    if (value >= 0 && value <= 3)
        image_.set_lab_band(BufferImage::band_prefix() + QLatin1String(bits[value]));
}

bool EraseBlank::restore_cal(const QString& band_digit)
{
    link_.send_command(restore_command(band_digit), board::restore_cal.settle_ms);
    link_.reply_wait(board::restore_cal.wait, at_least_one_byte);
    if (link_.rx().size() < 2) {
        ex_.receive_failure();
        return false;
    }
    const QString reply = link_.take_rx();
    if (reply == QLatin1String("43") || reply == QLatin1String("46")) {
        ex_.failure_action();
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(OpsText::CalProtectError), MsgIcon::Error);
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
        return false;
    }
    if (reply != QLatin1String("59")) {
        ex_.receive_failure();
        return false;
    }
    return ex_.send_d(QStringLiteral("05"), QStringLiteral("76"));
}

bool EraseBlank::blank_chip()
{
    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankChecking));
    pump_delay(ctx_.clock, 0);
    const QString block = ex_.send0d();
    if (block == no_value)
        return false;
    state_.id_blank = block.mid(6, 16) == QLatin1String("FFFFFFFFFFFFFFFF");
    state_.config_blank = config_words_blank(chip_, QStringView(block).mid(22, 28));

    if (!ex_.send_d(QStringLiteral("04"), QStringLiteral("56")))
        return false;
    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankCheckingRom));
    pump_delay(ctx_.clock, 0);
    if (!blank_rom())
        return false;
    ctx_.ui.set_progress_max(32);
    ctx_.ui.set_progress(0);
    if (!ex_.send_d(QStringLiteral("05"), QStringLiteral("76")) || !ex_.send_d(QStringLiteral("04"), QStringLiteral("56")))
        return false;

    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankCheckingEeprom));
    pump_delay(ctx_.clock, 0);
    // Sent for every chip: the board's answer decides, also for a chip without EEPROM.
    const std::optional<QString> reply = ex_.send_rets(QStringLiteral("10"), 1);
    if (!reply)
        return false;
    // Only 59 and 4E are answers; a 00 is as wrong as any other byte.
    if (*reply != QLatin1String("59") && *reply != QLatin1String("4E")) {
        ex_.receive_failure();
        return false;
    }
    state_.eeprom_blank = *reply == QLatin1String("59");
    return ex_.send_d(QStringLiteral("05"), QStringLiteral("76"));
}

bool EraseBlank::blank_rom()
{
    link_.send_command(QStringLiteral("0F") + chip_.rom_blank_word.left(2), board::blank_rom.settle_ms);
    state_.rom_blank = true;
    // One step per progress byte; below 255 words the bar does not move.
    const int max = int(std::min<int64_t>(chip_.rom_size / 255, INT32_MAX));
    int position = 0;
    ctx_.ui.set_progress_max(max);
    ctx_.ui.set_progress(position);
    // The board sends far fewer progress bytes than words it checks: more
    // than one per word is a board that will never end the check.
    const int64_t most_progress = chip_.rom_size;
    int64_t progress = 0;
    for (;;) {
        // Closing the window ends the wait at once; the check ends with it.
        link_.reply_wait(board::blank_rom.wait,
                         [this](const QString& rx) { return at_least_one_byte(rx) || ctx_.app_closing; });
        if (ctx_.app_closing)
            return false;
        if (link_.rx().size() < 2) {
            ex_.receive_failure();
            return false;
        }
        const QString chunk = link_.take_rx();
        // The last byte ends the check: 4E not blank, 59 or 43 blank.
        const QStringView last = QStringView(chunk).right(2);
        if (last == QLatin1String("4E")) {
            state_.rom_blank = false;
            return true;
        }
        if (last == QLatin1String("59") || last == QLatin1String("43"))
            return true;
        // Otherwise the board is still checking: progress bytes 42 only.
        for (qsizetype i = 0; i < chunk.size(); i += 2) {
            if (QStringView(chunk).mid(i, 2) != QLatin1String("42")) {
                ex_.receive_failure();
                return false;
            }
        }
        progress += chunk.size() / 2;
        if (progress > most_progress) {
            ex_.receive_failure();
            return false;
        }
        position = int(std::min<int64_t>(max, int64_t(position) + chunk.size() / 2));
        ctx_.ui.set_progress(position);
    }
}
