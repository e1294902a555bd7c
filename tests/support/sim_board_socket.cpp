// The board's socket watch: 12 waits for a chip to be put in, 13 for it to be
// taken out. Each is accepted with 41; the detection follows as 59, which the
// host acknowledges with 50 (answered by the set-up commands).
#include "support/sim_board.h"

void SimBoard::socket_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    reply(code, QByteArray(1, char(0x41)));
    watch_ = code == 0x12 ? Watch::Insert : Watch::Remove;
    if (faults.socket_blind)
        return;
    const bool seen = code == 0x12 ? socket.has_value() : !socket.has_value();
    if (seen) {
        watch_ = Watch::None;
        // The board senses the pins for a while before it reports.
        const auto saved = reply_delay_ms;
        reply_delay_ms = socket_detect_ms;
        reply(code, QByteArray(1, char(0x59)));
        reply_delay_ms = saved;
    }
}

void SimBoard::insert_chip(SimChip chip)
{
    socket = std::move(chip);
    if (!chip_params.isEmpty())
        socket->take_sizes(rom_size(), eeprom_size());
    if (watch_ == Watch::Insert && !faults.socket_blind) {
        watch_ = Watch::None;
        reply(0x12, QByteArray(1, char(0x59)));
    }
}

void SimBoard::remove_chip()
{
    socket.reset();
    if (watch_ == Watch::Remove && !faults.socket_blind) {
        watch_ = Watch::None;
        reply(0x13, QByteArray(1, char(0x59)));
    }
}

void SimBoard::insert_chip_at(int64_t at_ms, SimChip chip)
{
    machine_->clock().schedule_us(at_ms * 1000, [this, chip = std::move(chip)] { insert_chip(chip); });
}

void SimBoard::remove_chip_at(int64_t at_ms)
{
    machine_->clock().schedule_us(at_ms * 1000, [this] { remove_chip(); });
}
