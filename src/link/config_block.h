#pragma once
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The chip's ID bytes and configuration words, as the configuration write
// sends them and the block read reports them.
struct ConfigWords {
    static constexpr int id_count = 8;   // ID bytes; the 12- and 14-bit cores use the first four
    static constexpr int word_count = 7; // configuration words

    std::array<uint8_t, id_count> id{};
    std::array<uint16_t, word_count> words{};

    // ID byte n (1..8) and configuration word k (1..7).
    uint8_t id_byte(int n) const { return id[size_t(n - 1)]; }
    uint16_t word(int k) const { return words[size_t(k - 1)]; }

    bool operator==(const ConfigWords&) const = default;
};

// The chip's ID and configuration block as the board reports it (27 bytes):
// its answer byte, the device ID, eight ID bytes, seven configuration words,
// the calibration byte and a spare byte. Its layout is known here only: read
// and written in this file, the rest of the program takes its values.
struct ConfigBlock : ConfigWords {
    // Digits of the whole reply.
    static constexpr int digits = 54;

    QString text; // the whole block as it came
    // The device ID's two bytes in the order they come (low byte first),
    // read as one number: the order of the catalogue's ChipID.
    uint16_t device_id = 0;
    uint8_t calibration = 0;
    uint8_t spare = 0;
};

// The block in a reply to the block request: its first `ConfigBlock::digits`
// digits, which must open with the block's answer byte. Digits behind them are
// no part of it. Nothing for a shorter reply or another answer byte.
std::optional<ConfigBlock> parse_config_block(const QString& reply);

// The 22 bytes that follow the configuration write's command: the eight ID
// bytes, then the seven words, each low byte first; the block read reports
// them in the same layout.
QString config_write_block(const ConfigWords& values);
// The 16-bit core's second pass: the same words behind eight zero ID bytes.
QString config_second_pass_block(const ConfigWords& values);
