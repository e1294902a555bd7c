/*
 * Runs every chip command inside one frame. run(ChipCommand, ...) turns a command into a
 * CommandSpec (its link-down text, its EEPROM pre-check, its success ending and its failure
 * handling) and hands it to run(const CommandSpec&). That overload adds the chip-record refusal to
 * the admission, opens a BoardCommand, does the chip set-up in write_chip_message and then the
 * operation while an ImageAccess is held. The OpResult then picks on_success, on_failure or
 * nothing. succeed takes the success ending from the ending_of table; an exception is shown as an
 * error report and ends the command.
 */
#include "operations/command_frame.h"

#include "catalogue/board_model.h"
#include "catalogue/chip_param.h"
#include "link/board_recovery.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "operations/chip_setup.h"
#include "operations/operations_texts.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

#include <exception>

namespace {

// How a single-step command ends on success.
struct SuccessEnding {
    bool reported = true;            // Read shows nothing
    bool progress_zero_first = false;
    OpsText status{};
    OpsText box{};                   // unless the operation brings its report
    OpsText caption{};
    bool sound = true;
    bool progress_max_after = false; // maximum 32 after the box ...
    bool progress_zero_after = false; // ... and position 0
};

// Each command's success ending. Read gets reported = false, so succeed returns at once and shows
// nothing. The return after the switch gives the same ending for a value outside the enumeration.
SuccessEnding ending_of(ChipCommand command)
{
    switch (command) {
    case ChipCommand::Erase:
        return {.status = OpsText::EraseDone, .box = OpsText::EraseDoneBox, .caption = OpsText::CaptionCongratulations};
    // Blank check shows no box text of its own: the operation's report replaces it. It plays no
    // pass sound.
    case ChipCommand::BlankCheck:
        return {.status = OpsText::BlankResult,
                .box = OpsText::BlankResult,
                .caption = OpsText::BlankResultCaption,
                .sound = false};
    case ChipCommand::Read: return {.reported = false};
    case ChipCommand::WriteEeprom:
        return {.status = OpsText::WriteEepromDone,
                .box = OpsText::WriteEepromDoneBox,
                .caption = OpsText::CaptionCongratulations};
    case ChipCommand::WriteFuses:
        return {.status = OpsText::WriteFusesDone,
                .box = OpsText::WriteFusesDoneBox,
                .caption = OpsText::CaptionCongratulations,
                .progress_max_after = true,
                .progress_zero_after = true};
    case ChipCommand::WriteRom:
        return {.progress_zero_first = true,
                .status = OpsText::WriteRomDone,
                .box = OpsText::WriteRomDoneBox,
                .caption = OpsText::CaptionCongratulations,
                .progress_max_after = true};
    case ChipCommand::Verify:
        return {.progress_zero_first = true,
                .status = OpsText::VerifyDone,
                .box = OpsText::VerifyDoneBox,
                .caption = OpsText::CaptionCongratulationsVerify,
                .progress_max_after = true};
    }
    return {.reported = false};
}

} // namespace

// An empty key from record_refusal_key means the record is usable. Any other key is handed to
// invalid_record_message.
bool refuse_unusable_record(const Context& ctx, Exchanges& ex, const Tchip_param& chip)
{
    const QString key = record_refusal_key(chip, ctx.controls);
    if (key.isEmpty())
        return false;
    ex.invalid_record_message(key);
    return true;
}

CommandFrame::CommandFrame(Context& ctx, Link& link, Exchanges& ex, BoardRecovery& recovery, const Tchip_param& chip)
    : ctx_(ctx), link_(link), ex_(ex), recovery_(recovery), chip_(chip)
{
}

void CommandFrame::run(ChipCommand command, const Operation& operation)
{
    CommandSpec spec;
    spec.admission.not_connected =
        command == ChipCommand::Verify ? LinkText::NotConnectedVerify : LinkText::NotConnected;
    // A chip whose eeprom_size is 0 gets an information box, and the command is refused before
    // anything is sent to the board.
    if (command == ChipCommand::WriteEeprom)
        spec.admission.pre_check = [this] {
            if (chip_.eeprom_size != 0)
                return true;
            ctx_.ui.message(ctx_.ed.t(LinkText::CaptionInformation), ctx_.ed.t(OpsText::NoEeprom), MsgIcon::None);
            return false;
        };
    spec.operation = operation;
    spec.on_success = [this, command](const OpResult& result) { succeed(command, result); };
    // On failure the board is reset through the recovery. After Write program memory the progress
    // bar is also set idle.
    spec.on_failure = [this, command](FailedIn) {
        recovery_.reset();
        if (command == ChipCommand::WriteRom)
            ctx_.ui.idle_progress();
    };
    run(spec);
}

