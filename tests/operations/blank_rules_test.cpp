/*
 * Tests the blank rules over a chip's catalogue parameters. These cover whether the seven
 * configuration words read from a chip count as erased, compared under each word's blank mask with
 * its erased value. They also cover the text of the blank report and the not-blank question in
 * both editions. chip_with builds the per-word fuse tables, and block_words the words read back.
 * The report tests set OperationsState flags and the calibration word directly.
 */
#include "catalogue/chip_param.h"
#include "link/config_block.h"
#include "operations/blank_rules.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "state/edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Every text test runs in both editions, so both are named here.
const Edition& chinese_edition();
const Edition& english_edition();

namespace {

// The seven configuration words of an ID and configuration block. Words not
// given read 0000.
ConfigWords block_words(const std::vector<uint16_t>& words)
{
    // At most seven words may be given, as std::copy into the fixed array checks no bound.
    ConfigWords block;
    std::copy(words.begin(), words.end(), block.words.begin());
    return block;
}

// Fuse tables are indexed 1 to 7. Only the first blank.size() words are enabled. Example:
// chip_with({0x3FFF}) enables word 1 alone, and words 2 to 7 get 0x3FFF as blank and erased.
Tchip_param chip_with(std::vector<int32_t> blank, std::vector<int32_t> erased = {}, bool band_gap = false)
{
    Tchip_param chip;
    chip.band_gap = band_gap;
    for (int n = 1; n <= 7; ++n) {
        const bool own = size_t(n) <= blank.size();
        chip.fuse_enabled[size_t(n)] = own;
        chip.fuse_blank[size_t(n)] = own ? blank[size_t(n - 1)] : 0x3FFF;
        // Where no erased value is given, a word's erased value is its blank value.
        chip.fuse_erased[size_t(n)] = own && size_t(n) <= erased.size() ? erased[size_t(n - 1)] : chip.fuse_blank[size_t(n)];
    }
    return chip;
}

TEST(ConfigBlank, TestsEachOwnWordUnderItsMaskAgainstItsErasedValue)
{
    const Tchip_param core14 = chip_with({0x3FFF});
    const Tchip_param two_words = chip_with({0x3FFF, 0x3FFF});
    const Tchip_param bandgap = chip_with({0x3FFF}, {}, true);
    const Tchip_param unreadable = chip_with({-1});
    // The 18F4550 as the catalogue gives it: FUSEblank and FUSEerased.
    const Tchip_param pic18f4550 = chip_with({0xCF3F, 0x1F3F, 0x8700, 0x00E5, 0xC00F, 0xE00F, 0x400F},
                                             {0x0500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F});
    const std::vector<uint16_t> pic18_erased{0x0500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F};
    // Returns the 18F4550's erased words with one word, numbered from 1, replaced.
    auto pic18_with = [&](int word, uint16_t value) {
        std::vector<uint16_t> w = pic18_erased;
        w[size_t(word - 1)] = value;
        return w;
    };

    const struct {
        const char* what;
        const Tchip_param& chip;
        std::vector<uint16_t> words;
        bool blank;
    } cases[] = {
        {"14-bit erased", core14, {0x3FFF}, true},
        {"14-bit, a programmed bit", core14, {0x3FFE}, false},
        {"14-bit, bits outside the mask do not count", core14, {0xFFFF}, true},
        {"14-bit, words it does not have do not count", core14, {0x3FFF, 0x0000, 0x1234}, true},
        {"second word counts for a chip with two", two_words, {0x3FFF, 0x3FF0}, false},
        {"two words erased", two_words, {0x3FFF, 0x3FFF}, true},
        {"14-bit without bandgap, bit 13 clear", core14, {0x1FFF}, false},
        {"bandgap chip, factory bits 10 restored", bandgap, {0x2FFF}, true},
        {"bandgap chip, factory bits 00 restored", bandgap, {0x0FFF}, true},
        {"bandgap chip, a programmed bit below", bandgap, {0x2FFE}, false},
        {"a word whose group is not hex is not tested", unreadable, {0x0000}, true},
        {"18F4550 erased", pic18f4550, pic18_erased, true},
        {"18F4550, unimplemented bits read otherwise", pic18f4550, {0x3500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F}, true},
        {"18F4550 read all ones is not erased", pic18f4550, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false},
        {"18F4550, word 1 programmed", pic18f4550, pic18_with(1, 0x0400), false},
        {"18F4550, word 4 programmed", pic18f4550, pic18_with(4, 0x0081), false},
        {"18F4550, word 7 programmed", pic18f4550, pic18_with(7, 0x0000), false},
    };
    // Worked example, "unimplemented bits" case: 0x3500 & 0xCF3F = 0x0500, the same as 0x0500 &
    // 0xCF3F, so word 1 counts as erased. All ones gives 0xCF3F, which differs from 0x0500, so not
    // erased. On a bandgap chip 0x2FFF and 0x0FFF pass because bits 12 and 13 are left out;
    // without bandgap, 0x1FFF fails.
    for (const auto& c : cases)
        EXPECT_EQ(config_words_blank(c.chip, block_words(c.words)), c.blank) << c.what;
}

TEST(BlankReport, OneLinePerAreaInBothEditions)
{
    OperationsState state;
    state.id_blank = true;
    state.config_blank = false;
    state.rom_blank = true;
    state.eeprom_blank = false;
    Tchip_param chip;
    // Each line is three spaces, area=state, two spaces. Lines are joined by \r\n with none after
    // the last.
    EXPECT_EQ(blank_report(chinese_edition(), state, chip),
              QStringLiteral("   ID=空  \r\n   config=不空  \r\n   ROM=空  \r\n   EEPROM=不空  "));
    EXPECT_EQ(blank_report(english_edition(), state, chip),
              QStringLiteral("   ID=Erased  \r\n   config=Not Erased  \r\n   ROM=Erased  \r\n   EEPROM=Not Erased  "));
    // A default state reads not erased for ID and ROM, as its flags start false.
    state = {};
    state.config_blank = state.eeprom_blank = true;
    EXPECT_EQ(blank_report(english_edition(), state, chip),
              QStringLiteral("   ID=Not Erased  \r\n   config=Erased  \r\n   ROM=Not Erased  \r\n   EEPROM=Erased  "));
}

// The ROM line has three forms. "including" appears only when the calibration word equals the
// chip's blank word. "except" appears when there is no word or the word differs. A ROM that is not
// blank always gives the plain line.
TEST(BlankReport, ACalibrationChipsProgramLineSaysWhetherTheCalibrationLocationCounts)
{
    const struct {
        bool cal_word;
        std::optional<uint16_t> osccal;
        const char* blank_word;
        bool rom_blank;
        const char* zh;
        const char* en;
    } cases[] = {
        {false, std::nullopt, "3FFF", true, "   ROM=空  ", "   ROM=Erased  "},
        {true, 0x3FFF, "3FFF", true, "   ROM=空(包括ROM区的时钟校正值)  ", "   ROM=Erased(including calibration ROM)  "},
        {true, 0x3480, "3FFF", true, "   ROM=空(ROM区的时钟校正值除外)  ", "   ROM=Erased(except calibration ROM)  "},
        // Before any calibration read there is no word to be the blank one.
        {true, std::nullopt, "3FFF", true, "   ROM=空(ROM区的时钟校正值除外)  ", "   ROM=Erased(except calibration ROM)  "},
        // An exact comparison with the catalogue's text: a blank word in
        // lower case is another word.
        {true, 0x3FFF, "3fff", true, "   ROM=空(ROM区的时钟校正值除外)  ", "   ROM=Erased(except calibration ROM)  "},
        {true, 0x3FFF, "3FFF", false, "   ROM=不空  ", "   ROM=Not Erased  "},
    };
    for (const auto& c : cases) {
        OperationsState state;
        state.osccal_word = c.osccal;
        state.rom_blank = c.rom_blank;
        Tchip_param chip;
        chip.cal_word = c.cal_word;
        chip.rom_blank_word = QString::fromLatin1(c.blank_word);
        // Index 2 is the third line, the ROM line.
        EXPECT_EQ(blank_report(chinese_edition(), state, chip).split(QStringLiteral("\r\n"))[2], QString::fromUtf8(c.zh));
        EXPECT_EQ(blank_report(english_edition(), state, chip).split(QStringLiteral("\r\n"))[2], QString::fromUtf8(c.en));
    }
}

TEST(NotBlankQuestion, CarriesTheReportLinesWithAPlainRomLine)
{
    OperationsState state;
    state.id_blank = true;
    state.config_blank = true;
    state.rom_blank = false;
    state.eeprom_blank = true;
    // The question is the four report lines plus one more line after \r\n, and it takes no chip.
    EXPECT_EQ(not_blank_question(chinese_edition(), state),
              QStringLiteral("   ID=空  \r\n   config=空  \r\n   ROM=不空  \r\n   EEPROM=空  \r\n器件不空,是否要继续编程"));
    // No calibration variant, whatever the calibration word.
    state.rom_blank = true;
    state.id_blank = false;
    state.osccal_word = 0x3480;
    EXPECT_EQ(not_blank_question(english_edition(), state),
              QStringLiteral("   ID=Not Erased  \r\n   config=Erased  \r\n   ROM=Erased  \r\n   EEPROM=Erased  \r\n"
                             "Continue to program this chip?"));
}

} // namespace
