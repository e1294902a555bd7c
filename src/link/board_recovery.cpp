/*
 * Recovery steps built on Link and Exchanges: a reset, the parameter block sent again, and the two
 * joined, either once or in repeated passes.
 */
#include "link/board_recovery.h"

#include "link/exchanges.h"
#include "link/link.h"
#include "state/context.h"

BoardRecovery::BoardRecovery(Context& ctx, Link& link, Exchanges& ex) : ctx_(ctx), link_(link), ex_(ex) {}

bool BoardRecovery::reset(int tries) { return link_.reset_until_ok(tries); }

bool BoardRecovery::resend_chip_params() { return ex_.send_chip_params(); }

bool BoardRecovery::restart(int tries)
{
    // The reset's own result is dropped, so only whether the board then takes the parameter block
    // decides the outcome.
    reset(tries);
    return resend_chip_params();
}

void BoardRecovery::restart_until_taken(int passes, int tries)
{
    for (int pass = 0; pass < passes; ++pass) {
        reset(tries);
        if (ctx_.app_closing || link_.port_lost())
            return;
        if (resend_chip_params())
            return;
    }
}
