// The board's writes: the streams 07 (program memory, 32-byte blocks) and 08
// (data EEPROM, 2-byte blocks), each block asked for with 59 and the end told
// with 50, and the configuration writes 09 30 30 and 11 00 00, each followed
// by the 22-byte block of ID bytes and configuration words.
#include "support/sim_board.h"

namespace {

// A program memory block is 32 bytes and an EEPROM block 2; the configuration block is 8 ID bytes
// followed by 7 words, 22 bytes in all.
constexpr int rom_block_bytes = 32;
constexpr int eeprom_block_bytes = 2;
constexpr int fuse_block_bytes = 22;

QByteArray one(int byte) { return QByteArray(1, char(byte)); }

// Builds the write error reply: 4E, the address high byte then low byte, then 3F 3F. Address 18
// gives 4E 00 12 3F 3F.
QByteArray error_at(int address)
{
    QByteArray error = one(0x4E);
    error.append(char(address >> 8));
    error.append(char(address & 0xFF));
    error.append(char(0x3F));
    error.append(char(0x3F));
    return error;
}

} // namespace

void SimBoard::write_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    // Bytes 1 and 2 give the unit count big-endian, so 07 00 40 asks for 64 units.
    const int count = (uint8_t(message[1]) << 8) | uint8_t(message[2]);
    switch (code) {
    case 0x07:
    case 0x08:
        stream_address_ = 0;
        stream_end_ = count;
        stream_blocks_ = 0;
        // A zero count without writes.endless, or done_after of 0, ends the stream at once with
        // the done reply, and no block is expected.
        if ((count == 0 && !writes.endless) || writes.done_after == 0) {
            reply(code, done());
            break;
        }
        reply(code, one(0x59));
        if (code == 0x07)
            expect(rom_block_bytes, [](SimBoard& b, const QByteArray& block) { b.rom_block(block); });
        else
            expect(eeprom_block_bytes, [](SimBoard& b, const QByteArray& block) { b.eeprom_block(block); });
        break;
    case 0x09:
    case 0x11:
        // The second pass (11 00 00) carries zeros for the ID, which it leaves.
        expect(fuse_block_bytes, [code](SimBoard& b, const QByteArray& block) {
            if (b.socket) {
                if (code == 0x09)
                    for (int i = 0; i < 8; ++i)
                        b.socket->program_id(i, uint8_t(block[i]));
                // Configuration words come low byte first, unlike program words, which are
                // big-endian.
                for (int w = 0; w < 7; ++w)
                    b.socket->program_config(
                        w, uint16_t(uint8_t(block[8 + 2 * w]) | (uint8_t(block[9 + 2 * w]) << 8)));
            }
            b.reply(code, one(0x59));
        });
        break;
    default:
        break;
    }
}

void SimBoard::rom_block(const QByteArray& block)
{
    const bool bytes = socket && socket->core == SimCore::Bytes;
    const int unit = bytes ? 1 : 2;
    // A Bytes core takes one byte a unit, the others a big-endian word. Units past stream_end_ in
    // the last block are dropped, and an odd trailing byte is ignored.
    for (int pos = 0; pos + unit <= block.size() && stream_address_ < stream_end_; pos += unit, ++stream_address_) {
        const uint16_t value = bytes ? uint8_t(block[pos]) : uint16_t((uint8_t(block[pos]) << 8) | uint8_t(block[pos + 1]));
        // writes.error_at forces a failure at that unit; otherwise a refused program_word fails
        // it. Either way the stream stops, with no further block expected.
        const bool failed = stream_address_ == writes.error_at;
        if (failed || (socket && !socket->program_word(stream_address_, value))) {
            // The write error names the unit after the failing one.
            stream_reply(0x07, error_at(stream_address_ + 1));
            return;
        }
    }
    if (stream_done()) {
        stream_reply(0x07, done());
        return;
    }
    stream_reply(0x07, one(0x59));
    expect(rom_block_bytes, [](SimBoard& b, const QByteArray& next) { b.rom_block(next); });
}

void SimBoard::eeprom_block(const QByteArray& block)
{
    for (int pos = 0; pos < block.size() && stream_address_ < stream_end_; ++pos, ++stream_address_)
        if (socket)
            socket->program_eeprom(stream_address_, uint8_t(block[pos]));
    if (stream_done()) {
        stream_reply(0x08, done());
        return;
    }
    stream_reply(0x08, one(0x59));
    expect(eeprom_block_bytes, [](SimBoard& b, const QByteArray& next) { b.eeprom_block(next); });
}

bool SimBoard::stream_done()
{
    // Counts each finished block, so done_after ends the stream after that many blocks whatever
    // the address; endless keeps it open past stream_end_.
    ++stream_blocks_;
    if (writes.done_after >= 0 && stream_blocks_ >= writes.done_after)
        return true;
    return stream_address_ >= stream_end_ && !writes.endless;
}

QByteArray SimBoard::done() const
{
    QByteArray reply = one(0x50);
    if (writes.done_3f3f)
        reply.append("\x3F\x3F", 2);
    return reply;
}

void SimBoard::stream_reply(uint8_t code, const QByteArray& bytes)
{
    // The block is programmed before the board answers.
    const int usual = reply_delay_ms;
    // writes.block_ms is added for this one reply only, and the usual delay is put back after it.
    reply_delay_ms += writes.block_ms;
    reply(code, bytes);
    reply_delay_ms = usual;
}
