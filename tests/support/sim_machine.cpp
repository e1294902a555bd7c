#include "support/sim_board.h"

#include <algorithm>
#include <memory>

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
    if (current_ == p) {
        note(QStringLiteral("vanished ") + name);
        current_ = nullptr;
        if (on_lost)
            on_lost();
    }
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
    note(QStringLiteral("host ") + QString::fromLatin1(bytes.toHex()).toUpper());
    // The board sees the message once its last byte has crossed the wire,
    // behind whatever the host sent before.
    const int64_t start = std::max(clock_.now_us(), host_line_free_us_);
    host_line_free_us_ = start + wire_us(bytes.size());
    if (SimBoard* b = current_->board.get()) {
        QByteArray copy = bytes;
        clock_.schedule_us(host_line_free_us_, [this, b, copy] {
            Port* p = current_;
            if (p && p->board.get() == b)
                b->host_message(copy);
        });
    }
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

std::vector<VirtualClock::EventId> SimMachine::deliver(SimBoard* from, const QByteArray& bytes, int64_t delay_us)
{
    std::vector<VirtualClock::EventId> ids;
    if (bytes.isEmpty())
        return ids;
    const int64_t start = std::max(clock_.now_us() + delay_us, from->line_free_us_);
    from->line_free_us_ = start + wire_us(bytes.size());
    // Each piece reaches the program once its last byte has arrived; the
    // transcript shows the message when all of it is in.
    auto arrived = std::make_shared<QByteArray>();
    for (qsizetype pos = 0; pos < bytes.size(); pos += read_chunk) {
        const QByteArray piece = bytes.mid(pos, read_chunk);
        const bool last = pos + piece.size() == bytes.size();
        ids.push_back(clock_.schedule_us(start + wire_us(pos + piece.size()), [this, from, piece, arrived, last] {
            // Bytes sent to a port that was closed meanwhile are lost.
            const bool open = current_ && current_->board.get() == from;
            if (open)
                *arrived += piece;
            if (last && !arrived->isEmpty())
                note(QStringLiteral("board ") + QString::fromLatin1(arrived->toHex()).toUpper());
            if (open && on_receive)
                on_receive(piece);
        }));
    }
    return ids;
}
