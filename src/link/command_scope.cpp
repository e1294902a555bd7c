#include "link/command_scope.h"

#include "link/link.h"
#include "platform/ui.h"
#include "state/context.h"

#include <cassert>

CommandScope::CommandScope(Link& link, Kind kind) : link_(link), ctx_(link.ctx_), kind_(kind)
{
    if (kind_ == JoinBusy) {
        admitted_ = true;
        took_busy_ = !ctx_.busy;
    } else {
        admitted_ = !ctx_.busy;
        took_busy_ = admitted_ && kind_ != BesideBusy;
    }
    if (took_busy_)
        ctx_.busy = true;
}

void CommandScope::collect()
{
    assert(admitted_ && (kind_ == Command || kind_ == BesideBusy));
    collecting_ = true;
    link_.start_collecting();
    if (took_busy_ && kind_ == Command) {
        locked_ = true;
        ctx_.command_running = true;
        ctx_.ui.sync();
    }
}

CommandScope::~CommandScope()
{
    // Whatever the closing step meets (a send refused, an error box that
    // throws), busy must still come free, or no command would ever run again.
    if (collecting_) {
        try {
            // The calibration dialog may stay open past the idle release:
            // "01" could not go out, and the watchdog would then report a
            // board that nothing was asked of.
            if (kind_ == BesideBusy && link_.port_released())
                link_.stop_collecting();
            else
                link_.closing_step();
        } catch (...) {
        }
    }
    if (locked_)
        ctx_.command_running = false;
    if (took_busy_)
        ctx_.release_busy();
    if (locked_)
        ctx_.ui.sync();
}
