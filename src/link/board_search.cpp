/*
 * Finds the board by probing each listed port until one answers with a known model's identity
 * text, then records that model and keeps the port, or reports failure and falls back. Choosing a
 * model, the version query and the port commands reopen the port, drop DTR, close it and wait for
 * the board's handshake. BoardSearch's commands first take a CommandScope hold so no other command
 * runs meanwhile. PortCommands return at once while a command runs.
 */
#include "link/board_search.h"

#include "catalogue/board_model.h"
#include "link/board_command.h"
#include "link/command_scope.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "link/model_lines.h"
#include "platform/serial_port.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

BoardSearch::BoardSearch(Context& ctx, Link& link, Exchanges& ex, PortLister& lister)
    : ctx_(ctx), link_(link), ex_(ex), lister_(lister)
{
}

// The first catalogue model whose identity text equals the announcement wins; 0 comes back when
// none matches, so callers can test the result as a truth value.
int BoardSearch::model_of(const QString& announcement)
{
    for (const BoardModel& m : board_models())
        if (announcement == Link::board_id_of(m.prog_type))
            return m.prog_type;
    return 0;
}

void BoardSearch::list_ports() { port_items = lister_.ports(); }

// This is the close used before the search, after each failed probe and at the end: DTR low, a
// short pumped delay, then the port closed.
void BoardSearch::probe_close()
{
    link_.set_dtr(false);
    pump_delay(ctx_.clock, 5);
    link_.close_port();
}

void BoardSearch::search_board()
{
    {
        // The silent start-up search keeps every command out while it waits;
        // the user's search shares the hold its command already has.
        CommandScope hold(link_, CommandScope::JoinBusy);
        search_ports();
    }
    ctx_.ui.sync();
}

void BoardSearch::search_ports()
{
    // Kept so that not_found can restore it when there were no ports to probe.
    const QString start_port = link_.comm_name();
    probe_close();
    list_ports();
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Finding));
    ctx_.ui.set_model_line(QString());

    // Ports are probed in the lister's order, and the first known identity ends the search, so
    // later ports are never probed.
    for (const QString& item : std::as_const(port_items)) {
        port_text = item;
        ctx_.ui.set_port_label(port_text);
        if (const int model = model_of(link_.probe_port(item))) {
            found(model);
            return;
        }
        probe_close();
    }
    not_found(start_port);
}

void BoardSearch::found(int model)
{
    // While an automatic find is pending, no status or box is shown.
    if (!link_.auto_find_pending()) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::FindResults));
        ctx_.ui.message(ctx_.ed.t(LinkText::FoundCaption),
                        ctx_.ed.t(model_lines(model)->found) + link_.comm_name() + ctx_.ed.t(LinkText::FoundSuffix),
                        MsgIcon::None);
    }
    // The model is set before program_type runs, so the catalogue and menus it loads belong to the
    // found model.
    link_.set_prog_type(model);
    if (program_type)
        program_type();
    // The probe port is closed and given 500 ms before keep_search_port and end_search finish the
    // search.
    probe_close();
    ctx_.clock.sleep_ms(500);
    link_.keep_search_port(15);
    link_.end_search();
}

void BoardSearch::not_found(const QString& start_port)
{
    if (!link_.auto_find_pending()) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::FindResults));
        ctx_.ui.message(ctx_.ed.t(LinkText::NotFoundCaption), ctx_.ed.t(LinkText::NotFound), MsgIcon::Error);
    }
    probe_close();
    // Only a failed search clears the pending automatic find; found leaves it as it is.
    link_.set_auto_find_pending(false);
    ctx_.clock.sleep_ms(100);
    // The last port probed, or the one the search started on when there was none.
    if (port_items.isEmpty())
        link_.set_comm_name(start_port);
    link_.keep_search_port(15);
    link_.end_search();
}

