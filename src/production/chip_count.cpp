/*
 * Applies a ChipCountStyle to the steps around one programmed chip. Before the chip, it checks
 * that some program option is on. After it, it records either a pass or a fail. A pass shows the
 * target box or the success box, writes the new pass count and then runs the serial-number step.
 */
#include "production/chip_count.h"

#include "link/exchanges.h"
#include "operations/program_sequence.h"
#include "platform/ui.h"
#include "production/counters.h"
#include "production/serial_step.h"
#include "state/context.h"
#include "state/edition.h"

ChipCount::ChipCount(Context& ctx, Exchanges& ex, Counters& counters, SerialStep& serial, const ChipCountStyle& style)
    : ctx_(ctx), ex_(ex), counters_(counters), serial_(serial), style_(style)
{
}

bool ChipCount::options_ticked(const ProgramOptions& options)
{
    if (options.any())
        return true;
    if (style_.alert_no_option)
        ex_.failure_action();
    ctx_.ui.message(ctx_.ed.t(ProductionText::NoProgramOptionsCaption), ctx_.ed.t(ProductionText::NoProgramOptionsText),
                    MsgIcon::None);
    return false;
}

void ChipCount::passed()
{
    // The next count is worked out first so that the target test sees it. With the target caption
    // ending 0100 and the pass caption ending 0099, n is 0100, and the target box shows 0100.
    const QString n = counters_.next_pass();
    if (counters_.target_reached(n)) {
        if (style_.sound_with_target_box)
            ex_.sound_pass();
        ctx_.ui.message(ctx_.ed.t(style_.target_caption), ctx_.ed.t(style_.target_text).arg(n), MsgIcon::None);
    } else if (style_.success_box && !ctx_.controls.no_success_box.checked) {
        ctx_.ui.message(ctx_.ed.t(ProductionText::ProgramPassedCaption), ctx_.ed.t(ProductionText::ProgramPassedText),
                        MsgIcon::None);
    }
    // The pass caption takes the new count only after the box has been shown, and the serial step
    // runs last.
    counters_.set_pass(n);
    serial_.serial_step();
}

void ChipCount::failed() { counters_.count_fail(); }
