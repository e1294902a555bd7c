#include "link/board_search.h"

#include "catalogue/hex_text.h"
#include "link/link.h"
#include "platform/context.h"
#include "platform/edition.h"
#include "platform/serial_port.h"
#include "platform/ui.h"

namespace {

LinkText nth(LinkText first, int model) { return static_cast<LinkText>(static_cast<int>(first) + model - 1); }

} // namespace

BoardSearch::BoardSearch(Context& ctx, Link& link, PortLister& lister) : ctx_(ctx), link_(link), lister_(lister) {}

int BoardSearch::model_of(const QString& announcement)
{
    for (int model = 1; model <= 4; ++model)
        if (announcement == Link::board_id_of(model))
            return model;
    return 0;
}

void BoardSearch::test_com() { port_items = lister_.ports(); }

void BoardSearch::probe_close()
{
    link_.set_dtr(false);
    pump_delay(ctx_.clock, 5);
    link_.close_port();
}

void BoardSearch::findbord()
{
    // The silent start-up search keeps every command out while it waits;
    // the user's search already holds busy.
    const bool held = !ctx_.busy;
    ctx_.busy = true;

    const QString start_port = link_.comm_name;
    probe_close();
    test_com();
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Finding));
    ctx_.ui.set_model_line(QString());

    for (const QString& item : std::as_const(port_items)) {
        link_.comm_name = item;
        port_text = item;
        ctx_.ui.set_port_label(port_text);
        link_.timer3->stop();
        link_.open_raised(15);
        link_.rx_hex.clear();
        link_.rx_timeout = false;
        ctx_.clock.sleep_ms(25);
        link_.rx_capture = true;
        link_.timer2->set_interval(1000);
        link_.timer2->start();
        link_.timer1->stop();
        for (;;) {
            ctx_.clock.process_events();
            if (link_.rx_timeout || link_.rx_hex.size() > 3)
                break;
            ctx_.clock.sleep_ms(5);
        }
        link_.timer2->stop();
        if (const int model = model_of(link_.rx_hex)) {
            found(model);
            if (held)
                ctx_.release_busy();
            ctx_.ui.sync();
            return;
        }
        probe_close();
    }
    not_found(start_port);
    if (held)
        ctx_.release_busy();
    ctx_.ui.sync();
}

void BoardSearch::found(int model)
{
    if (!link_.auto_find_pending) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::FindResults));
        ctx_.ui.message(ctx_.ed.t(LinkText::FoundCaption),
                        ctx_.ed.t(nth(LinkText::Found1, model)) + link_.comm_name + ctx_.ed.t(LinkText::FoundSuffix),
                        MsgIcon::None);
    }
    link_.prog_type = model;
    if (program_type)
        program_type();
    probe_close();
    ctx_.clock.sleep_ms(500);
    link_.open_raised(15);
    link_.rx_capture = false;
    link_.auto_find_pending = false;
    link_.timer1->start();
}

void BoardSearch::not_found(const QString& start_port)
{
    if (!link_.auto_find_pending) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::FindResults));
        ctx_.ui.message(ctx_.ed.t(LinkText::NotFoundCaption), ctx_.ed.t(LinkText::NotFound), MsgIcon::Error);
    }
    probe_close();
    link_.auto_find_pending = false;
    ctx_.clock.sleep_ms(100);
    // The last port probed, or the one the search started on when there was none.
    if (port_items.isEmpty())
        link_.comm_name = start_port;
    link_.open_raised(15);
    link_.rx_capture = false;
    link_.timer1->start();
}

void BoardSearch::N29Click()
{
    if (ctx_.busy)
        return;
    ctx_.busy = true;
    link_.reopen_port(ctx_.ed.t(LinkText::StartExecute));
    findbord();
    ctx_.release_busy();
}

void BoardSearch::choose_model(int model)
{
    if (ctx_.busy)
        return;
    ctx_.busy = true;
    link_.reopen_port(ctx_.ed.t(LinkText::StartExecute));
    link_.prog_type = model;
    if (family_change)
        family_change();
    if (program_type)
        program_type();
    if (model >= 1 && model <= 4)
        ctx_.ui.set_model_line(ctx_.ed.t(nth(LinkText::ModelChosen1, model)));
    link_.set_dtr(false);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::ResettingModel));
    pump_delay(ctx_.clock, 0);
    link_.board_connected = false;
    ctx_.clock.sleep_ms(500);
    link_.set_dtr(true);
    link_.rx_capture = false;
    link_.timer1->start();
    ctx_.release_busy();
    ctx_.ui.sync();
}

void BoardSearch::N26Click()
{
    if (ctx_.busy)
        return;
    ctx_.busy = true;
    link_.check_com_open();
    link_.rx_capture = true;
    ctx_.ui.set_status(ctx_.ed.t(LinkText::ReadingVersion));
    pump_delay(ctx_.clock, 0);

    link_.rx_hex.clear();
    link_.mscomm1send(QStringLiteral("15"));
    link_.rx_timeout = false;
    link_.timer2->set_interval(2000);
    link_.timer2->start();
    while (!link_.rx_timeout && link_.rx_hex.size() <= 7) {
        ctx_.clock.sleep_ms(1);
        ctx_.clock.process_events();
    }
    link_.timer2->stop();
    if (link_.rx_hex.size() < 8) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
        link_.reset_until_ok();
    }
    const QString reply = link_.rx_hex;
    link_.rx_hex.clear();
    ctx_.ui.message(ctx_.ed.t(LinkText::VersionCaption),
                    ctx_.ed.t(LinkText::VersionText) + QString::fromLatin1(hex_to_chars(reply)), MsgIcon::None);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    link_.rx_capture = false;
    link_.mscomm1send(QStringLiteral("01"));
    link_.timer1->start();
    ctx_.release_busy();
}