void BoardSearch::find_board()
{
    // With BusyOnly, when another command holds busy the hold fails and the find does nothing;
    // search_board's JoinBusy then shares this hold.
    CommandScope hold(link_, CommandScope::BusyOnly);
    if (!hold)
        return;
    link_.reopen_port(ctx_.ed.t(LinkText::StartExecute));
    search_board();
}

void BoardSearch::choose_model(int model)
{
    {
        CommandScope hold(link_, CommandScope::BusyOnly);
        if (!hold)
            return;
        choose(model);
    }
    // This runs after the inner block has closed the hold, so the interface syncs with busy
    // released.
    ctx_.ui.sync();
}

void BoardSearch::choose(int model)
{
    link_.reopen_port(ctx_.ed.t(LinkText::StartExecute));
    // The model is in place before family_change and program_type run, and the board is restarted
    // for it last.
    link_.set_prog_type(model);
    if (family_change)
        family_change();
    if (program_type)
        program_type();
    // A model without lines leaves the model line as it was.
    if (const ModelLines* lines = model_lines(model))
        ctx_.ui.set_model_line(ctx_.ed.t(lines->chosen));
    link_.restart_for_model(ctx_.ed.t(LinkText::ResettingModel));
}

void BoardSearch::show_firmware_version()
{
    // No link test: a silent board is met by the resets below.
    BoardCommand command(ctx_, link_, {.link_test = false});
    if (!command)
        return;
    ctx_.ui.set_status(ctx_.ed.t(LinkText::ReadingVersion));
    pump_delay(ctx_.clock, 0);

    const Exchanges::Version version = ex_.read_version();
    QString text = ctx_.ed.t(LinkText::VersionText);
    if (version.whole) {
        text += version.text;
    } else {
        // No whole version came: the box says so, and shows neither the
        // board's short answer nor what the resets leave behind as a version.
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
        // The result of reset_until_ok is not checked, because the box reports the receive error
        // either way.
        link_.reset_until_ok(board::reset_tries);
        text += QStringLiteral("\r\n") + ctx_.ed.t(LinkText::ReceiveError);
    }
    ctx_.ui.message(ctx_.ed.t(LinkText::VersionCaption), text, MsgIcon::None);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
}

PortCommands::PortCommands(Context& ctx, Link& link) : ctx_(ctx), link_(link) {}

// This toggles the port: an open port is released and shown closed, while a released port is
// reopened. A failed open is reported, yet the handshake wait still runs.
void PortCommands::release_or_reopen_port()
{
    if (ctx_.command_running)
        return;
    if (!link_.port_released()) {
        link_.release_port();
        ctx_.ui.set_port_label_enabled(false);
        ctx_.ui.set_status(ctx_.ed.t(LinkText::PortClosed));
        link_.show_model_line(Link::Line::Closed);
        ctx_.ui.sync();
        return;
    }
    if (!link_.open_for_handshake(15))
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::OpenError), MsgIcon::Error);
    link_.await_handshake();
}

// The board is reset by dropping DTR and closing the port, then reopening it; 400 goes to
// open_for_handshake here where the other port commands pass 15.
void PortCommands::reset_board()
{
    if (ctx_.command_running)
        return;
    link_.reopen_port(ctx_.ed.t(LinkText::StartExecute), true);
    link_.set_dtr(false);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Resetting));
    pump_delay(ctx_.clock, 5);
    link_.close_port();
    pump_delay(ctx_.clock, 100);
    link_.open_for_handshake(400);
    link_.await_handshake();
}

void PortCommands::switch_port(const QString& port_text)
{
    if (ctx_.command_running)
        return;
    link_.reopen_port(QString());
    link_.set_dtr(false);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::SwitchPort));
    pump_delay(ctx_.clock, 5);
    // The old port is closed before the new name is set, so open_for_handshake opens the chosen
    // port.
    link_.close_port();
    link_.set_comm_name(port_text);
    ctx_.ui.set_port_label(port_text);
    pump_delay(ctx_.clock, 0);
    link_.open_for_handshake(15);
    link_.await_handshake();
}
