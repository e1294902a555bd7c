#include "link/link.h"

#include "catalogue/board_model.h"
#include "catalogue/hex_text.h"
#include "link/command_scope.h"
#include "link/command_table.h"
#include "link/model_lines.h"
#include "platform/serial_port.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

Link::Link(Context& ctx, SerialPort& port)
    : ctx_(ctx), port_(port), watchdog_(ctx.clock.make_timer()), reply_timeout_(ctx.clock.make_timer()),
      idle_release_(ctx.clock.make_timer())
{
    watchdog_->set_single_shot(true);
    watchdog_->set_interval(2000);
    watchdog_->on_tick = [this] { watchdog_expired(); };
    reply_timeout_->set_single_shot(true);
    reply_timeout_->set_interval(1000);
    reply_timeout_->on_tick = [this] { reply_timed_out(); };
    idle_release_->set_single_shot(true);
    idle_release_->set_interval(10000);
    idle_release_->on_tick = [this] { idle_release_due(); };
    port_.on_receive = [this](const QByteArray& chunk) { receive(chunk); };
    port_.set_delivery(SerialPort::Delivery::WholePieces);
    // A port that went away counts as released: the next command reopens it.
    // No board can announce itself through it, so no watchdog waits for one
    // (the start-up's silent search still runs).
    port_.on_lost = [this] {
        port_released_ = true;
        port_lost_ = true;
        lost_in_command_ = ctx_.busy;
        if (!auto_find_pending_)
            watchdog_->stop();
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
    const BoardModel* m = board_model(model);
    return m ? QStringLiteral("42%1").arg(m->board_byte, 2, 16, QLatin1Char('0')).toUpper() : QString();
}

QString Link::board_id_text() const { return board_id_of(prog_type_); }

QString Link::take_rx()
{
    QString reply = rx_hex_;
    rx_hex_.clear();
    return reply;
}

QString Link::take_rx_head(qsizetype digits)
{
    QString head = rx_hex_.left(digits);
    rx_hex_.remove(0, head.size());
    return head;
}

void Link::set_capture(bool on)
{
    rx_capture_ = on;
    // A held first byte of the announcement belongs to the idle handler
    // until a command takes the line.
    if (on)
        idle_head_.clear();
    port_.set_delivery(on ? SerialPort::Delivery::AtOnce : SerialPort::Delivery::WholePieces);
}

void Link::start_watchdog() { watchdog_->start(); }
bool Link::watchdog_armed() const { return watchdog_->active(); }
bool Link::idle_release_armed() const { return idle_release_->active(); }
int Link::idle_release_interval() const { return idle_release_->interval(); }

void Link::show_model_line(Line line)
{
    const ModelLines* lines = model_lines(prog_type_);
    if (!lines)
        return;
    LinkText text = lines->connected;
    switch (line) {
    case Line::Connected: text = lines->connected; break;
    case Line::ConnectedByReset: text = lines->connected_by_reset; break;
    case Line::Failed: text = lines->failed; break;
    case Line::Closed: text = lines->closed; break;
    }
    ctx_.ui.set_model_line(ctx_.ed.t(text));
}

bool Link::open_port(QString* error)
{
    if (!is_plain_port_name(comm_name_)) {
        if (error)
            *error = QStringLiteral("%1: not a serial port name").arg(comm_name_);
        return false;
    }
    if (!port_.open(comm_name_, error))
        return false;
    port_lost_ = false;
    // Half an announcement from a port closed since is no board's on this one.
    idle_head_.clear();
    return true;
}

bool Link::open_raised(int settle_ms)
{
    if (!open_port())
        return false;
    pump_delay(ctx_.clock, settle_ms);
    port_.set_dtr(true);
    return true;
}

bool Link::reset_until_ok(int tries)
{
    for (int i = 0; i < tries; ++i)
        if (reset_and_identify())
            return true;
    return false;
}

void Link::close_port() { port_.close(); }

void Link::set_dtr(bool on) { port_.set_dtr(on); }

void Link::send_hex(const QString& text)
{
    // Lost with its adapter: nothing goes out, and the exchange that waits
    // for the reply tells the user (the receive error), not a box of its own.
    if (port_lost_)
        return;
    if (port_released_) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionInformation), ctx_.ed.t(LinkText::PortNotOpen), MsgIcon::None);
        return;
    }
    idle_release_->stop();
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
    // A write that found the adapter gone has lost the port: that loss is
    // told as any other, not as a failed send.
    if (bytes.size() > 256 || (!port_.write(bytes) && !port_lost_))
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::SendFail), MsgIcon::Error);
}

