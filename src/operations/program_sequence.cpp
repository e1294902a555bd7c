#include "operations/program_sequence.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "link/board_recovery.h"
#include "link/exchanges.h"
#include "operations/blank_rules.h"
#include "operations/chip_writes.h"
#include "operations/erase_blank.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

ProgramSequence::ProgramSequence(Context& ctx, Exchanges& ex, const Tchip_param& chip, BoardRecovery& recovery,
                                 EraseBlank& erase_blank, ChipWrites& writes, OperationsState& state)
    : ctx_(ctx), ex_(ex), chip_(chip), recovery_(recovery), erase_blank_(erase_blank), writes_(writes), state_(state)
{
}

ProgramOptions ProgramOptions::ticked(const Controls& c)
{
    return {c.CheckBox_blank.checked, c.CheckBox_erase.checked, c.CheckBox_wr_ee.checked, c.CheckBox_wr_rom.checked,
            c.CheckBox_wr_id.checked};
}

bool ProgramSequence::program_chip(const ProgramOptions& o)
{
    // A one-time programmable chip is never erased.
    const bool erasing = chip_.flash_chip && o.erase;
    if (o.blank && !blank_step(erasing))
        return false;
    if (erasing && !erase_blank_.erase_chip())
        return false;
    if (o.write_eeprom && !writes_.write_eeprom_chip())
        return false;
    // For the 16-bit core this also writes ID and configuration when that option is on.
    if (o.write_rom && !writes_.write_rom_chip(o.write_id))
        return false;
    // Without program memory the 16-bit core's ID and configuration are
    // written as their own command writes them, not skipped as if done.
    const CoreFormatInfo* format = core_format(chip_.chip_bit);
    const bool after_rom_read = format && format->id_config_after_rom_read;
    if (after_rom_read && o.write_id && !o.write_rom &&
        !(writes_.blank_read18() && writes_.write18_fuse_chip()))
        return false;
    ctx_.ui.idle_progress();
    if (!after_rom_read && o.write_id && !writes_.write_fuse_chip())
        return false;
    return true;
}

bool ProgramSequence::blank_step(bool erasing)
{
    if (!erase_blank_.blank_chip())
        return false;
    if (state_.all_blank() || erasing)
        return true;
    ex_.failure_action();
    if (!ctx_.ui.question(ctx_.ed.t(OpsText::NotBlankCaption), not_blank_question(ctx_.ed, state_)))
        return false;
    // The failure action has reset the board: give it the chip's parameters again.
    return recovery_.resend_chip_params();
}
