/*
 * Runs one Program command through the shared command frame by filling a CommandSpec with four
 * callbacks: the admission test, the chip operation, and the success and failure handlers. The
 * admission test stores the ticked options in options_, and the operation reads them from there,
 * so the test has to run first. A pass or a failed sequence updates the chip count and returns the
 * status line and progress to idle.
 */
#include "production/program_command.h"

#include "link/board_recovery.h"
#include "link/exchanges.h"
#include "operations/command_frame.h"
#include "operations/program_sequence.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "production/production_texts.h"
#include "state/context.h"
#include "state/edition.h"

ProgramCommand::ProgramCommand(Context& ctx, CommandFrame& frame, BoardRecovery& recovery, ProgramSequence& sequence,
                               Exchanges& ex, Counters& counters, SerialStep& serial)
    : ctx_(ctx), frame_(frame), recovery_(recovery), sequence_(sequence), ex_(ex),
      count_(ctx, ex, counters, serial, program_counting)
{
}

void ProgramCommand::program()
{
    CommandSpec spec;
    // The chip is programmed by the options ticked when the command starts,
    // whatever happens to the boxes while it runs.
    spec.admission.option_test = [this] {
        options_ = ProgramOptions::ticked(ctx_.controls);
        return count_.options_ticked(options_);
    };
    spec.operation = [this] { return OpResult::of(sequence_.program_chip(options_)); };
    spec.on_success = [this](const OpResult&) { passed(); };
    spec.on_failure = [this](FailedIn where) {
        // Only a chip that reached the sequence counts.
        if (where == FailedIn::Operation)
            failed();
        else
            recovery_.reset();
    };
    // frame_.run decides which of the callbacks run and in what order; this object only supplies
    // them.
    frame_.run(spec);
}

void ProgramCommand::passed()
{
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramPassed));
    pump_delay(ctx_.clock, 0);
    ex_.sound_pass();
    count_.passed();
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramPassedIdle));
    ctx_.ui.idle_progress();
}

void ProgramCommand::failed()
{
    count_.failed();
    // After counting, the board is reset, just as a failed set-up resets it without counting.
    recovery_.reset();
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::ProgramFailedIdle));
    ctx_.ui.idle_progress();
}
