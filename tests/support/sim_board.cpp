#include "support/sim_board.h"

QByteArray SimBoard::board_id() const
{
    const int as = faults.announce_as ? faults.announce_as : model;
    QByteArray id;
    id.append(char(0x42));
    id.append(char(0x01 + as));
    return id;
}

void SimBoard::send(const QByteArray& bytes, int delay_ms)
{
    if (machine_)
        machine_->deliver(this, bytes, delay_ms < 0 ? reply_delay_ms : delay_ms);
}

void SimBoard::restart()
{
    ++resets;
    if (faults.silent)
        return;
    const QByteArray id = board_id();
    if (faults.split_announce) {
        send(id.left(1), announce_delay_ms);
        send(id.mid(1), announce_delay_ms + 2);
    } else {
        send(id, announce_delay_ms);
        if (faults.double_announce)
            send(id, announce_delay_ms);
    }
}

void SimBoard::host_message(const QByteArray& bytes)
{
    last_message = bytes;
    if (faults.silent || bytes.isEmpty())
        return;
    const auto code = static_cast<uint8_t>(bytes[0]);
    auto it = commands.find(code);
    if (it != commands.end()) {
        it->second(*this, bytes);
        return;
    }
    if (code == 0x50) {
        if (!faults.no_handshake)
            send(QByteArray(1, char(0x50)));
    } else if (code == 0x01) {
        restart();
    } else if (code == 0x15) {
        const int step = version_chunk > 0 ? version_chunk : int(version.size());
        for (int i = 0, n = 0; i < version.size(); i += step, ++n)
            send(version.mid(i, step), reply_delay_ms + n);
    }
}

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
    if (current_ == p) {
        note(QStringLiteral("vanished ") + name);
        current_ = nullptr;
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
    if (SimBoard* b = current_->board.get()) {
        // The board sees the message once its bytes have crossed the wire.
        const int transfer_ms = 1 + int(bytes.size()) * 10000 / 38400;
        QByteArray copy = bytes;
        clock_.schedule(clock_.now_ms() + transfer_ms, [this, b, copy] {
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

QStringList SimMachine::ports() const
{
    QStringList names;
    for (const auto& p : ports_)
        if (p->present)
            names << p->name;
    return names;
}

void SimMachine::deliver(SimBoard* from, const QByteArray& bytes, int delay_ms)
{
    clock_.schedule(clock_.now_ms() + delay_ms, [this, from, bytes] {
        // Bytes sent to a port that was closed meanwhile are lost.
        if (!current_ || current_->board.get() != from)
            return;
        note(QStringLiteral("board ") + QString::fromLatin1(bytes.toHex()).toUpper());
        if (on_receive)
            on_receive(bytes);
    });
}
