#include "link/link.h"

#include "catalogue/hex_text.h"
#include "link/command_table.h"
#include "platform/context.h"
#include "platform/edition.h"
#include "platform/serial_port.h"
#include "platform/ui.h"

Link::Link(Context& ctx, SerialPort& port)
    : timer1(ctx.clock.make_timer()), timer2(ctx.clock.make_timer()), timer3(ctx.clock.make_timer()), ctx_(ctx),
      port_(port)
{
    timer1->set_single_shot(true);
    timer1->set_interval(2000);
    timer1->on_tick = [this] { Timer1Timer(); };
    timer2->set_single_shot(true);
    timer2->set_interval(1000);
    timer2->on_tick = [this] { Timer2Timer(); };
    timer3->set_single_shot(true);
    timer3->set_interval(10000);
    timer3->on_tick = [this] { Timer3Timer(); };
    port_.on_receive = [this](const QByteArray& chunk) { receive(chunk); };
    // A port that went away counts as released: the next command reopens it.
    port_.on_lost = [this] {
        port_released = true;
        ctx_.ui.sync();
    };
}

Link::~Link()
{
    port_.on_receive = nullptr;
    port_.on_lost = nullptr;
}

QString Link::board_id_of(int model)
{
    // 42 followed by the model byte 02..05.
    return model >= 1 && model <= 4 ? QStringLiteral("42%1").arg(model + 1, 2, 10, QLatin1Char('0')) : QString();
}

QString Link::board_id_text() const { return board_id_of(prog_type); }

void Link::show_model_line(Line line)
{
    if (prog_type < 1 || prog_type > 4)
        return;
    LinkText first = LinkText::Connected1;
    switch (line) {
    case Line::Connected: first = LinkText::Connected1; break;
    case Line::ConnectedByReset: first = LinkText::ConnectedByReset1; break;
    case Line::Failed: first = LinkText::Failed1; break;
    case Line::Closed: first = LinkText::Closed1; break;
    }
    ctx_.ui.set_model_line(ctx_.ed.t(static_cast<LinkText>(static_cast<int>(first) + prog_type - 1)));
}

bool Link::open_port(QString* error)
{
    if (!is_plain_port_name(comm_name)) {
        if (error)
            *error = QStringLiteral("%1: not a serial port name").arg(comm_name);
        return false;
    }
    return port_.open(comm_name, error);
}

bool Link::open_raised(int settle_ms)
{
    if (!open_port())
        return false;
    pump_delay(ctx_.clock, settle_ms);
    port_.set_dtr(true);
    return true;
}

bool Link::reset_until_ok()
{
    for (int i = 0; i < board::reset_tries; ++i)
        if (reset_program())
            return true;
    return false;
}

void Link::close_port() { port_.close(); }

void Link::set_dtr(bool on) { port_.set_dtr(on); }

void Link::mscomm1send(const QString& text)
{
    if (port_released) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionInformation), ctx_.ed.t(LinkText::PortNotOpen), MsgIcon::None);
        return;
    }
    timer3->stop();
    const qsizetype len = text.size();
    if (len == 0)
        return;
    QByteArray bytes;
    for (qsizetype pos = 0; pos + 1 < len; pos += 2) {
        const int64_t v = hex_to_int(QStringView(text).mid(pos, 2));
        if (v < 0) {
            ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::SendFormat), MsgIcon::Error);
            return;
        }
        bytes.append(static_cast<char>(v));
    }
    // The message buffer holds 256 bytes; no message of the protocol is
    // longer, and a longer one is refused whole rather than sent cut short.
    if (bytes.size() > 256 || !port_.write(bytes))
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::SendFail), MsgIcon::Error);
}

void Link::receive(const QByteArray& chunk)
{
    const QString text = bytes_to_hex(chunk);
    if (rx_capture) {
        rx_hex += text;
        return;
    }
    // Idle handler: the three tests run on this chunk alone, all of them, in order.
    if (!board_id_text().isEmpty() && text == board_id_text()) {
        show_model_line(Line::Connected);
        timer1->stop();
        auto_find_pending = false;
        mscomm1send(QStringLiteral("50"));
        timer1->start();
    }
    if (text.startsWith(QLatin1String("51"))) {
        timer1->stop();
        mscomm1send(QStringLiteral("50"));
        timer1->start();
    }
    if (text == QLatin1String("50")) {
        timer1->stop();
        board_connected = true;
        ctx_.ui.set_progress(0);
        timer3->set_interval(prog_type == 4 ? 500 : 10000);
        timer3->start();
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    }
}

