/*
 * Reads the board's 54-digit ID and configuration block and builds the 44-digit block that the
 * configuration write sends. parse_config_block checks every byte of the reply's first 54 digits
 * as hex, then takes each field from its fixed digit offset. config_write_block writes the ID
 * bytes and words in the same layout, without the answer byte and device ID, and the second-pass
 * block is that text with a zero ID.
 */
#include "link/config_block.h"

#include "catalogue/hex_text.h"

namespace {

// The answer byte that opens the block.
const QLatin1StringView block_answer("43");

// Digit positions in the reply.
constexpr qsizetype device_id_at = 2;
constexpr qsizetype id_at = 6;
constexpr qsizetype words_at = id_at + 2 * ConfigWords::id_count;
// The offsets work out as follows: the ID bytes start at 6, the words at 6 + 16 = 22, calibration
// at 22 + 28 = 50 and the spare byte at 52, so the block ends at 54.
constexpr qsizetype calibration_at = words_at + 4 * ConfigWords::word_count;
constexpr qsizetype spare_at = calibration_at + 2;

// The byte at digit `at`; -1 where the text holds no two hex digits there.
int byte_at(const QString& text, qsizetype at)
{
    const int high = hex_digit_strict(text[at]);
    const int low = hex_digit_strict(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::optional<ConfigBlock> parse_config_block(const QString& reply)
{
    if (reply.size() < ConfigBlock::digits || !reply.startsWith(block_answer))
        return std::nullopt;
    ConfigBlock block;
    block.text = reply.left(ConfigBlock::digits);
    std::array<int, ConfigBlock::digits / 2> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = byte_at(block.text, qsizetype(2 * i));
        // One bad digit anywhere, including in the answer byte, refuses the whole block before any
        // field is taken.
        if (bytes[i] < 0)
            return std::nullopt;
    }
    auto byte = [&bytes](qsizetype digit) { return bytes[size_t(digit / 2)]; };
    block.device_id = uint16_t(byte(device_id_at) << 8 | byte(device_id_at + 2));
    for (int n = 0; n < ConfigWords::id_count; ++n)
        block.id[size_t(n)] = uint8_t(byte(id_at + 2 * n));
    for (int k = 0; k < ConfigWords::word_count; ++k) {
        const qsizetype at = words_at + 4 * k;
        // The digits "3412" at a word's place give 0x1234.
        block.words[size_t(k)] = uint16_t(byte(at + 2) << 8 | byte(at)); // low byte first
    }
    block.calibration = uint8_t(byte(calibration_at));
    block.spare = uint8_t(byte(spare_at));
    return block;
}

QString config_write_block(const ConfigWords& values)
{
    QString block;
    block.reserve(2 * ConfigWords::id_count + 4 * ConfigWords::word_count);
    for (const uint8_t b : values.id)
        block += int_to_hex(b, 2);
    for (const uint16_t w : values.words)
        block += int_to_hex(w & 0xFF, 2) + int_to_hex(w >> 8, 2); // low byte first
    return block;
}

QString config_second_pass_block(const ConfigWords& values)
{
    ConfigWords second = values;
    second.id.fill(0);
    return config_write_block(second);
}
