/*
 * Implements the board's common machinery: the command table, the reading of the host's bytes, the
 * id and sizes it reports, the sending and spoiling of replies, and the restart and power-off
 * events. Bytes from host_message collect in `input_`. take_input gives them either to a pending
 * expect() callback or, by the table's parameter count, to run_command, which records breaches and
 * prefers a test's handler over the group method. Replies go through reply(), which applies any
 * ReplyFault for that command, and then through send(), which puts any held bytes in front and
 * passes the chunk to the machine's deliver() with its delay.
 */
#include "support/sim_board.h"

#include <algorithm>
#include <utility>

namespace {

// Uppercase hex with no separators: bytes 42 04 give "4204".
QString hex_of(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

} // namespace

// What the board's firmware knows: each command's parameter bytes and the
// group that runs it. Memory commands need an open chip access (04).
struct SimBoard::Command {
    uint8_t code;
    int params;
    void (SimBoard::*run)(const QByteArray&);
    bool memory;
};

// A linear search by command byte. An unknown code gives nullptr, which take_input treats as a
// one-byte message and records as a breach.
const SimBoard::Command* SimBoard::command_of(uint8_t code)
{
    static const Command table[] = {
        {0x01, 0, &SimBoard::setup_command, false},  {0x03, 11, &SimBoard::setup_command, false},
        {0x04, 0, &SimBoard::setup_command, false},  {0x05, 0, &SimBoard::setup_command, false},
        {0x07, 2, &SimBoard::write_command, true},   {0x08, 2, &SimBoard::write_command, true},
        {0x09, 2, &SimBoard::write_command, true},   {0x0A, 4, &SimBoard::erase_command, true},
        {0x0B, 0, &SimBoard::read_command, true},    {0x0C, 0, &SimBoard::read_command, true},
        {0x0D, 0, &SimBoard::setup_command, true},   {0x0E, 0, &SimBoard::erase_command, true},
        {0x0F, 1, &SimBoard::erase_command, true},   {0x10, 0, &SimBoard::erase_command, true},
        {0x11, 2, &SimBoard::write_command, true},   {0x12, 0, &SimBoard::socket_command, false},
        {0x13, 0, &SimBoard::socket_command, false}, {0x15, 0, &SimBoard::setup_command, false},
        {0x50, 0, &SimBoard::setup_command, false},  {0x55, 0, &SimBoard::setup_command, false},
    };
    for (const Command& c : table)
        if (c.code == code)
            return &c;
    return nullptr;
}

QByteArray SimBoard::board_id() const
{
    // A nonzero announce_as takes the place of the model. Model 3 gives 42 04.
    const int as = faults.announce_as ? faults.announce_as : model;
    QByteArray id;
    id.append(char(0x42));
    id.append(char(0x01 + as));
    return id;
}

int SimBoard::rom_size() const
{
    // A block shorter than five bytes, such as one dropped by a forgetting reset, gives 0.
    // Otherwise bytes 1 and 2 are read big-endian: 08 00 gives 2048.
    if (chip_params.size() < 5)
        return 0;
    return (uint8_t(chip_params[1]) << 8) | uint8_t(chip_params[2]);
}

int SimBoard::eeprom_size() const
{
    // The same check as rom_size; bytes 3 and 4 are read big-endian.
    if (chip_params.size() < 5)
        return 0;
    return (uint8_t(chip_params[3]) << 8) | uint8_t(chip_params[4]);
}

QStringList SimBoard::violations() const
{
    QStringList all = violations_;
    // An unclosed 03 is worked out each time this is asked, not stored. A later 01 or power_off()
    // clears it.
    if (params_pending_close_)
        all << QStringLiteral("a command that began with 03 did not end with 01");
    return all;
}

void SimBoard::send(const QByteArray& bytes, int delay_ms)
{
    // A board not on any machine port sends nothing.
    if (!machine_)
        return;
    QByteArray chunk = bytes;
    // Bytes held back by a Merged fault go out in front of this chunk, as one delivery.
    if (!held_.isEmpty()) {
        chunk.prepend(held_);
        held_.clear();
    }
    // A negative delay means reply_delay_ms, converted here from ms to µs. The event ids are kept
    // so that restart() and power_off() can cancel an announcement still on its way.
    last_sent_ = machine_->deliver(this, chunk, int64_t(delay_ms < 0 ? reply_delay_ms : delay_ms) * 1000);
}

void SimBoard::reply(uint8_t code, const QByteArray& bytes)
{
    auto it = reply_faults.find(code);
    // No fault, kind None, or times used up (0) all send the reply unspoilt.
    if (it == reply_faults.end() || it->second.kind == Kind::None || it->second.times == 0) {
        send(bytes);
        return;
    }
    ReplyFault& f = it->second;
    // `skip` lets replies through before the fault starts. With skip 2, the first two replies pass
    // and the third is spoilt.
    if (f.skip > 0) {
        --f.skip;
        send(bytes);
        return;
    }
    // With times -1 the count never falls, so every reply is spoilt. With times 2, two are spoilt,
    // and after that the check above lets replies through.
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
        // A reply of one byte or none sends nothing at all.
        if (bytes.size() > 1)
            send(bytes.left(bytes.size() - 1));
        break;
    case Kind::Long:
        send(bytes + (f.bytes.isEmpty() ? QByteArray(1, char(0x00)) : f.bytes));
        break;
    case Kind::Split: {
        // The chunk size is at least 1. Chunks leave 2 ms apart from reply_delay_ms: five bytes in
        // chunks of 2 go at 1, 3 and 5 ms with the default delay.
        const int n = std::max(1, f.chunk_bytes);
        for (qsizetype pos = 0, i = 0; pos < bytes.size(); pos += n, ++i)
            send(bytes.mid(pos, n), reply_delay_ms + int(i) * 2);
        break;
    }
    case Kind::Merged:
        // Nothing is sent now; the next send() puts these bytes in front of its chunk.
        held_ += bytes;
        break;
    case Kind::Late:
        send(bytes, f.late_ms);
        break;
    }
}