bool Link::reset_program()
{
    if (ctx_.app_closing)
        return false;
    ctx_.ui.set_progress(0);
    ctx_.ui.set_progress_max(32);

    port_.set_dtr(false);
    ctx_.clock.sleep_ms(50);
    rx_hex.clear();
    port_.set_dtr(true);
    ctx_.clock.sleep_ms(10);

    // Identity wait.
    rx_timeout = false;
    timer2->set_interval(1000);
    timer2->start();
    while (!rx_timeout && rx_hex.size() <= 3) {
        ctx_.clock.sleep_ms(2);
        pump_delay(ctx_.clock, 2);
        ctx_.clock.process_events();
    }
    timer2->stop();
    if (rx_hex.size() < 4 || rx_hex != board_id_text())
        return false;

    rx_hex.clear();
    mscomm1send(QStringLiteral("50"));

    // Handshake wait.
    rx_timeout = false;
    timer2->set_interval(1000);
    timer2->start();
    while (!rx_timeout && rx_hex.size() <= 1) {
        ctx_.clock.sleep_ms(2);
        ctx_.clock.process_events();
    }
    timer2->stop();
    if (rx_hex.size() < 2 || rx_hex != QLatin1String("50"))
        return false;

    show_model_line(Line::ConnectedByReset);
    pump_delay(ctx_.clock, 1);
    return true;
}

bool Link::reopen_port(const QString& status_text, bool report_open_error)
{
    if (!port_released)
        return true;
    if (!status_text.isEmpty())
        ctx_.ui.set_status(status_text);
    timer3->stop();
    const bool opened = open_raised(10);
    if (!opened && report_open_error) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::CannotOpen), MsgIcon::Error);
    }
    ctx_.ui.set_port_label_enabled(true);
    port_released = false;
    ctx_.ui.sync();
    pump_delay(ctx_.clock, 1);
    return opened;
}

void Link::check_com_open()
{
    if (!port_released)
        return;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::CheckPort));
        timer3->stop();
        open_raised(10);
        ctx_.ui.set_port_label_enabled(true);
        board_connected = false;
        rx_capture = false;
        timer1->start();
        port_released = false;
        ctx_.ui.sync();
        pump_delay(ctx_.clock, 80);
        if (board_connected)
            return;
        port_.set_dtr(false);
        port_.close();
        pump_delay(ctx_.clock, 100);
    }
}

void Link::N18Click()
{
    if (!port_released) {
        port_.set_dtr(false);
        pump_delay(ctx_.clock, 5);
        port_.close();
        board_connected = false;
        ctx_.ui.set_port_label_enabled(false);
        ctx_.ui.set_status(ctx_.ed.t(LinkText::PortClosed));
        show_model_line(Line::Closed);
        port_released = true;
        ctx_.ui.sync();
        return;
    }
    timer3->stop();
    if (!open_raised(15))
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::OpenError), MsgIcon::Error);
    ctx_.ui.set_port_label_enabled(true);
    board_connected = false;
    rx_capture = false;
    timer1->start();
    port_released = false;
    ctx_.ui.sync();
}

void Link::N16Click()
{
    reopen_port(ctx_.ed.t(LinkText::StartExecute), true);
    port_.set_dtr(false);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Resetting));
    pump_delay(ctx_.clock, 5);
    port_.close();
    pump_delay(ctx_.clock, 100);
    timer3->stop();
    open_raised(400);
    ctx_.ui.set_port_label_enabled(true);
    board_connected = false;
    rx_capture = false;
    timer1->start();
    port_released = false;
    ctx_.ui.sync();
}

void Link::cmbbxcomnumChange(const QString& port_text)
{
    reopen_port(QString());
    port_.set_dtr(false);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::SwitchPort));
    pump_delay(ctx_.clock, 5);
    port_.close();
    comm_name = port_text;
    ctx_.ui.set_port_label(port_text);
    pump_delay(ctx_.clock, 0);
    timer3->stop();
    open_raised(15);
    board_connected = false;
    rx_capture = false;
    timer1->start();
}

void Link::Timer1Timer()
{
    timer1->stop();
    if (auto_find_pending) {
        // Never search under a running command: try again once it has ended.
        if (ctx_.busy) {
            timer1->start();
            return;
        }
        if (findbord)
            findbord();
        return;
    }
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::NoBoard), MsgIcon::Error);
    show_model_line(Line::Failed);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::CommFailed));
    if (ctx_.ed.watchdog_pumps_before_clear)
        pump_delay(ctx_.clock, 1);
    board_connected = false;
}

void Link::Timer2Timer()
{
    rx_timeout = true;
    timer2->stop();
}

void Link::Timer3Timer()
{
    timer3->stop();
    static const QStringList kept = {QStringLiteral("com1"), QStringLiteral("com2"), QStringLiteral("COM1"),
                                     QStringLiteral("COM2")};
    if (kept.contains(comm_name, Qt::CaseSensitive) || port_released || ctx_.busy)
        return;
    ctx_.busy = true;
    port_released = true;
    port_.set_dtr(false);
    port_.close();
    ctx_.ui.sync();
    pump_delay(ctx_.clock, 50);
    ctx_.release_busy();
}
