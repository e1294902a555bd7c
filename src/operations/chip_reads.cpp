/*
 * Reads program memory and data EEPROM through the exchanges and drives the progress bar through
 * the read's callbacks. The program-memory digit count is the ROM size times the core's cell
 * width, with the 14-bit core's width as the default, and the bar counts digits. The EEPROM read
 * scales its bar down into steps.
 */
#include "operations/chip_reads.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "link/exchanges.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "state/context.h"

#include <algorithm>

ChipReads::ChipReads(Context& ctx, Exchanges& ex, const Tchip_param& chip)
    : ctx_(ctx), ex_(ex), chip_(chip)
{
}

std::optional<QString> ChipReads::read_rom_chip()
{
    const qsizetype digits = qsizetype(chip_.rom_size) * core_format_or(chip_.chip_bit, CoreFormat::Core14).cell_digits;
    Exchanges::ReadProgress progress;
    progress.started = [this, digits] {
        ctx_.ui.set_progress_max(int(digits));
        ctx_.ui.set_progress(0);
    };
    progress.got = [this](qsizetype n) { ctx_.ui.set_progress(int(n)); };
    return ex_.read_program_memory(digits, progress);
}

std::optional<QString> ChipReads::read_eeprom_chip()
{
    if (chip_.eeprom_size == 0)
        return QStringLiteral("FF");
    ctx_.ui.set_progress(0);
    pump_delay(ctx_.clock, 0);
    ctx_.clock.process_events();
    const qsizetype digits = qsizetype(chip_.eeprom_size) * 2;
    // About 32 steps cover the read.
    const qsizetype step = std::max<qsizetype>(digits / 32 - 1, 1);
    Exchanges::ReadProgress progress;
    progress.got = [this, step](qsizetype n) { ctx_.ui.set_progress(int(n / step)); };
    return ex_.read_eeprom(digits, progress);
}
