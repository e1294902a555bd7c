/*
 * Parses the host's bytes for the boot loader. host_bytes buffers them and then does one of three
 * things: it starts a write on the header, answers a read-back request, or drops bytes it does not
 * know. While a write is receiving, it cuts 32-byte blocks for take_block, which stores and
 * acknowledges each one. leave clears the parse state but keeps area and complete.
 */
#include "support/sim_boot_loader.h"

#include "support/sim_board.h"

namespace {

const QByteArray kWriteHeader = QByteArray::fromHex("072000");

} // namespace

void SimBootLoader::leave()
{
    active = false;
    receiving_ = false;
    blocks_ = 0;
    pending_.clear();
}

void SimBootLoader::host_bytes(SimBoard& board, const QByteArray& bytes)
{
    pending_ += bytes;
    while (!pending_.isEmpty()) {
        if (receiving_) {
            // A block split across several writes waits here until all 32 bytes have arrived.
            if (pending_.size() < block_bytes)
                return;
            const QByteArray block = pending_.left(block_bytes);
            pending_.remove(0, block_bytes);
            take_block(board, block);
            continue;
        }
        if (pending_.startsWith(kWriteHeader)) {
            pending_.remove(0, kWriteHeader.size());
            receiving_ = true;
            blocks_ = 0;
            complete = false;
            board.send(QByteArray(1, char(0x59)));
        } else if (kWriteHeader.startsWith(pending_)) {
            return; // the rest of the header is still on its way
        } else if (static_cast<uint8_t>(pending_[0]) == 0x0B) {
            pending_.remove(0, 1);
            QByteArray out;
            out.reserve(area_words * 2);
            for (uint16_t w : area) {
                out.append(char(w >> 8));
                out.append(char(w & 0xFF));
            }
            // As the port reads it: 2048 bytes at most a chunk.
            for (qsizetype pos = 0, i = 0; pos < out.size(); pos += 2048, ++i)
                board.send(out.mid(pos, 2048), board.reply_delay_ms + int(i));
        } else {
            pending_.remove(0, 1); // the boot loader ignores what it does not know
        }
    }
}

void SimBootLoader::take_block(SimBoard& board, const QByteArray& block)
{
    // Block n starts at word n*16, so block 3 fills words 48 to 63.
    const int first = blocks_ * (block_bytes / 2);
    for (int i = 0; i < block_bytes / 2 && first + i < area_words; ++i) {
        uint16_t w = uint16_t((uint8_t(block[2 * i]) << 8) | uint8_t(block[2 * i + 1]));
        if (first + i == faults.corrupt_word)
            w ^= 1;
        area[size_t(first + i)] = w;
    }
    // taken is the index before counting, so silent_after_block 0 matches the first block. That
    // block is still stored; only the reply is withheld.
    const int taken = blocks_++;
    if (taken == faults.silent_after_block)
        return;
    // The last block, index 383, starts at word 6128 and reaches 6144, which ends the write.
    if (first + block_bytes / 2 >= area_words && !faults.never_done) {
        receiving_ = false;
        complete = true;
        board.send(QByteArray(1, char(0x50)));
        return;
    }
    board.send(QByteArray(1, char(0x59)));
}
