// The board's socket watch: 12 waits for a chip to be put in, 13 for it to be
// taken out. Each is accepted with 41; the detection follows as 59.
#include "support/sim_board.h"

void SimBoard::socket_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    reply(code, QByteArray(1, char(0x41)));
    const bool seen = code == 0x12 ? socket.has_value() : !socket.has_value();
    if (seen)
        reply(code, QByteArray(1, char(0x59)));
    else
        watch_ = code == 0x12 ? Watch::Insert : Watch::Remove;
}

void SimBoard::insert_chip(SimChip chip)
{
    socket = std::move(chip);
    if (!chip_params.isEmpty())
        socket->take_sizes(rom_size(), eeprom_size());
    if (watch_ == Watch::Insert) {
        watch_ = Watch::None;
        reply(0x12, QByteArray(1, char(0x59)));
    }
}

void SimBoard::remove_chip()
{
    socket.reset();
    if (watch_ == Watch::Remove) {
        watch_ = Watch::None;
        reply(0x13, QByteArray(1, char(0x59)));
    }
}
