#pragma once
#include <QByteArray>

#include <cstdint>
#include <vector>

class SimBoard;

// The board's boot loader: it takes over on 55 and leaves on the next restart.
// It takes "07 20 00" and then asks (59) for 32-byte blocks of firmware until
// its area is full (50), and sends the area back on 0B. Bytes that follow the
// header, or a block cut over several writes, are data all the same.
class SimBootLoader {
public:
    static constexpr int area_words = 6144;
    static constexpr int block_bytes = 32;

    // The firmware area, words high byte first as the host sends them.
    std::vector<uint16_t> area = std::vector<uint16_t>(area_words, 0x3FFF);
    bool active = false;
    // A whole image has come since the last restart.
    bool complete = false;

    struct Faults {
        int silent_after_block = -1; // no reply after this block (0: the first)
        bool never_done = false;     // asks for blocks on and on, never 50
        int corrupt_word = -1;       // this word is stored with its low bit flipped
    } faults;

    void enter() { active = true; }
    void leave();
    void host_bytes(SimBoard& board, const QByteArray& bytes);

private:
    void take_block(SimBoard& board, const QByteArray& block);

    bool receiving_ = false;
    int blocks_ = 0;
    QByteArray pending_;
};