void Link::receive(const QByteArray& chunk)
{
    const QString text = bytes_to_hex(chunk);
    const int64_t now = ctx_.clock.now_ms();
    rx_last_us_ = ctx_.clock.now_us();
    if (rx_capture_) {
        rx_hex_ += text;
        return;
    }
    // A packet boundary may part the announcement's two bytes: its first
    // byte alone is held for the second, however late the program takes it
    // (a first paint, a file read), and the two are judged as one piece. A
    // lone first byte does nothing, so holding it costs nothing; it is given
    // up after the watchdog's time. Whatever else comes is judged as it came,
    // and so is a first byte that nothing completed.
    const QString id = board_id_text();
    QString piece = text;
    if (!idle_head_.isEmpty()) {
        const QString joined = idle_head_ + text;
        if (now - idle_head_ms_ <= watchdog_->interval() && joined.startsWith(id))
            piece = joined;
        else
            idle_piece(idle_head_);
        idle_head_.clear();
    }
    if (piece.size() < id.size() && id.startsWith(piece)) {
        idle_head_ = piece;
        idle_head_ms_ = now;
        return;
    }
    idle_piece(piece);
}

void Link::idle_piece(const QString& text)
{
    // The three tests run on this piece alone, all of them, in order.
    if (!board_id_text().isEmpty() && text == board_id_text()) {
        show_model_line(Line::Connected);
        watchdog_->stop();
        auto_find_pending_ = false;
        send_hex(QStringLiteral("50"));
        await_reply_unless_lost();
    }
    if (text.startsWith(QLatin1String("51"))) {
        watchdog_->stop();
        send_hex(QStringLiteral("50"));
        await_reply_unless_lost();
    }
    if (text == QLatin1String("50")) {
        watchdog_->stop();
        announcement_due_since_ = -1;
        board_connected_ = true;
        ctx_.ui.set_progress(0);
        idle_release_->set_interval(idle_release_ms(prog_type_));
        idle_release_->start();
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    }
}

bool Link::reset_and_identify()
{
    if (ctx_.app_closing)
        return false;
    ctx_.ui.idle_progress();
    // A port that is not open (its adapter pulled) brings no announcement:
    // the reset fails at once and nothing reaches the wire, so the resets of
    // a failure action and of a recovery cost no time.
    if (!port_.is_open())
        return false;

    port_.set_dtr(false);
    ctx_.clock.sleep_ms(50);
    rx_hex_.clear();
    port_.set_dtr(true);
    ctx_.clock.sleep_ms(10);

    identity_wait();
    if (rx_hex_.size() < 4 || rx_hex_ != board_id_text())
        return false;

    send_command(QStringLiteral("50"), board::handshake.settle_ms);
    // The board's 50 must stand alone.
    reply_wait(board::handshake.wait,
               [](const QString& rx) { return rx.size() >= 2 ? Whole::IfQuietBriefly : Whole::No; });
    if (rx_hex_.size() < 2 || rx_hex_ != QLatin1String("50"))
        return false;

    show_model_line(Line::ConnectedByReset);
    pump_delay(ctx_.clock, 1);
    return true;
}

void Link::identity_wait()
{
    const ReplyWait& wait = board::identity.wait;
    rx_timeout_ = false;
    reply_timeout_->set_interval(wait.interval_ms);
    reply_timeout_->start();
    // Exactly the four digits of one announcement: a second one may follow.
    while (!rx_timeout_ && !port_lost_ && !reply_ended(announcement_whole(rx_hex_))) {
        ctx_.clock.sleep_ms(wait.poll_ms);
        pump_delay(ctx_.clock, wait.poll_ms);
        ctx_.clock.process_events();
    }
    reply_timeout_->stop();
}

