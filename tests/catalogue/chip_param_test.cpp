/*
 * Tests fill_chip_param, which reads one chip's section of a catalogue INI file into a Tchip_param
 * record. A fixture writes the file with a decoy section ahead of the chip's section, then reads
 * it back. The tests check hex and decimal parsing, boolean keys, and upper-casing of hex text
 * fields. They check how FUSEblank and FUSEerased split into up to seven words and enable one
 * label per word. They also check that every fill starts from defaults, whatever record is passed
 * in.
 */
#include "catalogue/chip_param.h"

#include "platform/ini_file.h"
#include "support/qt_print.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every fill rewrites the same file in a per-test temporary folder, so a later call sees only its
// own keys.
class ChipParamTest : public ::testing::Test {
protected:
    // One catalogue file holding the section "CHIP" with the given key lines.
    Tchip_param fill(const QByteArray& keys, Tchip_param rec = {})
    {
        const QString path = dir.filePath(QStringLiteral("3-chip6.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The leading [OTHER] section has its own ROMsize=16, which the tests never expect, so
        // keys outside the chosen section must not be read.
        f.write("[OTHER]\r\nROMsize=16\r\n[CHIP]\r\n" + keys);
        f.close();
        // The section is asked for as "chip" while the file stores [CHIP]; the non-default results
        // expected later show names match regardless of case.
        fill_chip_param(rec, IniFile(path), QStringLiteral("chip"));
        return rec;
    }
    QTemporaryDir dir;
};

// Slot 0 of both arrays is not checked; words 1..7 come from words[0..6], labels 1..enabled must
// be on and the rest off.
void expect_fuses(const Tchip_param& rec, std::array<int32_t, 7> words, int enabled)
{
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(rec.fuse_blank[i], words[i - 1]) << "word " << i;
        EXPECT_EQ(rec.fuse_enabled[i], i <= enabled) << "label " << i;
    }
}

constexpr std::array<int32_t, 7> erased{0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};

// Field-by-field comparison so a failure names the field; fuse lists are compared at indices
// 1..46.
void expect_record(const Tchip_param& r, const Tchip_param& want)
{
    EXPECT_EQ(r.erase_mode, want.erase_mode);
    EXPECT_EQ(r.flash_chip, want.flash_chip);
    EXPECT_EQ(r.power_sequence, want.power_sequence);
    EXPECT_EQ(r.program_delay, want.program_delay);
    EXPECT_EQ(r.program_tries, want.program_tries);
    EXPECT_EQ(r.over_program, want.over_program);
    EXPECT_EQ(r.core_type, want.core_type);
    EXPECT_EQ(r.rom_size, want.rom_size);
    EXPECT_EQ(r.eeprom_size, want.eeprom_size);
    EXPECT_EQ(r.rom_blank_word, want.rom_blank_word);
    EXPECT_EQ(r.cal_word, want.cal_word);
    EXPECT_EQ(r.band_gap, want.band_gap);
    EXPECT_EQ(r.icsp_only, want.icsp_only);
    EXPECT_EQ(r.socket_image, want.socket_image);
    EXPECT_EQ(r.chip_id, want.chip_id);
    EXPECT_EQ(r.program_flags, want.program_flags);
    EXPECT_EQ(r.fuse_or, want.fuse_or);
    EXPECT_EQ(r.fuse_blank, want.fuse_blank);
    EXPECT_EQ(r.fuse_erased, want.fuse_erased);
    EXPECT_EQ(r.fuse_enabled, want.fuse_enabled);
    EXPECT_EQ(r.chip_bit, want.chip_bit);
    for (int i = 1; i <= 46; ++i)
        EXPECT_EQ(r.fuse_lists[i], want.fuse_lists[i]) << "LIST" << i;
}

// The defaults a chip without catalogue keys gets: a 14-bit core flash chip with
// 8192 program words, 256 EEPROM bytes and one configuration word erased to 3FFF.
void expect_defaults(const Tchip_param& r)
{
    // A default-constructed record is both the expectation and the check on the constructor's
    // defaults.
    const Tchip_param want;
    EXPECT_EQ(want.rom_size, 8192);
    EXPECT_EQ(want.eeprom_size, 256);
    EXPECT_EQ(want.chip_bit, 2);
    EXPECT_TRUE(want.flash_chip);
    EXPECT_EQ(want.chip_id, QStringLiteral("200E"));
    // The seven hex text fields concatenate to one string: EraseMode 05, PowerSequence 01,
    // ProgramDelay 01, ProgramTries 01, OverProgram 01, CoreType 09, ProgramFlags 00.
    EXPECT_EQ(want.erase_mode + want.power_sequence + want.program_delay + want.program_tries + want.over_program
                  + want.core_type + want.program_flags,
              QStringLiteral("05010101010900"));
    expect_fuses(want, erased, 1);
    expect_record(r, want);
}

TEST_F(ChipParamTest, AbsentSectionOrFileGivesDefaults)
{
    Tchip_param rec;
    // A file that does not exist leaves every field at its default instead of failing.
    fill_chip_param(rec, IniFile(dir.filePath(QStringLiteral("missing.ini"))), QStringLiteral("16F877A"));
    expect_defaults(rec);
    expect_defaults(fill("", {}));
    Tchip_param other;
    // Reuses the file left by the preceding fill, which has a [CHIP] section but no NOPE section.
    fill_chip_param(other, IniFile(dir.filePath(QStringLiteral("3-chip6.ini"))), QStringLiteral("NOPE"));
    expect_defaults(other);
}

TEST_F(ChipParamTest, IntegerAndBooleanKeys)
{
    struct Case {
        const char* line;
        int64_t rom_size;
        int32_t eeprom_size;
        bool flash_chip;
    };
    // Integers accept 0x and $ prefixes, for example $800 gives 2048. Unparsable text keeps the
    // default 8192. $FFFFFFFF wraps to -1, and quotes around a number are dropped. FlashChip is
    // false only for 0; both 5 and "no" leave it true.
    const Case cases[] = {
        {"ROMsize=0x800", 2048, 256, true},   {"ROMsize=$800", 2048, 256, true},
        {"ROMsize=abc", 8192, 256, true},     {"ROMsize=-5", -5, 256, true},
        {"ROMsize=$FFFFFFFF", -1, 256, true}, {"EEPROMsize=0", 8192, 0, true},
        {"EEPROMsize=\"128\"", 8192, 128, true},
        {"FlashChip=0", 8192, 256, false},    {"FlashChip=5", 8192, 256, true},
        {"FlashChip=no", 8192, 256, true},
    };
    for (const auto& c : cases) {
        const Tchip_param r = fill(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(r.rom_size, c.rom_size) << c.line;
        EXPECT_EQ(r.eeprom_size, c.eeprom_size) << c.line;
        EXPECT_EQ(r.flash_chip, c.flash_chip) << c.line;
    }
}

TEST_F(ChipParamTest, FuseBlankByLength)
{
    struct Case {
        const char* value;
        std::array<int32_t, 7> words;
        int enabled;
    };
    // FUSEblank splits into four-digit hex groups at '-', space or comma, and each group enables
    // one label. A lone group of another length (0FFF0) or an empty value keeps the defaults. A
    // non-hex group becomes -1 but still counts, so "0CFF GHIJ" enables two labels.
    const Case cases[] = {
        {nullptr, erased, 1},
        {"0fff", {0x0FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}, 1},
        {"0FFF0", erased, 1},
        {"", erased, 1},
        {"0CFF-0EFF", {0x0CFF, 0x0EFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}, 2},
        {"0CFF GHIJ", {0x0CFF, -1, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}, 2},
        {"0001,0002,0003,0004,0005,0006,00FF", {1, 2, 3, 4, 5, 6, 0xFF}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        const QByteArray line = c.value ? QByteArray("FUSEblank=") + c.value + "\r\n" : QByteArray();
        expect_fuses(fill(line), c.words, c.enabled);
    }
}

// FUSEerased gives the erased value of each word where it differs from the
// mask; absent, of another length than FUSEblank or not hex, the mask's word.
TEST_F(ChipParamTest, FuseErasedFollowsFuseBlankGroupByGroup)
{
    // Index 0 of masks stays 0 so that masks[i] lines up with fuse word i.
    const QByteArray mask = "FUSEblank=CF3F,1F3F,8700,00E5,C00F,E00F,400F\r\n";
    const std::array<int32_t, 8> masks{0, 0xCF3F, 0x1F3F, 0x8700, 0x00E5, 0xC00F, 0xE00F, 0x400F};
    struct Case {
        const char* keys;
        std::array<int32_t, 8> erased;
    };
    // The full seven-group FUSEerased replaces every word. The two-group one differs in length
    // from FUSEblank and is ignored entirely. XXXX falls back only for its own word, to 0x1F3F.
    const Case cases[] = {
        {"", masks},
        {"FUSEerased=0500,1F1F,8300,0085,C00F,E00F,400F\r\n",
         {0, 0x0500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F}},
        {"FUSEerased=0500,1F1F\r\n", masks},
        {"FUSEerased=0500,XXXX,8300,0085,C00F,E00F,400F\r\n",
         {0, 0x0500, 0x1F3F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Tchip_param r = fill(mask + c.keys);
        EXPECT_EQ(r.fuse_blank, masks);
        EXPECT_EQ(r.fuse_erased, c.erased);
    }
    // A 14-bit chip with two words and no FUSEerased: erased is the mask.
    const Tchip_param two = fill("FUSEblank=3FFF,3FFC\r\n");
    // Word 2 is 3FFC, so the fallback copies the mask word by word rather than using the default
    // 3FFF.
    EXPECT_EQ(two.fuse_erased[2], 0x3FFC);
}

TEST_F(ChipParamTest, EveryKeyAndUpperCase)
{
    // Lower-case hex values are stored upper-cased, as in 0a becoming 0A. The lower-case key names
    // chipid and list46 still match. INCLUDE changes none of the compared fields.
    const Tchip_param r = fill("EraseMode=0a\r\nFlashChip=0\r\nPowerSequence=0b\r\nProgramDelay=0c\r\n"
                               "ProgramTries=0d\r\nOverProgram=0e\r\nCoreType=0f\r\nROMsize=1024\r\n"
                               "EEPROMsize=128\r\nROMblank=0fff\r\nCALword=1\r\nBandGap=1\r\nICSPonly=1\r\n"
                               "SocketImage=3\r\nchipid=0fa0\r\nProgramFlags=a1\r\nFUSEOR=$3000\r\n"
                               "CHIPbit=1\r\nLIST1=\"osc\",0003,xt\r\nlist46=last\r\nINCLUDE=16F84\r\n");
    Tchip_param want;
    want.erase_mode = QStringLiteral("0A");
    want.flash_chip = false;
    want.power_sequence = QStringLiteral("0B");
    want.program_delay = QStringLiteral("0C");
    want.program_tries = QStringLiteral("0D");
    want.over_program = QStringLiteral("0E");
    want.core_type = QStringLiteral("0F");
    want.rom_size = 1024;
    want.eeprom_size = 128;
    want.rom_blank_word = QStringLiteral("0FFF");
    want.cal_word = want.band_gap = want.icsp_only = true;
    want.socket_image = 3;
    want.chip_id = QStringLiteral("0FA0");
    want.program_flags = QStringLiteral("A1");
    want.fuse_or = 0x3000;
    want.chip_bit = 1;
    // Option rows stay as stored: their own syntax decides about case.
    want.fuse_lists[1] = QStringLiteral("\"osc\",0003,xt");
    want.fuse_lists[46] = QStringLiteral("last");
    expect_record(r, want);
}

TEST_F(ChipParamTest, RecordDoesNotDependOnThePreviousChip)
{
    // Sets fuse words, CALword, LIST5 and ROMsize so the next fill, handed this record, can show
    // none of them survive.
    Tchip_param rec = fill("FUSEblank=0001 0002 0003 0004 0005 0006 0007\r\nCALword=1\r\nLIST5=row\r\n"
                           "ROMsize=512\r\n");
    expect_fuses(rec, {1, 2, 3, 4, 5, 6, 7}, 7);

    // The five-character FUSEblank is rejected and the whole record equals the defaults, so fill
    // resets the incoming record instead of updating it.
    rec = fill("FUSEblank=12345\r\n", rec);
    expect_defaults(rec);

    rec = fill("FUSEblank=0001 0002 0003 0004 0005 0006 0007\r\n", rec);
    // After a seven-word record, two words leave words 3..7 at 3FFF and labels 3..7 off.
    rec = fill("FUSEblank=0ABC 0DEF\r\n", rec);
    expect_fuses(rec, {0x0ABC, 0x0DEF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF}, 2);
}

} // namespace
