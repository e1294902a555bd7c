#pragma once
#include "link/command_table.h"

struct Context;
class Exchanges;
class Link;

// How a command brings the board back after a failed step. A board that
// restarts may lose the chip's parameters, so every path that resets it and
// then goes on gives them again before its next step.
class BoardRecovery {
public:
    BoardRecovery(Context& ctx, Link& link, Exchanges& ex);

    // Board resets until one succeeds, at most `tries`; nothing is reported.
    bool reset(int tries = board::reset_tries);
    // Sends the chip's parameter block again. False (reported) when the
    // board did not take it.
    bool resend_chip_params();
    // A reset, then the parameter block again: for a step that goes on
    // after the board restarted. False as for resend_chip_params.
    bool restart(int tries = board::reset_tries);
    // The restart repeated, up to `passes` times, until the board takes the
    // parameter block; out at once when the window is closing, since no
    // reset runs any more then, and when the port was lost, since nothing
    // reaches the board.
    void restart_until_taken(int passes, int tries);

private:
    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
};