void CommandFrame::run(const CommandSpec& spec)
{
    Admission admission = spec.admission;
    // The admission is a copy, so the caller's spec stays as it was. refuse_record is always set
    // here, replacing any handler the spec brought.
    admission.refuse_record = [this] { return refuse_record(); };
    BoardCommand command(ctx_, link_, admission);
    // A BoardCommand that tests false was refused by its admission, so the command ends before the
    // set-up.
    if (!command)
        return;

    // The spec's own failure handler runs when it has one; otherwise the default is the recovery
    // reset.
    const auto failed = [&](FailedIn where) {
        if (spec.on_failure)
            spec.on_failure(where);
        else
            recovery_.reset();
    };
    try {
        if (!write_chip_message()) {
            failed(FailedIn::SetUp);
            return;
        }
        // Nothing else changes the image from the operation's first access to
        // the end of its report.
        ImageAccess image(ctx_);
        // A spec without an operation counts as a success, so it still reaches on_success after
        // the set-up.
        const OpResult result = spec.operation ? spec.operation() : OpResult::success();
        switch (result.kind) {
        case OpResult::Kind::Success:
            if (spec.on_success)
                spec.on_success(result);
            break;
        case OpResult::Kind::Failure: failed(FailedIn::Operation); break;
        // The operation has already ended the failure itself: no handler and no reset.
        case OpResult::Kind::FailureHandled: break;
        }
    } catch (const std::exception& e) {
        // An error ends the command; the closing step still runs.
        ctx_.ui.error_report(QString::fromUtf8(e.what()));
    }
}

void CommandFrame::succeed(ChipCommand command, const OpResult& result)
{
    const SuccessEnding e = ending_of(command);
    if (!e.reported)
        return;
    if (e.progress_zero_first)
        ctx_.ui.set_progress(0);
    ctx_.ui.set_status(ctx_.ed.t(e.status));
    pump_delay(ctx_.clock, 0);
    if (e.sound)
        ex_.sound_pass();
    // A non-empty report from the operation replaces the table's box text (blank check, for
    // example).
    const QString box = result.report.isEmpty() ? ctx_.ed.t(e.box) : result.report;
    ctx_.ui.message(ctx_.ed.t(e.caption), box, MsgIcon::None);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    if (e.progress_max_after)
        ctx_.ui.set_progress_max(32);
    if (e.progress_zero_after)
        ctx_.ui.set_progress(0);
}

bool CommandFrame::refuse_record() { return refuse_unusable_record(ctx_, ex_, chip_); }

bool CommandFrame::write_chip_message()
{
    ctx_.ui.set_status(ctx_.ed.t(OpsText::SendingChipInfo));
    pump_delay(ctx_.clock, 0);
    if (!ex_.send_chip_params())
        return false;
    const std::optional<ConfigBlock> block = ex_.read_config_block();
    if (!block)
        return false;
    const QString read = masked_device_id(*block);
    // A chip ID of FFFF, or the skip box ticked, passes the check whatever masked ID was read.
    if (chip_.chip_id == QLatin1String("FFFF") || ctx_.controls.skip_device_id_check.checked)
        return true;
    if (read == chip_.chip_id)
        return true;
    // On a mismatch the failure action runs before the question, which shows the expected ID and
    // the ID read. A No ends the set-up as a failure.
    ex_.failure_action();
    const BoardModel* model = board_model(link_.prog_type());
    const QString question =
        device_id_question(ctx_.ed, ex_.chip_name, chip_.chip_id, read, model && model->development_board);
    if (!ctx_.ui.question(ctx_.ed.t(LinkText::CaptionInformation), question))
        return false;
    // The failure action has reset the board: give it the chip's parameters again.
    return recovery_.resend_chip_params();
}
