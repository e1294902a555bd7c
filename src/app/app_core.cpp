#include "app/app_core.h"

#include "platform/serial_port.h"
#include "platform/ui.h"

AppCore::AppCore(Clock& clock, Ui& ui, const Edition& ed, SerialPort& port, PortLister& lister,
                 const QString& program_dir)
    : ctx{clock, ui, ed, program_dir}, link(ctx, port), board_search(ctx, link, lister)
{
    link.findbord = [this] { board_search.findbord(); };
}

void AppCore::start_link()
{
    QString& port = board_search.port_text;
    if (port.isEmpty())
        port = board_search.port_items.isEmpty() ? QStringLiteral("COM1") : board_search.port_items.first();
    link.comm_name = port;
    ctx.ui.set_port_label(port);
    link.set_dtr(false);
    link.open_port();
    link.rx_capture = false;
    link.board_connected = false;
    pump_delay(ctx.clock, 15);
    link.set_dtr(true);
    link.timer1->start();
}
