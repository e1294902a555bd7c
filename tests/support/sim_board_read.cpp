// The board's memory reads: 0B (program memory) and 0C (data EEPROM), as many
// units as the parameter block gives, in one reply spread over its wire time,
// or paced as read_pacing says.
#include "support/sim_board.h"

void SimBoard::read_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    QByteArray out;
    if (code == 0x0B) {
        const bool bytes = socket && socket->core == SimCore::Bytes;
        const int n = rom_size();
        out.reserve(bytes ? n : 2 * n);
        for (int i = 0; i < n; ++i) {
            const uint16_t w = socket && i < int(socket->rom.size()) ? socket->rom[size_t(i)] : 0;
            if (!bytes)
                out.append(char(w >> 8));
            out.append(char(w & 0xFF));
        }
    } else {
        const int n = eeprom_size();
        for (int i = 0; i < n; ++i)
            out.append(char(socket && i < int(socket->eeprom.size()) ? socket->eeprom[size_t(i)] : 0));
    }
    const ReadPacing& p = read_pacing;
    if (p.stop_after >= 0)
        out.truncate(p.stop_after);
    if (p.chunk_bytes <= 0 && p.gap_ms <= 0) {
        reply(code, out);
        return;
    }
    const int piece = p.chunk_bytes > 0 ? p.chunk_bytes : int(out.size());
    for (qsizetype pos = 0, i = 0; pos < out.size(); pos += piece, ++i)
        send(out.mid(pos, piece), reply_delay_ms + int(i) * p.gap_ms);
}
