#include "support/sim_board.h"

#include <algorithm>

QByteArray SimBoard::board_id() const
{
    const int as = faults.announce_as ? faults.announce_as : model;
    QByteArray id;
    id.append(char(0x42));
    id.append(char(0x01 + as));
    return id;
}

QByteArray SimChip::fuse_readback() const
{
    QByteArray out;
    out.append(char(0x43));
    out.append(char(device_id & 0xFF));
    out.append(char(device_id >> 8));
    for (uint8_t b : id)
        out.append(char(b));
    for (int i = 0; i < 7; ++i) {
        const uint16_t w = config_read(i);
        out.append(char(w & 0xFF));
        out.append(char(w >> 8));
    }
    out.append(char(calibration & 0xFF));
    out.append(char(0x00)); // spare
    return out;
}

void SimBoard::send(const QByteArray& bytes, int delay_ms)
{
    if (!machine_)
        return;
    QByteArray chunk = bytes;
    if (!held_.isEmpty()) {
        chunk.prepend(held_);
        held_.clear();
    }
    last_sent_ = machine_->deliver(this, chunk, delay_ms < 0 ? reply_delay_ms : delay_ms);
}

void SimBoard::reply(uint8_t code, const QByteArray& bytes)
{
    using Kind = ReplyFault::Kind;
    auto it = reply_faults.find(code);
    if (it == reply_faults.end() || it->second.kind == Kind::None || it->second.times == 0) {
        send(bytes);
        return;
    }
    ReplyFault& f = it->second;
    if (f.times > 0)
        --f.times;
    switch (f.kind) {
    case Kind::None:
        send(bytes);
        break;
    case Kind::NoReply:
        break;
    case Kind::Wrong:
        if (!f.bytes.isEmpty()) {
            send(f.bytes);
        } else {
            QByteArray wrong = bytes;
            if (!wrong.isEmpty())
                wrong[0] = char(0x4E);
            send(wrong);
        }
        break;
    case Kind::Short:
        if (bytes.size() > 1)
            send(bytes.left(bytes.size() - 1));
        break;
    case Kind::Long:
        send(bytes + (f.bytes.isEmpty() ? QByteArray(1, char(0x00)) : f.bytes));
        break;
    case Kind::Split: {
        const int n = std::max(1, f.chunk_bytes);
        for (qsizetype pos = 0, i = 0; pos < bytes.size(); pos += n, ++i)
            send(bytes.mid(pos, n), reply_delay_ms + int(i) * 2);
        break;
    }
    case Kind::Merged:
        held_ += bytes;
        break;
    case Kind::Late:
        send(bytes, f.late_ms);
        break;
    }
}

bool SimBoard::builtin_command(uint8_t code, const QByteArray& message)
{
    switch (code) {
    case 0x03:
        chip_params = message;
        reply(code, QByteArray(1, char(0x49)));
        return true;
    case 0x04:
        access_open = true;
        reply(code, QByteArray(1, char(0x56)));
        return true;
    case 0x05:
        access_open = false;
        reply(code, QByteArray(1, char(0x76)));
        return true;
    case 0x55:
        boot.enter();
        reply(code, QByteArray(1, char(0x55)));
        return true;
    case 0x0D:
        reply(code, socket ? socket->fuse_readback() : QByteArray(1, char(0x43)) + QByteArray(26, char(0x00)));
        return true;
    default:
        return false;
    }
}

void SimBoard::restart()
{
    // A board that restarts before its announcement went out starts over:
    // only the last announcement is sent.
    if (machine_)
        for (VirtualClock::EventId id : announcing_)
            machine_->clock().cancel(id);
    announcing_.clear();
    ++resets;
    access_open = false;
    boot.leave();
    if (boot.complete && !upgraded_version.isEmpty())
        version = upgraded_version;
    boot.complete = false;
    if (faults.silent)
        return;
    const QByteArray id = board_id();
    auto announce = [this](const QByteArray& bytes, int delay) {
        send(bytes, delay);
        announcing_.push_back(last_sent_);
    };
    if (faults.split_announce) {
        announce(id.left(1), announce_delay_ms);
        announce(id.mid(1), announce_delay_ms + 2);
    } else {
        announce(id, announce_delay_ms);
        if (faults.double_announce)
            announce(id, announce_delay_ms);
    }
}

void SimBoard::host_message(const QByteArray& bytes)
{
    last_message = bytes;
    if (faults.silent || bytes.isEmpty())
        return;
    if (boot.active) {
        boot.host_bytes(*this, bytes);
        return;
    }
    const auto code = static_cast<uint8_t>(bytes[0]);
    auto it = commands.find(code);
    if (it != commands.end()) {
        it->second(*this, bytes);
        return;
    }
    if (builtin_command(code, bytes))
        return;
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

VirtualClock::EventId SimMachine::deliver(SimBoard* from, const QByteArray& bytes, int delay_ms)
{
    return clock_.schedule(clock_.now_ms() + delay_ms, [this, from, bytes] {
        // Bytes sent to a port that was closed meanwhile are lost.
        if (!current_ || current_->board.get() != from)
            return;
        note(QStringLiteral("board ") + QString::fromLatin1(bytes.toHex()).toUpper());
        if (on_receive)
            on_receive(bytes);
    });
}
