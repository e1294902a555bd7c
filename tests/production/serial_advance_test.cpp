/*
 * Tests advance_serial_number and check_serial_settings on an ImageFixture image. Table-driven
 * cases set a region (program memory, EEPROM or the ID), a range, a step and a number base. Each
 * case writes the cells, advances once, then compares every cell and the first cell past the
 * range. Other tests cover character cells and the checksum, settings the check refuses, the order
 * in which the check reports faults, and counting in the ID.
 */
#include "production/serial_advance.h"

#include "image/image_fixture.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Id sets neither inc_rom nor inc_eeprom in settings(), and that is how these tests select
// counting in the ID.
enum class Region { Rom, Eeprom, Id };

// Builds enabled settings for one region. hex sets inc_16bit, which the cases show choosing
// hexadecimal over decimal counting.
SerialNumberSettings settings(Region region, int32_t start, int32_t end, int32_t step, bool hex = true)
{
    SerialNumberSettings s;
    s.inc_enabled = true;
    s.inc_rom = region == Region::Rom;
    s.inc_eeprom = region == Region::Eeprom;
    s.inc_start_add = start;
    s.inc_end_add = end;
    s.inc_step = step;
    s.inc_16bit = hex;
    return s;
}

// As the case names show, chip_bit picks the core: 1 is 12-bit, 2 is 14-bit, 3 is 16-bit, 4 is a
// byte memory and 5 is a word memory. With hiadd the highest address holds the lowest unit, so
// carries run downwards. With nohigh only each word's low byte counts.
struct CellCase : NamedCase {
    int chip_bit;
    Region region;
    bool hex;
    bool hiadd;
    bool nohigh;
    int32_t step;
    std::vector<QString> before; // cells 0, 1, ... of the region; the range covers them all
    std::vector<QString> after;
};

class SerInc : public ::testing::TestWithParam<CellCase> {};

TEST_P(SerInc, AdvancesTheNumberWithItsCarries)
{
    const CellCase& c = GetParam();
    ImageFixture f(c.chip_bit, 64, 16);
    // The range ends at the last listed cell. The cell just after it is read beforehand, so the
    // test can show that the advance stops at the range's end.
    f.image.serial = settings(c.region, 0, int32_t(c.before.size()) - 1, c.step, c.hex);
    f.image.serial.inc_hiadd = c.hiadd;
    f.image.serial.inc_nohigh = c.nohigh;
    const bool rom = c.region == Region::Rom;
    for (size_t i = 0; i < c.before.size(); ++i)
        rom ? f.image.set_rom_cell(int64_t(i), c.before[i]) : f.image.set_eeprom_cell(int64_t(i), c.before[i]);
    const int64_t next = int64_t(c.before.size());
    const QString untouched = rom ? f.image.rom_cell(next) : f.image.eeprom_cell(next);

    advance_serial_number(f.image, f.clock);

    for (size_t i = 0; i < c.after.size(); ++i)
        EXPECT_EQ(rom ? f.image.rom_cell(int64_t(i)) : f.image.eeprom_cell(int64_t(i)), c.after[i]) << "cell " << i;
    EXPECT_EQ(rom ? f.image.rom_cell(next) : f.image.eeprom_cell(next), untouched);
}

const QString kFF = QStringLiteral("FF");