void Link::send_command(const QString& command, int settle_ms)
{
    rx_hex_.clear();
    send_hex(command);
    ctx_.clock.pause_ms(settle_ms);
}

namespace {

// How long the line must have been quiet for a reply of this form; -1: it
// does not wait for quiet.
int64_t quiet_us(Whole whole)
{
    switch (whole) {
    case Whole::IfQuiet: return int64_t(board::quiet_ms) * 1000;
    case Whole::IfQuietBriefly: return board::brief_quiet_us;
    default: return -1;
    }
}

} // namespace

int64_t Link::quiet_left_us(Whole whole) const
{
    // Counted from when the last bytes came off the line, not from when the
    // wait began: a reply that came during the settle pause has been quiet
    // since then.
    return quiet_us(whole) - (ctx_.clock.now_us() - rx_last_us_);
}

bool Link::reply_ended(Whole whole) const
{
    return whole == Whole::Yes || (quiet_us(whole) >= 0 && quiet_left_us(whole) <= 0);
}

int Link::poll_time(const ReplyWait& wait, Whole whole) const
{
    if (quiet_us(whole) < 0)
        return wait.poll_ms;
    // The wait wakes on the next bytes; otherwise it looks again when the
    // line has been quiet long enough.
    return int(std::clamp<int64_t>((quiet_left_us(whole) + 999) / 1000, 1, board::quiet_ms));
}

void Link::reply_wait(const ReplyWait& wait, const std::function<Whole(const QString&)>& whole)
{
    rx_timeout_ = false;
    reply_timeout_->set_interval(wait.interval_ms);
    reply_timeout_->start();
    // No reply comes through a lost port: the wait ends at once.
    while (!rx_timeout_ && !port_lost_ && !reply_ended(whole(rx_hex_))) {
        if (wait.sleep_first)
            ctx_.clock.wait_ms(poll_time(wait, whole(rx_hex_)));
        ctx_.clock.process_events();
        if (reply_ended(whole(rx_hex_)))
            break;
        if (!wait.sleep_first)
            ctx_.clock.wait_ms(poll_time(wait, whole(rx_hex_)));
    }
    reply_timeout_->stop();
}

void Link::closing_step()
{
    set_capture(false);
    // The port was released or lost during the command (a pulled USB
    // adapter): the command has reported its failure, and a "01" refused here
    // or a watchdog for a board that cannot answer would only add boxes.
    if (port_released_ || !port_.is_open())
        return;
    send_hex(QStringLiteral("01"));
    if (port_lost_)
        return;
    announcement_due_since_ = ctx_.clock.now_ms();
    watchdog_->start();
}

void Link::await_reply_unless_lost()
{
    // A write that found the adapter gone has reported the loss: no board
    // can answer through it, and a watchdog would only add a box. The
    // start-up's silent search still runs.
    if (!port_lost_ || auto_find_pending_)
        watchdog_->start();
}

void Link::await_announcement()
{
    if (announcement_due_since_ < 0)
        return;
    const ReplyWait& wait = board::after_closing.wait;
    const int64_t until = announcement_due_since_ + wait.interval_ms;
    while (announcement_due_since_ >= 0 && !rx_capture_ && port_.is_open() && ctx_.clock.now_ms() < until) {
        ctx_.clock.wait_ms(wait.poll_ms);
        ctx_.clock.process_events();
    }
    announcement_due_since_ = -1;
}

void Link::await_handshake()
{
    // The reopened port's own handshake replaces one a closing "01" awaited.
    announcement_due_since_ = -1;
    ctx_.ui.set_port_label_enabled(true);
    board_connected_ = false;
    set_capture(false);
    watchdog_->start();
    port_released_ = false;
    ctx_.ui.sync();
}

