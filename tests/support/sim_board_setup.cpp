// The board's link and set-up commands: 01 (restart), 03 (parameter block),
// 04 and 05 (chip access), 0D (ID and configuration), 15 (version), 50 (handshake),
// 55 (the boot loader takes over).
#include "support/sim_board.h"

// Dispatches by the first byte of the message; a code it does not know gets no reply at all.
void SimBoard::setup_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    switch (code) {
    case 0x01:
        restart();
        break;
    case 0x03:
        // The whole message, code byte included, is kept as the parameter block, and rom_size and
        // eeprom_size read from it, so a chip already in the socket is resized at once.
        chip_params = message;
        if (socket)
            socket->take_sizes(rom_size(), eeprom_size());
        reply(code, QByteArray(1, char(0x49)));
        break;
    case 0x04:
        access_open = true;
        reply(code, QByteArray(1, char(0x56)));
        break;
    case 0x05:
        access_open = false;
        reply(code, QByteArray(1, char(0x76)));
        break;
    case 0x0D:
        reply(code, socket ? socket->fuse_readback() : QByteArray(1, char(0x43)) + QByteArray(26, char(0x00)));
        break;
    case 0x15: {
        // With no version_chunk the version goes out as one piece; otherwise it goes in pieces of
        // that size, each version_gap_ms after the one before.
        const int step = version_chunk > 0 ? version_chunk : int(version.size());
        for (int i = 0, n = 0; i < version.size(); i += step, ++n)
            send(version.mid(i, step), reply_delay_ms + n * version_gap_ms);
        break;
    }
    case 0x55:
        boot.enter();
        reply(code, QByteArray(1, char(0x55)));
        break;
    case 0x50:
        // With this fault the board stays silent, so the host's handshake gets no answer.
        if (!faults.no_handshake)
            send(QByteArray(1, char(0x50)));
        break;
    default:
        break;
    }
}