// Worked carries: Step5OnFE adds 5 to FE to get 103, so cell 0 keeps 03 and 1 carries into cell 1.
// DecimalStep99 adds 99 to 50 to get 149, keeping 49 and carrying 1. Core12CarriesAt1000 adds 2 to
// 0FFF to get 1001, which overflows the 12-bit word, so 0001 stays and the carry makes 0002.
// Blank14BitWordDecimal reads 3FFF as 3000 and adds 1.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SerInc,
    ::testing::Values(
        // One blank word: the carry out of the only unit is dropped.
        CellCase{"Blank14BitWordHex", 2, Region::Rom, true, false, false, 1, {"3FFF"}, {"0000"}},
        // Decimal counting reads letters as 0.
        CellCase{"Blank14BitWordDecimal", 2, Region::Rom, false, false, false, 1, {"3FFF"}, {"3001"}},
        CellCase{"Blank12BitWordDecimal", 1, Region::Rom, false, false, false, 1, {"0FFF"}, {"0001"}},
        CellCase{"Blank16BitWordDecimal", 3, Region::Rom, false, false, false, 1, {"FFFF"}, {"0001"}},
        CellCase{"EepromCarryUpwards", 2, Region::Eeprom, true, false, false, 1, {"FF", "12"}, {"00", "13"}},
        CellCase{"EepromHighAddressFirstNoCarry", 2, Region::Eeprom, true, true, false, 1, {"FF", "12"}, {"FF", "13"}},
        CellCase{"EepromCarryDownwards", 2, Region::Eeprom, true, true, false, 1, {"12", "FF"}, {"13", "00"}},
        CellCase{"DecimalBytesCarry", 2, Region::Eeprom, false, false, false, 1, {"99", "05"}, {"00", "06"}},
        CellCase{"Step5OnFE", 2, Region::Eeprom, true, false, false, 5, {"FE", "00"}, {"03", "01"}},
        CellCase{"DecimalStep99", 2, Region::Eeprom, false, false, false, 99, {"50", "00"}, {"49", "01"}},
        CellCase{"WholeNumberWraps", 2, Region::Eeprom, true, false, false, 1, {"FF", "FF"}, {"00", "00"}},
        // Only the low bytes count; the high bytes stay.
        CellCase{"LowBytesOnly", 2, Region::Rom, true, false, true, 1, {"34FF", "3412"}, {"3400", "3413"}},
        CellCase{"LowBytesOnlyDecimal", 3, Region::Rom, false, false, true, 1, {"1299", "1205"}, {"1200", "1206"}},
        // Word units carry at the core's word width.
        CellCase{"Core14CarriesAt4000", 2, Region::Rom, true, false, false, 1, {"3FFF", "0001"}, {"0000", "0002"}},
        CellCase{"Core12CarriesAt1000", 1, Region::Rom, true, false, false, 2, {"0FFF", "0001"}, {"0001", "0002"}},
        CellCase{"Core16CarriesAt10000", 3, Region::Rom, true, false, false, 1, {"FFFF", "00FF"}, {"0000", "0100"}},
        CellCase{"Core14DecimalCarriesAt4000", 2, Region::Rom, false, false, false, 1, {"3999", "0001"}, {"0000", "0002"}},
        CellCase{"Core16DecimalCarriesAt10000", 3, Region::Rom, false, false, false, 1, {"9999", "0009"}, {"0000", "0010"}},
        // Serial memories: byte cells count as bytes, word cells as 16-bit words.
        CellCase{"ByteMemory", 4, Region::Rom, true, false, false, 1, {"FF", "07"}, {"00", "08"}},
        CellCase{"WordMemory", 5, Region::Rom, true, false, false, 1, {"FFFF", "0007"}, {"0000", "0008"}},
        // Lower-case digits from a file are counted and written back in upper case.
        CellCase{"LowerCaseCell", 2, Region::Eeprom, true, false, false, 1, {"0a"}, {"0B"}}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// Setting 0041 through the Word character form fills the character column. The advance changes the
// cell to 0042 but leaves that column as it was. The checksum caption changes and matches one
// computed from scratch on a copy.
TEST(SerIncImage, CharacterCellsKeepTheirOldCharactersAndTheChecksumFollows)
{
    ImageFixture f(2, 64, 16);
    f.image.set_rom_cell(0, QStringLiteral("0041"), CharForm::Word);
    f.image.calc_checksum();
    const QString before = f.image.lab_checksum();
    f.image.serial = settings(Region::Rom, 0, 0, 1);

    advance_serial_number(f.image, f.clock);

    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0042"));
    EXPECT_EQ(f.image.rom_char(0), QStringLiteral(".A"));
    EXPECT_NE(f.image.lab_checksum(), before);
    BufferImage fresh(f.image);
    fresh.calc_checksum();
    EXPECT_EQ(f.image.lab_checksum(), fresh.lab_checksum());
}

// Start 5 with end 4 is the order fault the check reports. Even so, the advance writes no cell but
// still recomputes the checksum caption.
TEST(SerIncImage, EndBelowStartChangesNoCellButRecomputesTheChecksum)
{
    ImageFixture f(2, 64, 16);
    f.image.set_lab_checksum(QStringLiteral("stale"));
    const QString rom = f.image.buffer_rom();
    f.image.serial = settings(Region::Rom, 5, 4, 1);

    advance_serial_number(f.image, f.clock);

    EXPECT_EQ(f.image.buffer_rom(), rom);
    EXPECT_NE(f.image.lab_checksum(), QStringLiteral("stale"));
}

// Holds the chip sizes for the fixture, the settings to try and the fault check_serial_settings
// must report for them.
struct UnfitCase : NamedCase {
    int64_t rom_size;
    int32_t eeprom_size;
    SerialNumberSettings settings;
    SerialSettingsFault fault;
};

class SerIncUnfit : public ::testing::TestWithParam<UnfitCase> {};

// Settings the window would refuse leave everything as it was, the checksum
// caption included: nothing is written beside the cells the grid holds.
TEST_P(SerIncUnfit, LeavesTheImageUnchanged)
{
    const UnfitCase& c = GetParam();
    ImageFixture f(2, c.rom_size, c.eeprom_size);
    f.image.set_lab_checksum(QStringLiteral("stale"));
    f.image.serial = c.settings;
    const QString rom = f.image.buffer_rom();
    const QString eeprom = f.image.buffer_eeprom();
    const QString id = f.image.lab_id1();

    EXPECT_EQ(check_serial_settings(c.settings, f.image), c.fault);
    advance_serial_number(f.image, f.clock);

    EXPECT_EQ(f.image.buffer_rom(), rom);
    EXPECT_EQ(f.image.buffer_eeprom(), eeprom);
    EXPECT_EQ(f.image.lab_id1(), id);
    EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("stale"));
}