QString Link::probe_port(const QString& name)
{
    comm_name_ = name;
    idle_release_->stop();
    open_raised(15);
    rx_hex_.clear();
    ctx_.clock.sleep_ms(board::probe.settle_ms);
    set_capture(true);
    watchdog_->stop();
    reply_wait(board::probe.wait, announcement_whole);
    return rx_hex_;
}

void Link::keep_search_port(int settle_ms)
{
    // The watchdog's silent search may run while the port is released (the
    // user closed it, or its USB adapter was lost): left released, every send
    // would be refused while the board sits on an open port.
    if (open_raised(settle_ms) && port_released_) {
        port_released_ = false;
        ctx_.ui.set_port_label_enabled(true);
    }
}

void Link::end_search()
{
    set_capture(false);
    auto_find_pending_ = false;
    watchdog_->start();
}

void Link::restart_for_model(const QString& status_text)
{
    port_.set_dtr(false);
    ctx_.ui.set_status(status_text);
    pump_delay(ctx_.clock, 0);
    board_connected_ = false;
    ctx_.clock.sleep_ms(500);
    port_.set_dtr(true);
    set_capture(false);
    watchdog_->start();
}

bool Link::reopen_port(const QString& status_text, bool report_open_error)
{
    if (!port_released_)
        return true;
    if (!status_text.isEmpty())
        ctx_.ui.set_status(status_text);
    idle_release_->stop();
    const bool opened = open_raised(10);
    if (!opened && report_open_error) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::CannotOpen), MsgIcon::Error);
    }
    ctx_.ui.set_port_label_enabled(true);
    port_released_ = false;
    ctx_.ui.sync();
    pump_delay(ctx_.clock, 1);
    return opened;
}

void Link::reconnect_released_port()
{
    // A port lost during this command stays lost until the next command:
    // the command reports the receive error once and ends.
    if (!port_released_ || (port_lost_ && lost_in_command_))
        return;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ctx_.ui.set_status(ctx_.ed.t(LinkText::CheckPort));
        idle_release_->stop();
        open_raised(10);
        await_handshake();
        pump_delay(ctx_.clock, 80);
        if (board_connected_)
            return;
        port_.set_dtr(false);
        port_.close();
        pump_delay(ctx_.clock, 100);
    }
}

void Link::release_port()
{
    port_.set_dtr(false);
    pump_delay(ctx_.clock, 5);
    port_.close();
    board_connected_ = false;
    port_released_ = true;
}

bool Link::open_for_handshake(int settle_ms)
{
    idle_release_->stop();
    return open_raised(settle_ms);
}

QString Link::restart_for_announcement()
{
    port_.set_dtr(false);
    ctx_.clock.sleep_ms(board::boot_reset_low_ms);
    rx_hex_.clear();
    port_.set_dtr(true);
    ctx_.clock.sleep_ms(board::boot_announce.settle_ms);
    reply_wait(board::boot_announce.wait, announcement_whole);
    return rx_hex_;
}

void Link::watchdog_expired()
{
    watchdog_->stop();
    announcement_due_since_ = -1;
    if (auto_find_pending_) {
        // Never search under a running command: try again once it has ended.
        if (ctx_.busy) {
            watchdog_->start();
            return;
        }
        if (silent_search_)
            silent_search_();
        return;
    }
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::NoBoard), MsgIcon::Error);
    show_model_line(Line::Failed);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::CommFailed));
    if (ctx_.ed.watchdog_pumps_before_clear)
        pump_delay(ctx_.clock, 1);
    board_connected_ = false;
}

void Link::reply_timed_out()
{
    rx_timeout_ = true;
    reply_timeout_->stop();
}

void Link::idle_release_due()
{
    idle_release_->stop();
    static const QStringList kept = {QStringLiteral("com1"), QStringLiteral("com2"), QStringLiteral("COM1"),
                                     QStringLiteral("COM2")};
    if (kept.contains(comm_name_, Qt::CaseSensitive) || port_released_)
        return;
    CommandScope hold(*this, CommandScope::BusyOnly);
    if (!hold)
        return;
    port_released_ = true;
    port_.set_dtr(false);
    port_.close();
    ctx_.ui.sync();
    pump_delay(ctx_.clock, 50);
}
