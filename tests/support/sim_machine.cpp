#include "support/sim_board.h"

#include <algorithm>
#include <memory>
#include <utility>

SimMachine::Port* SimMachine::find(const QString& name)
{
    for (auto& p : ports_)
        if (p->name == name)
            return p.get();
    return nullptr;
}

SimBoard* SimMachine::add_port(const QString& name, std::unique_ptr<SimBoard> board)
{
    auto port = std::make_unique<Port>();
    port->name = name;
    port->board = std::move(board);
    if (port->board)
        port->board->machine_ = this;
    SimBoard* b = port->board.get();
    ports_.push_back(std::move(port));
    return b;
}

SimBoard* SimMachine::board(const QString& name)
{
    Port* p = find(name);
    return p ? p->board.get() : nullptr;
}

void SimMachine::set_openable(const QString& name, bool openable)
{
    if (Port* p = find(name))
        p->openable = openable;
}

void SimMachine::unplug(const QString& name)
{
    Port* p = find(name);
    if (!p)
        return;
    p->present = false;
    if (p->board)
        p->board->power_off();
    if (current_ != p)
        return;
    // The program hears of it from its message loop, as the real port's
    // look at the hung-up line tells it; until then the port still looks
    // open, and a write fails and tells the loss.
    clock_.schedule_us(clock_.now_us() + int64_t(loss_heard_after_ms) * 1000, [this, p] {
        // Not once it is back in: a port opened again meanwhile is a new line.
        if (current_ == p && !p->present)
            lose_current();
    });
}

void SimMachine::lose_current()
{
    note(QStringLiteral("vanished ") + current_->name);
    current_ = nullptr;
    if (on_lost)
        on_lost();
}

void SimMachine::plug(const QString& name)
{
    if (Port* p = find(name))
        p->present = true;
}

QString SimMachine::open_name() const { return current_ ? current_->name : QString(); }

void SimMachine::note(const QString& line)
{
    transcript << line;
    transcript_with_time << QStringLiteral("%1 %2").arg(clock_.now_ms()).arg(line);
}

bool SimMachine::open(const QString& name, QString* error)
{
    if (current_) {
        if (error)
            *error = QStringLiteral("port already open");
        return false;
    }
    Port* p = find(name);
    if (!p || !p->present || !p->openable) {
        note(QStringLiteral("open-failed ") + name);
        if (error)
            *error = name + QStringLiteral(": cannot open");
        return false;
    }
    current_ = p;
    note(QStringLiteral("open ") + name);
    if (p->board) {
        if (dtr_)
            p->board->restart(); // the line rises with the open
        else if (p->board->faults.reset_on_open)
            p->board->restart();
    }
    return true;
}

void SimMachine::close()
{
    if (!current_)
        return;
    note(QStringLiteral("close"));
    current_ = nullptr;
}

bool SimMachine::write(const QByteArray& bytes)
{
    if (!current_ || bytes.isEmpty())
        return false;
    // Pulled, and the program has not heard yet: the write meets the dead
    // line, which closes the port.
    if (!current_->present) {
        lose_current();
        return false;
    }
    const QString hex = QString::fromLatin1(bytes.toHex()).toUpper();
    note(QStringLiteral("host ") + hex);
    // The board sees the message once its last byte has crossed the wire,
    // behind whatever the host sent before.
    const int64_t start = std::max(clock_.now_us(), host_line_free_us_);
    host_line_free_us_ = start + wire_us(bytes.size());
    if (on_line_span)
        on_line_span({.from_us = start, .to_us = host_line_free_us_});
    if (SimBoard* b = current_->board.get()) {
        QByteArray copy = bytes;
        // What is still on its way when the adapter is pulled is lost.
        clock_.schedule_us(host_line_free_us_, [this, b, copy, power_cycle = b->power_cycles_] {
            Port* p = current_;
            if (p && p->board.get() == b && b->power_cycles_ == power_cycle)
                b->host_message(copy);
        });
    }
    if (on_host)
        on_host(hex);
    return true;
}

