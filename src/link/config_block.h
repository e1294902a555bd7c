#pragma once
#include <QString>

#include <optional>

// The chip's ID and configuration block as the board reports it (27 bytes):
// its answer byte, the device ID, eight ID bytes, seven configuration words,
// the calibration byte and a spare byte. Read in one place, here; the rest of
// the program reads its fields.
struct ConfigBlock {
    // Digits of the whole reply.
    static constexpr int digits = 54;

    QString text;        // the whole block as it came
    QString device_id;   // four digits as the board sends them
    QString id_bytes;    // 16 digits, ID byte 1 first
    QString words;       // 28 digits, words 1 to 7, each low byte first
    QString calibration; // two digits
    QString spare;       // two digits

    // Configuration word k (1..7), high byte first as the labels show it.
    QString word(int k) const;
    // The ID bytes and the words as the configuration write sends them.
    QString id_and_words() const { return id_bytes + words; }
};

// The block in a reply to the block request: its first `ConfigBlock::digits`
// digits, which must open with the block's answer byte. Digits behind them are
// no part of it. Nothing for a shorter reply or another answer byte.
std::optional<ConfigBlock> parse_config_block(const QString& reply);
