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
    if (took_busy_) {
        ctx_.busy = true;
        // A port the previous command lost is this one's to reopen.
        link_.lost_in_command_ = false;
    }
}

void CommandScope::collect()
{
    assert(admitted_ && (kind_ == Command || kind_ == BesideBusy));
    // The announcement after the previous command's "01" is the idle
    // handshake's. The opener of the calibration dialog holds no busy: it
    // holds it for the wait, so that no command starts in between.
    const bool hold = !ctx_.busy && link_.announcement_due();
    if (hold)
        ctx_.busy = true;
    link_.await_announcement();
    if (hold)
        ctx_.release_busy();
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
            // Also after the port was released during the command (the idle
            // release while the calibration dialog stays open) or lost: the
            // closing step then only switches collect mode off.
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
