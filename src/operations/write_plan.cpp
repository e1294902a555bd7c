/*
 * Works out from the image what the writes send. rom_image and eeprom_image make the memory texts
 * exactly the chip's size and upper case. put_cal_word may then change the last program location
 * of that text in place. rom_write_count and eeprom_write_count trim trailing blank locations to
 * get the counts the streams announce, and rom_block and eeprom_block cut whole blocks from the
 * same texts. config_words and narrowed_word1 give the values the configuration write sends and
 * compares.
 */
#include "operations/write_plan.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"

#include <algorithm>

namespace write_plan {

namespace {

// The largest count the 07 command's two bytes carry for the board.
constexpr int64_t max_rom_count = 0xFFFD;

// `text` made `units` units long: cut, or filled with `fill`.
QString to_units(QString text, int64_t units, int width, const QString& fill)
{
    // A negative count gives an empty text. For example, 1024 units of width 4 want 4096 digits.
    const qsizetype want = qsizetype(std::max<int64_t>(units, 0)) * width;
    if (text.size() > want)
        text.truncate(want);
    text.reserve(want);
    while (text.size() < want)
        text += fill;
    // left(want) cuts the overshoot when the fill does not end exactly at want. toUpper makes
    // lower-case digits from a HEX file upper case.
    return text.left(want).toUpper();
}

QString block_of(const QString& text, qsizetype pos, int digits, const QString& fill)
{
    // A pos at or past the end gives a block that is all fill.
    QString block = pos < text.size() ? text.mid(pos, digits) : QString();
    while (block.size() < digits)
        block += fill;
    return block.left(digits);
}

} // namespace

// A chip_bit with no known core format is treated as the 14-bit core.
int rom_unit_digits(const Tchip_param& chip) { return core_format_or(chip.chip_bit, CoreFormat::Core14).cell_digits; }

QString rom_image(const BufferImage& image, const Tchip_param& chip)
{
    return to_units(image.buffer_rom(), chip.rom_size, rom_unit_digits(chip), chip.rom_blank_word.toUpper());
}

QString eeprom_image(const BufferImage& image, const Tchip_param& chip)
{
    return to_units(image.buffer_eeprom(), chip.eeprom_size, 2, QStringLiteral("FF"));
}

void put_cal_word(QString& rom_image, uint16_t word, const Tchip_param& chip)
{
    const int w = rom_unit_digits(chip);
    // Offset of the last location: rom_size 1024 with w 4 gives 4092. A rom_size of 0 makes this
    // negative, and a text too short fails the bound, so either way the text is left unchanged.
    const qsizetype at = qsizetype(chip.rom_size - 1) * w;
    if (at >= 0 && at + w <= rom_image.size())
        rom_image.replace(at, w, int_to_hex(word, w));
}

int64_t rom_write_count(const QString& rom_image, const Tchip_param& chip)
{
    int64_t last = chip.rom_size - 1;
    if (!core_format_or(chip.chip_bit, CoreFormat::Core14).serial_memory) {
        const int w = rom_unit_digits(chip);
        // Steps back one word at a time from the text's end; each blank word lowers last by one.
        for (qsizetype at = rom_image.size() - w; at >= 0 && last >= 0; at -= w) {
            if (!same_hex(QStringView(rom_image).mid(at, w), chip.rom_blank_word))
                break;
            --last;
        }
        // Only location 0, or nothing: the board still gets a first block.
        if (last <= 0)
            last = 32;
    }
    // Only a serial memory of one location or none reaches this with last at 0 or below.
    if (last <= 0)
        return 0;
    // Rounds up past the last used location: last 40 gives 64, and last 64 gives 96. The result is
    // then capped by rom_size and 0xFFFD.
    return std::min({(last / 32) * 32 + 32, chip.rom_size, max_rom_count});
}

int64_t eeprom_write_count(const QString& eeprom_image, int64_t eeprom_size)
{
    int64_t last = eeprom_size - 1;
    // The scan starts at the last whole byte inside both the text and the chip's size.
    for (qsizetype at = std::min<qsizetype>(eeprom_image.size(), qsizetype(eeprom_size) * 2) - 2; at >= 0 && last >= 0;
         at -= 2) {
        if (!same_hex(QStringView(eeprom_image).mid(at, 2), u"FF"))
            break;
        --last;
    }
    if (last < 0)
        return 0;
    // last 4 gives 6, while last 5 gives 7, which is rounded to 8. If the last byte is not FF, the
    // count is the full size, which the min below keeps in bounds after rounding.
    int64_t count = last < eeprom_size - 1 ? last + 2 : eeprom_size;
    count += count % 2;
    return std::min(count, eeprom_size);
}

QString rom_block(const QString& rom_image, qsizetype pos, const Tchip_param& chip)
{
    // Past the text's end the block is filled with the chip's blank word in upper case.
    return block_of(rom_image, pos, rom_block_digits, chip.rom_blank_word.toUpper());
}

QString eeprom_block(const QString& eeprom_image, qsizetype pos)
{
    return block_of(eeprom_image, pos, eeprom_block_digits, QStringLiteral("FF"));
}

ConfigWords config_words(const BufferImage& image)
{
    ConfigWords values;
    // The ID bytes past the core's count stay FF.
    values.id.fill(0xFF);
    for (int n = 1; n <= compared_id_bytes(image.chip()); ++n)
        values.id[size_t(n - 1)] = image.id_byte(n);
    // Every one of ConfigWords::word_count words is copied, whatever config_word_count says.
    for (int k = 1; k <= ConfigWords::word_count; ++k)
        values.words[size_t(k - 1)] = image.config_word(k);
    return values;
}

int compared_id_bytes(const Tchip_param& chip) { return core_format_or(chip.chip_bit, CoreFormat::Core14).id_bytes; }

uint16_t narrowed_word1(uint16_t word, const Tchip_param& chip)
{
    // Keeps only the bits of fuse_blank[1], then sets fuse_or's bits. For example, 0x1234 with
    // mask 0x0FFF gives 0x0234, and with fuse_or 0x3000 the result is 0x3234.
    return uint16_t((word & chip.fuse_blank[1]) | chip.fuse_or);
}

} // namespace write_plan