void SimBoard::expect(int count, std::function<void(SimBoard&, const QByteArray&)> then)
{
    // A negative count is treated as 0.
    expected_ = std::max(0, count);
    on_data_ = std::move(then);
}

void SimBoard::restart()
{
    // A board that restarts before its announcement went out starts over:
    // only the last announcement is sent.
    if (machine_) {
        // Cancelling the pending announcement events means only the announcement made below
        // reaches the host.
        for (VirtualClock::EventId id : announcing_)
            machine_->clock().cancel(id);
        // The line counts as free from now, so what the board sends next is not queued behind
        // cancelled messages.
        line_free_us_ = machine_->clock().now_us();
        handed_us_ = line_free_us_;
        if (progress_event_ != 0)
            machine_->clock().cancel(progress_event_);
    }
    progress_event_ = 0;
    announcing_.clear();
    ++resets;
    access_open = false;
    boot.leave();
    // The upgraded version takes effect only if the boot loader finished a whole image before this
    // restart. `complete` is then cleared for the next restart.
    if (boot.complete && !upgraded_version.isEmpty())
        version = upgraded_version;
    boot.complete = false;
    input_.clear();
    expected_ = 0;
    on_data_ = nullptr;
    watch_ = Watch::None;
    if (faults.forget_params_on_reset)
        chip_params.clear();
    // A silent board still resets its state, but announces nothing.
    if (faults.silent)
        return;
    const QByteArray id = board_id();
    auto announce = [this](const QByteArray& bytes, int delay) {
        send(bytes, delay);
        announcing_.insert(announcing_.end(), last_sent_.begin(), last_sent_.end());
    };
    // With default settings, the first byte leaves at 20 ms and the second byte at 22 ms.
    if (faults.split_announce) {
        announce(id.left(1), announce_delay_ms);
        announce(id.mid(1), announce_delay_ms + faults.split_announce_ms);
    } else {
        announce(id, announce_delay_ms);
        // The second announcement has the same delay; send() queues it behind the first.
        if (faults.double_announce)
            announce(id, announce_delay_ms);
    }
}

void SimBoard::power_off()
{
    // What was still on its way to the host never leaves the adapter.
    ++power_cycles_;
    // Cancels the same events as restart(), but without an announcement or a reset count. It also
    // clears the unclosed 03, so the interrupted command is not a breach.
    if (machine_) {
        for (VirtualClock::EventId id : announcing_)
            machine_->clock().cancel(id);
        if (progress_event_ != 0)
            machine_->clock().cancel(progress_event_);
        line_free_us_ = machine_->clock().now_us();
        handed_us_ = line_free_us_;
    }
    announcing_.clear();
    progress_event_ = 0;
    access_open = false;
    input_.clear();
    expected_ = 0;
    on_data_ = nullptr;
    watch_ = Watch::None;
    params_pending_close_ = false;
}

void SimBoard::host_message(const QByteArray& bytes)
{
    last_message = bytes;
    // last_message is kept even when the board is silent or the write is empty.
    if (faults.silent || bytes.isEmpty())
        return;
    // While the boot loader runs, the host's bytes go to it and are not read as commands.
    if (boot.active) {
        boot.host_bytes(*this, bytes);
        return;
    }
    input_ += bytes;
    take_input();
}

// The host's bytes as the firmware reads them: data that a command waits for
// first, else a command byte and its parameters, each taken once complete.
void SimBoard::take_input()
{
    while (!input_.isEmpty()) {
        // A pending expect() comes first and waits until `expected_` bytes have arrived. The
        // callback is moved out and cleared before it is called, so it can call expect() again for
        // the next block.
        if (on_data_) {
            if (input_.size() < expected_)
                return;
            const QByteArray data = input_.left(expected_);
            input_.remove(0, expected_);
            auto then = std::move(on_data_);
            on_data_ = nullptr;
            expected_ = 0;
            then(*this, data);
            continue;
        }
        const auto code = static_cast<uint8_t>(input_[0]);
        const Command* c = command_of(code);
        // An unknown code counts as a one-byte message.
        const int length = 1 + (c ? c->params : 0);
        // An incomplete command waits for the host's next write, so the host may split a message
        // however it likes.
        if (input_.size() < length)
            return;
        const QByteArray message = input_.left(length);
        input_.remove(0, length);
        // Recorded before it runs, unknown commands included.
        commands_seen << hex_of(message);
        if (c)
            run_command(*c, message);
        else
            violation(QStringLiteral("unknown command ") + hex_of(message.left(1)));
        // A command that started the boot loader hands it every byte left in the buffer.
        if (boot.active) {
            // After 55 the boot loader reads the host's bytes.
            const QByteArray rest = std::exchange(input_, QByteArray());
            if (!rest.isEmpty())
                boot.host_bytes(*this, rest);
            return;
        }
    }
}

void SimBoard::run_command(const Command& c, const QByteArray& message)
{
    // A memory command outside an open 04 is recorded as a breach, but it still runs.
    if (c.memory && !access_open)
        violation(hex_of(message.left(1)) + QStringLiteral(" outside an open 04"));
    if (c.code == 0x03)
        params_pending_close_ = true;
    else if (c.code == 0x01)
        params_pending_close_ = false;
    // A test's handler replaces the group method, and it gets the same whole message.
    auto own = commands.find(c.code);
    if (own != commands.end()) {
        own->second(*this, message);
        return;
    }
    (this->*c.run)(message);
}
