/*
 * Runs each main-window chip command inside the shared command frame, which takes a command kind
 * and a lambda returning an OpResult. Erase chains the erase with a blank check and judges the
 * outcome through erase_result. The reads, verify and writes wrap the matching members' boolean
 * results with OpResult::of. The calibration dialog is opened under a BoardCommand scope held
 * beside busy, and the dialog lives only as long as that scope.
 */
#include "operations/chip_commands.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "link/board_command.h"
#include "link/exchanges.h"
#include "operations/blank_rules.h"
#include "operations/operations_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

void ChipCommands::erase()
{
    frame.run(ChipCommand::Erase, [this] {
        // The short-circuit skips the blank check when the erase itself fails; either failure
        // returns a plain failure, unlike the handled one from erase_result.
        if (!erase_blank.erase_chip() || !erase_blank.blank_chip())
            return OpResult::failure();
        return erase_result();
    });
}

OpResult ChipCommands::erase_result()
{
    if (state.all_blank())
        return OpResult::success();
    // Every exchange worked but an area is not blank: the failure is reported
    // here, and the failure action has reset the board.
    ex_.failure_action();
    ctx_.ui.set_status(ctx_.ed.t(OpsText::EraseFailed));
    ctx_.ui.message(ctx_.ed.t(OpsText::CaptionFailure), ctx_.ed.t(OpsText::EraseFailedBox), MsgIcon::Error);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    return OpResult::failure_handled();
}

void ChipCommands::blank_check()
{
    frame.run(ChipCommand::BlankCheck, [this] {
        if (!erase_blank.blank_chip())
            return OpResult::failure();
        return OpResult::success(blank_report(ctx_.ed, state, chip_));
    });
}

void ChipCommands::read()
{
    frame.run(ChipCommand::Read, [this] { return OpResult::of(read_verify.read_chip()); });
}

void ChipCommands::verify()
{
    frame.run(ChipCommand::Verify, [this] { return OpResult::of(read_verify.verify_chip()); });
}

void ChipCommands::write_rom()
{
    frame.run(ChipCommand::WriteRom,
              [this] { return OpResult::of(writes.write_rom_chip(ctx_.controls.CheckBox_wr_id.checked)); });
}

void ChipCommands::write_eeprom()
{
    frame.run(ChipCommand::WriteEeprom, [this] { return OpResult::of(writes.write_eeprom_chip()); });
}

void ChipCommands::write_id_config()
{
    frame.run(ChipCommand::WriteFuses, [this] {
        const CoreFormatInfo* format = core_format(chip_.chip_bit);
        // Cores flagged id_config_after_rom_read first open access and read program memory
        // (blank_read18), then take the two-pass ID and configuration write; other cores use
        // write_fuse_chip.
        if (format && format->id_config_after_rom_read)
            return OpResult::of(writes.blank_read18() && writes.write18_fuse_chip());
        return OpResult::of(writes.write_fuse_chip());
    });
}

void ChipCommands::open_calibration(const std::function<void(CalibrationDialog&)>& show)
{
    // The dialog's READ makes its own port check and link test.
    BoardCommand command(ctx_, link_, {.hold = CommandScope::BesideBusy, .port_check = false, .link_test = false});
    if (!command)
        return;
    // The dialog gets the command's scope so its READ can switch collect mode on; it must not
    // outlive this function.
    CalibrationDialog dialog(ctx_, link_, calibration, chip_, image_, command.scope());
    show(dialog);
}
