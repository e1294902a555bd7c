/*
 * Tests three helpers that turn a chip's catalogue record into hex text for the board. power_code
 * picks a power-sequence code from the connection mode and from whether VPP comes first.
 * chip_info_block writes the sizes and catalogue bytes as one hex string. invalid_block_key names
 * the first record field that cannot make a sound block. Each test walks a case table through one
 * helper.
 */
#include "catalogue/chip_param.h"
#include "link/chip_block.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(PowerCode, Table)
{
    // Each row gives the codes expected for an ICSP or non-ICSP connection with a given
    // PowerSequence, once with VPP first off and once with it on.
    struct Case {
        bool icsp;
        const char* p;
        const char* off; // VPP first off
        const char* on;  // VPP first on
    } cases[] = {
        {true, "02", "01", "03"},  {true, "04", "03", "03"},  {true, "01", "01", "03"},
        {true, "07", "07", "03"},  {false, "01", "01", "03"}, {false, "02", "02", "04"},
        {false, "04", "04", "04"}, {false, "0a", "0a", "0a"},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromLatin1(c.p);
        // Streaming icsp and the input code names the failing row, since the loop itself has no
        // label.
        EXPECT_EQ(power_code(p, c.icsp, false), QString::fromLatin1(c.off)) << c.icsp << c.p;
        EXPECT_EQ(power_code(p, c.icsp, true), QString::fromLatin1(c.on)) << c.icsp << c.p;
    }
}

TEST(ChipInfoBlock, SizesHighByteFirstThenTheCatalogueBytes)
{
    Tchip_param chip; // defaults: 8192 words, 256 EEPROM bytes, PowerSequence 01
    // Each size is written as four hex digits, high byte first: 8192 becomes 2000 and 256 becomes
    // 0100.
    EXPECT_EQ(chip_info_block(chip, false, false), QStringLiteral("03" "2000" "0100" "09" "00" "01" "01" "05" "01" "01"));
    chip.rom_size = 0x7F8;
    chip.eeprom_size = 0;
    chip.power_sequence = QStringLiteral("02");
    // Here 0x7F8 words become 07F8 and no EEPROM becomes 0000. The bytes after the sizes stay the
    // same even though the PowerSequence and the second flag have changed.
    EXPECT_EQ(chip_info_block(chip, true, false), QStringLiteral("03" "07F8" "0000" "09" "00" "01" "01" "05" "01" "01"));
}

TEST(InvalidBlockKey, NamesTheFirstValueThatCannotMakeASoundBlock)
{
    using Edit = std::function<void(Tchip_param&)>;
    // The cases show the rules invalid_block_key keeps. Sizes must be whole records and fit the
    // window of their chip_bit: records are 8 units, or 16 for byte memory and for chip_bit 3
    // EEPROM. The default record's windows are 8192 words and 0x5F00 EEPROM bytes. Byte fields
    // need exactly two hex digits of either case. ROMblank needs four digits for a word core and
    // two for byte memory. chip_bit 6 is refused, and ChipID is not checked.
    struct Case {
        const char* what;
        Edit edit;
        const char* key; // "" for a sound record
    } cases[] = {
        {"default record", [](Tchip_param&) {}, ""},
        {"lower-case hex digits", [](Tchip_param& c) { c.core_type = "0a"; c.rom_blank_word = "3fff"; }, ""},
        {"malformed ChipID is not refused", [](Tchip_param& c) { c.chip_id = "zz"; }, ""},
        {"no EEPROM", [](Tchip_param& c) { c.eeprom_size = 0; }, ""},
        {"negative ROM", [](Tchip_param& c) { c.rom_size = -8; }, "ROMsize"},
        {"ROM not whole records", [](Tchip_param& c) { c.rom_size = 8190; }, "ROMsize"},
        {"14-bit ROM over its window", [](Tchip_param& c) { c.rom_size = 8200; }, "ROMsize"},
        {"12-bit ROM at its window", [](Tchip_param& c) { c.chip_bit = 1; c.rom_size = 4088; }, ""},
        {"12-bit ROM reaching the configuration word", [](Tchip_param& c) { c.chip_bit = 1; c.rom_size = 4096; }, "ROMsize"},
        {"16-bit ROM at the block's limit", [](Tchip_param& c) { c.chip_bit = 3; c.rom_size = 65528; }, ""},
        {"16-bit ROM past four hex digits", [](Tchip_param& c) { c.chip_bit = 3; c.rom_size = 65536; }, "ROMsize"},
        {"byte memory in 16-byte records", [](Tchip_param& c) { c.chip_bit = 4; c.rom_size = 65520; c.rom_blank_word = "FF"; }, ""},
        {"byte memory not whole records", [](Tchip_param& c) { c.chip_bit = 4; c.rom_size = 65528; c.rom_blank_word = "FF"; }, "ROMsize"},
        {"word memory at its window", [](Tchip_param& c) { c.chip_bit = 5; c.rom_size = 32768; }, ""},
        {"word memory over its window", [](Tchip_param& c) { c.chip_bit = 5; c.rom_size = 32776; }, "ROMsize"},
        {"negative EEPROM", [](Tchip_param& c) { c.eeprom_size = -1; }, "EEPROMsize"},
        {"EEPROM not whole records", [](Tchip_param& c) { c.eeprom_size = 100; }, "EEPROMsize"},
        {"14-bit EEPROM at its window", [](Tchip_param& c) { c.eeprom_size = 0x5F00; }, ""},
        {"14-bit EEPROM over its window", [](Tchip_param& c) { c.eeprom_size = 0x5F08; }, "EEPROMsize"},
        {"16-bit EEPROM in 16-byte records", [](Tchip_param& c) { c.chip_bit = 3; c.eeprom_size = 1032; }, "EEPROMsize"},
        {"unknown core format", [](Tchip_param& c) { c.chip_bit = 6; }, "CHIPbit"},
        {"one digit", [](Tchip_param& c) { c.core_type = "9"; }, "CoreType"},
        {"three digits", [](Tchip_param& c) { c.program_flags = "000"; }, "ProgramFlags"},
        {"not hex", [](Tchip_param& c) { c.program_delay = "G1"; }, "ProgramDelay"},
        {"empty", [](Tchip_param& c) { c.power_sequence = ""; }, "PowerSequence"},
        {"sign", [](Tchip_param& c) { c.erase_mode = "-1"; }, "EraseMode"},
        {"blank", [](Tchip_param& c) { c.program_tries = " 1"; }, "ProgramTries"},
        {"prefix", [](Tchip_param& c) { c.over_program = "$1"; }, "OverProgram"},
        {"ROMblank of two digits for a word core", [](Tchip_param& c) { c.rom_blank_word = "FF"; }, "ROMblank"},
        {"ROMblank of four digits for a byte memory", [](Tchip_param& c) { c.chip_bit = 4; c.rom_size = 256; }, "ROMblank"},
        {"sizes before bytes", [](Tchip_param& c) { c.rom_size = 1; c.core_type = "x"; }, "ROMsize"},
    };
    // Each case starts from a default record, so only its edit differs. The last case breaks a
    // size and a byte field together, and the size is named because sizes are checked first.
    for (const auto& c : cases) {
        Tchip_param chip;
        c.edit(chip);
        EXPECT_EQ(invalid_block_key(chip), QString::fromLatin1(c.key)) << c.what;
    }
}

} // namespace