void SimMachine::set_dtr(bool on)
{
    const bool was = dtr_;
    dtr_ = on;
    if (!current_ || was == on)
        return;
    note(on ? QStringLiteral("dtr 1") : QStringLiteral("dtr 0"));
    if (on && current_->board)
        current_->board->restart();
}

QStringList SimMachine::violations() const
{
    QStringList all;
    for (const auto& p : ports_)
        if (p->board)
            for (const QString& v : p->board->violations())
                all << p->name + QStringLiteral(": ") + v;
    return all;
}

QStringList SimMachine::ports() const
{
    QStringList names;
    for (const auto& p : ports_)
        if (p->present)
            names << p->name;
    return names;
}

std::vector<std::pair<qsizetype, int64_t>> SimMachine::pieces_of(qsizetype size) const
{
    std::vector<std::pair<qsizetype, int64_t>> ends;
    const qsizetype boundary = pacing.boundary_ms > 0 ? pacing.boundary_after : 0;
    const int64_t held_us = int64_t(pacing.boundary_ms) * 1000;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = std::min(size, start + (pacing.byte_by_byte ? 1 : read_chunk));
        if (boundary > start && boundary < end)
            end = boundary;
        ends.emplace_back(end, boundary > 0 && start >= boundary ? held_us : 0);
        start = end;
    }
    return ends;
}

std::vector<VirtualClock::EventId> SimMachine::deliver(SimBoard* from, const QByteArray& bytes, int64_t delay_us)
{
    std::vector<VirtualClock::EventId> ids;
    if (bytes.isEmpty())
        return ids;
    const int64_t line_free_before = from->line_free_us_;
    const int64_t start = std::max(clock_.now_us() + delay_us, line_free_before);
    // The board's line is busy until its last byte has left; what an adapter
    // holds back reaches the program later, still in order.
    from->line_free_us_ = start + wire_us(bytes.size());
    if (on_line_span) {
        const int64_t idle_from = std::max(clock_.now_us(), line_free_before);
        if (start > idle_from)
            on_line_span({.from_us = idle_from, .to_us = start, .board_work = true});
        on_line_span({.from_us = start, .to_us = from->line_free_us_});
    }
    const auto pieces = pieces_of(bytes.size());
    std::vector<int64_t> due;
    for (const auto& [end, late_us] : pieces) {
        from->handed_us_ = std::max(from->handed_us_, start + wire_us(end) + late_us);
        due.push_back(from->handed_us_);
    }
    // Each piece reaches the program once its last byte has arrived; the
    // transcript shows the message when all of it is in.
    auto arrived = std::make_shared<QByteArray>();
    const int power_cycle = from->power_cycles_;
    qsizetype from_pos = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const qsizetype end = pieces[i].first;
        const QByteArray piece = bytes.mid(from_pos, end - from_pos);
        from_pos = end;
        const bool last = i + 1 == pieces.size();
        // The next piece comes soon enough for the port to gather it with this one.
        const bool more_soon = !last && due[i + 1] - due[i] < whole_piece_gap_us;
        ids.push_back(clock_.schedule_us(due[i], [this, from, piece, arrived, last, more_soon, power_cycle] {
            // Bytes sent to a port that was closed meanwhile, or by a board
            // that lost its power since, are lost.
            const bool open = current_ && current_->board.get() == from && from->power_cycles_ == power_cycle;
            if (open)
                *arrived += piece;
            if (last && !arrived->isEmpty())
                note(QStringLiteral("board ") + QString::fromLatin1(arrived->toHex()).toUpper());
            if (!open) {
                gathered_.clear();
                return;
            }
            gathered_ += piece;
            if (delivery == Delivery::WholePieces && more_soon)
                return;
            const QByteArray out = std::exchange(gathered_, QByteArray());
            if (on_receive)
                on_receive(out);
        }));
    }
    return ids;
}
