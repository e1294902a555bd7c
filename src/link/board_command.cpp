/*
 * Each board command passes its admission here: the scope takes its hold, then admit runs the
 * checks in the order Admission lists them, and collect mode starts only after every check has
 * passed.
 */
#include "link/board_command.h"

#include "link/link.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

BoardCommand::BoardCommand(Context& ctx, Link& link, const Admission& admission)
    : scope_(link, admission.hold)
{
    // This short-circuits, so when the scope did not get its hold, no check runs and nothing is
    // shown.
    admitted_ = scope_ && admit(ctx, link, admission);
    if (admitted_ && admission.collect)
        scope_.collect();
}

bool BoardCommand::admit(Context& ctx, Link& link, const Admission& a)
{
    if (a.port_check)
        link.reconnect_released_port();
    if (a.option_test && !a.option_test())
        return false;
    if (a.link_test && !link.connected()) {
        if (a.before_not_connected)
            a.before_not_connected();
        ctx.ui.message(ctx.ed.t(LinkText::CaptionCommError), ctx.ed.t(a.not_connected), MsgIcon::Error);
        return false;
    }
    if (a.pre_check && !a.pre_check())
        return false;
    return !(a.refuse_record && a.refuse_record());
}
