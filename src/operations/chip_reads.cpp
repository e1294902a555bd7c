#include "operations/chip_reads.h"

#include "catalogue/chip_param.h"
#include "link/command_table.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "state/context.h"

#include <algorithm>

ChipReads::ChipReads(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip)
    : ctx_(ctx), link_(link), ex_(ex), chip_(chip)
{
}

bool ChipReads::gather(QString& text, qsizetype digits, const ReplyWait& wait,
                       const std::function<void(qsizetype)>& progress)
{
    // Each chunk has its own wait; whatever came beyond the target stays.
    while (text.size() < digits) {
        link_.reply_wait(wait, [](const QString& rx) { return rx.size() >= 2; });
        if (link_.rx().size() < 2)
            return false;
        text += link_.take_rx();
        progress(text.size());
    }
    return true;
}

std::optional<QString> ChipReads::read_rom_chip()
{
    link_.send_command(QStringLiteral("0B"), board::read_rom.settle_ms);
    const qsizetype digits = qsizetype(chip_.rom_size) * (chip_.chip_bit == 4 ? 2 : 4);
    ctx_.ui.set_progress_max(int(digits));
    ctx_.ui.set_progress(0);
    QString text;
    if (!gather(text, digits, board::read_rom.wait, [this](qsizetype n) { ctx_.ui.set_progress(int(n)); })) {
        ex_.receive_failure();
        return std::nullopt;
    }
    return text;
}

std::optional<QString> ChipReads::read_eeprom_chip()
{
    if (chip_.eeprom_size == 0)
        return QStringLiteral("FF");
    ctx_.ui.set_progress(0);
    pump_delay(ctx_.clock, 0);
    ctx_.clock.process_events();
    link_.send_command(QStringLiteral("0C"), board::read_eeprom.settle_ms);
    const qsizetype digits = qsizetype(chip_.eeprom_size) * 2;
    // About 32 steps cover the read.
    const qsizetype step = std::max<qsizetype>(digits / 32 - 1, 1);
    QString text;
    if (!gather(text, digits, board::read_eeprom.wait, [this, step](qsizetype n) { ctx_.ui.set_progress(int(n / step)); })) {
        // The edition whose messages carry details shows what had come.
        ex_.receive_failure(text);
        return std::nullopt;
    }
    return text;
}