// The limits these cases show: addresses run from 0 to size minus 1, so 64 is past a 64-location
// memory. An EEPROM of 0 bytes refuses even start 0. Steps go up to FF in hex or 99 in decimal and
// are never negative; the ID region has the same FF limit.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SerIncUnfit,
    ::testing::Values(
        UnfitCase{"StartPastProgramMemory", 64, 16, settings(Region::Rom, 64, 64, 1), SerialSettingsFault::StartOutsideRom},
        UnfitCase{"EndPastProgramMemory", 64, 16, settings(Region::Rom, 63, 64, 1), SerialSettingsFault::EndOutsideRom},
        // 70 locations lay out 8 whole rows: locations 64 to 69 have no cells.
        UnfitCase{"EndInThePartialRow", 70, 16, settings(Region::Rom, 60, 65, 1), SerialSettingsFault::EndOutsideRom},
        UnfitCase{"NegativeStart", 64, 16, settings(Region::Rom, -1, 3, 1), SerialSettingsFault::StartOutsideRom},
        UnfitCase{"StartPastEeprom", 64, 16, settings(Region::Eeprom, 16, 16, 1), SerialSettingsFault::StartOutsideEeprom},
        UnfitCase{"EndPastEeprom", 64, 16, settings(Region::Eeprom, 0, 16, 1), SerialSettingsFault::EndOutsideEeprom},
        UnfitCase{"NoEeprom", 64, 0, settings(Region::Eeprom, 0, 0, 1), SerialSettingsFault::StartOutsideEeprom},
        UnfitCase{"HexStepAboveFF", 64, 16, settings(Region::Rom, 0, 0, 0x100), SerialSettingsFault::StepOutOfRange},
        UnfitCase{"DecimalStepAbove99", 64, 16, settings(Region::Rom, 0, 0, 100, false), SerialSettingsFault::StepOutOfRange},
        UnfitCase{"NegativeStep", 64, 16, settings(Region::Eeprom, 0, 0, -1), SerialSettingsFault::StepOutOfRange},
        UnfitCase{"IdStepAboveFF", 64, 16, settings(Region::Id, 0, 0, 0x100), SerialSettingsFault::StepOutOfRange}),
    [](const ::testing::TestParamInfo<UnfitCase>& info) { return std::string(info.param.name); });

