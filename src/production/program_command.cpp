#include "production/program_command.h"

#include "link/board_recovery.h"
#include "link/exchanges.h"
#include "operations/command_frame.h"
#include "operations/program_sequence.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "production/auto_program.h"
#include "production/counters.h"
#include "production/production_texts.h"
#include "production/serial_step.h"
#include "state/context.h"
#include "state/edition.h"

ProgramCommand::ProgramCommand(Context& ctx, CommandFrame& frame, BoardRecovery& recovery, ProgramSequence& sequence,
                               Exchanges& ex, Counters& counters, SerialStep& serial)
    : ctx_(ctx), frame_(frame), recovery_(recovery), sequence_(sequence), ex_(ex), counters_(counters), serial_(serial)
{
}

void ProgramCommand::Button5Click()
{
    CommandSpec spec;
    spec.before_link_test = [this] {
        if (any_program_option(ctx_.controls))
            return true;
        ctx_.ui.message(ctx_.ed.t(ProductionText::NoProgramOptionsCaption), ctx_.ed.t(ProductionText::NoProgramOptionsText),
                        MsgIcon::None);
        return false;
    };
    spec.operation = [this] { return OpResult::of(sequence_.program_chip()); };
    spec.on_success = [this](const OpResult&) { passed(); };
    spec.on_failure = [this](FailedIn where) {
        // Only a chip that reached the sequence counts.
        if (where == FailedIn::Operation)
            failed();
        else
            recovery_.reset();
    };
    frame_.run(spec);
}

void ProgramCommand::passed()
{
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramPassed));
    pump_delay(ctx_.clock, 0);
    ex_.sound_pass();
    const QString n = counters_.next_pass();
    if (counters_.target_reached(n))
        ctx_.ui.message(ctx_.ed.t(ProductionText::TargetReachedCaption),
                        ctx_.ed.t(ProductionText::TargetReachedText).arg(n), MsgIcon::None);
    else if (!ctx_.controls.N33.checked)
        ctx_.ui.message(ctx_.ed.t(ProductionText::ProgramPassedCaption), ctx_.ed.t(ProductionText::ProgramPassedText),
                        MsgIcon::None);
    counters_.set_pass(n);
    serial_.serial_step();
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramPassedIdle));
    ctx_.ui.set_progress(0);
    ctx_.ui.set_progress_max(32);
}

void ProgramCommand::failed()
{
    counters_.count_fail();
    recovery_.reset();
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramFailedIdle));
    ctx_.ui.set_progress(0);
    ctx_.ui.set_progress_max(32);
}
