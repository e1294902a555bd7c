#include "app/app_core.h"

#include "platform/serial_port.h"
#include "platform/ui.h"

AppCore::AppCore(Clock& clock, Ui& ui, const Edition& ed, SerialPort& port, PortLister& lister,
                 const QString& program_dir)
    : ctx{clock, ui, ed, program_dir}, link(ctx, port), lister_(lister)
{
}

void AppCore::fill_port_list() { port_list = lister_.ports(); }

void AppCore::start_link()
{
    if (port_box_text.isEmpty())
        port_box_text = port_list.isEmpty() ? QStringLiteral("COM1") : port_list.first();
    link.comm_name = port_box_text;
    ctx.ui.set_port_label(port_box_text);
    link.set_dtr(false);
    link.open_port();
    link.rx_capture = false;
    link.board_connected = false;
    pump_delay(ctx.clock, 15);
    link.set_dtr(true);
    link.timer1->start();
}