// With 0x2000 locations, 0x1FFF is the last valid one. The step is checked first, so a step of
// 0x100 is reported over a bad start. A bad start is reported over an end before it.
// EndBeforeStart is reported only when both ends are in range.
TEST(SerialSettingsCheck, StepFirstThenStartThenEndThenOrder)
{
    ImageFixture f(2, 0x2000, 16);
    EXPECT_EQ(check_serial_settings(settings(Region::Rom, 0x1FFF, 0x1FFF, 1), f.image), SerialSettingsFault::None);
    EXPECT_EQ(check_serial_settings(settings(Region::Rom, 0x2000, 0x000F, 1), f.image),
              SerialSettingsFault::StartOutsideRom);
    EXPECT_EQ(check_serial_settings(settings(Region::Rom, 0x0010, 0x000F, 1), f.image),
              SerialSettingsFault::EndBeforeStart);
    EXPECT_EQ(check_serial_settings(settings(Region::Rom, 0x2000, 0x000F, 0x100), f.image),
              SerialSettingsFault::StepOutOfRange);
    // The ID has no range to check, whatever the stored addresses say.
    EXPECT_EQ(check_serial_settings(settings(Region::Id, 0x5000, 0, 0xFF), f.image), SerialSettingsFault::None);
}

// before and after are the ID strings as set and as expected after one advance.
struct IdCase : NamedCase {
    int chip_bit;
    bool hex;
    int32_t step;
    QString before;
    QString after;
};

class SerIncId : public ::testing::TestWithParam<IdCase> {};

// Only the last eight hex digits count, and they wrap on their own, leaving any digits before
// them. The checksum caption is not recomputed.
TEST_P(SerIncId, CountsInTheLastEightDigitsWithoutAChecksum)
{
    const IdCase& c = GetParam();
    ImageFixture f(c.chip_bit, 64, 16);
    f.image.set_lab_id1(c.before);
    f.image.set_lab_checksum(QStringLiteral("stale"));
    f.image.serial = settings(Region::Id, 0, 0, c.step, c.hex);

    advance_serial_number(f.image, f.clock);

    EXPECT_EQ(f.image.lab_id1(), c.after);
    EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("stale"));
}

// Core16Wraps: FFFFFFFF plus 0x10 is 10000000F, so the ninth digit is dropped and 0000000F follows
// 11223344. The ID is counted only with hex on a 14- or 16-bit core; the other cases leave it as
// it was.
INSTANTIATE_TEST_SUITE_P(
    Ids, SerIncId,
    ::testing::Values(IdCase{"Core14", 2, true, 1, "0x000000FF", "0x00000100"},
                      IdCase{"Core14Wraps", 2, true, 1, "0xFFFFFFFF", "0x00000000"},
                      IdCase{"Core14LowerCase", 2, true, 1, "0x0000000f", "0x00000010"},
                      IdCase{"Core16", 3, true, 0x10, "0x1122334400000001", "0x1122334400000011"},
                      // The first eight digits never change, even when the last eight wrap.
                      IdCase{"Core16Wraps", 3, true, 0x10, "0x11223344FFFFFFFF", "0x112233440000000F"},
                      IdCase{"DecimalLeavesIt", 2, false, 1, "0x000000FF", "0x000000FF"},
                      IdCase{"Core12LeavesIt", 1, true, 1, "0x000000FF", "0x000000FF"},
                      IdCase{"ByteMemoryLeavesIt", 4, true, 1, "0x000000FF", "0x000000FF"},
                      IdCase{"WordMemoryLeavesIt", 5, true, 1, "0x000000FF", "0x000000FF"}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

} // namespace
