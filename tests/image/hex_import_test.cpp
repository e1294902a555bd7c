/*
 * Checks how read_image_file, reached through HexFixture's load, turns an Intel HEX or raw file
 * into the text cells and labels of a BufferImage. The file name's extension decides which reader
 * runs. For HEX, the chip's core format maps record addresses to program memory, ID, configuration
 * and EEPROM windows, masks high bytes to the core width and combines configuration words with the
 * chip's fuse_blank, fuse_erased and fuse_or values. Each case builds a fresh fixture and sets any
 * chip fields before loading, then reads cells and labels back as text. Later groups cover lenient
 * record parsing, raw images, failures, and reading into a copy that take_content then hands over.
 */
#include "image/buffer_presentation.h"
#include "image/hex_fixture.h"
#include "state/edition.h"

#include <gtest/gtest.h>

namespace {

// ---- The file kind ----

TEST(HexImportKind, HexExtensionInAnyLetterCaseIsIntelHex)
{
    // Only the last extension of the final path part counts, in any letter case: ".hex" before
    // another extension or on a directory gives Raw, and so does a near miss such as ".hx".
    const struct {
        const char* name;
        ImageFileKind kind;
    } cases[] = {
        {"data.hex", ImageFileKind::IntelHex},
        {"data.HEX", ImageFileKind::IntelHex},
        {"data.Hex", ImageFileKind::IntelHex},
        {"/a.b/x.y.hEx", ImageFileKind::IntelHex},
        {"data.bin", ImageFileKind::Raw},
        {"data", ImageFileKind::Raw},
        {"data.hex.bak", ImageFileKind::Raw},
        {"dir.hex/data", ImageFileKind::Raw},
        {"data.hx", ImageFileKind::Raw},
    };
    // The name is streamed into the failure message so a failing row identifies itself.
    for (const auto& c : cases)
        EXPECT_EQ(image_file_kind(QString::fromLatin1(c.name)), c.kind) << c.name;
}

// The same bytes give different cells depending only on the name passed with them.
TEST(HexImportKind, NameDecidesHowTheSameBytesAreRead)
{
    // A data record at byte 0 with bytes 34 12 is word 0, low byte first, so a HEX read shows it
    // as "1234".
    const QByteArray text = data_record(0, {0x34, 0x12}) + kEndRecord;
    for (const char* name : {"a.hex", "b.HEX", "c.Hex"}) {
        HexFixture f(2, 16, 0);
        const ImportResult r = f.load(text, QString::fromLatin1(name));
        EXPECT_EQ(r.kind, ImageFileKind::IntelHex);
        EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("1234")) << name;
    }
    HexFixture f(2, 16, 0);
    // With a ".bin" name the record text itself is the data, so cell 0 comes from its first two
    // characters.
    const ImportResult r = f.load(text, QStringLiteral("d.bin"));
    EXPECT_EQ(r.kind, ImageFileKind::Raw);
    // ":0" as a raw word: 0x30 0x3A.
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("303A"));
}

// ---- Intel HEX per core format ----

TEST(HexImport14, ProgramIdAndConfigurationOfATypicalFile)
{
    // Core format 2 is the 14-bit core; word addresses are byte addresses halved, so byte 0x4000
    // is ID word 0x2000 and byte 0x400E is configuration word 0x2007.
    HexFixture f(2, 16, 8);
    // Configuration word 1 is ANDed with fuse_blank[1] and then ORed with fuse_or: 0x3F71 AND
    // 0x3FF3 is 0x3F71, and OR 0x0004 gives 0x3F75.
    f.chip.fuse_blank[1] = 0x3FF3;
    f.chip.fuse_or = 0x0004;
    // Program bytes 8A 01, FF FF and 41 42 give words 018A, 3FFF and 4241; the last is masked to
    // 14 bits.
    const ImportResult r = f.load(linear_record(0) + data_record(0, {0x8A, 0x01, 0xFF, 0xFF, 0x41, 0x42})
                                  + data_record(0x4000, {1, 0, 2, 0, 3, 0, 4, 0}) + data_record(0x400E, {0x71, 0x3F})
                                  + kEndRecord);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.data_taken);
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("018A"));
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.rom_cell(2), QStringLiteral("0241")) << "high byte 42 masked to 02";
    // The character column shows the high byte first, one character per byte, with '.' for a byte
    // that is not shown as a character.
    EXPECT_EQ(f.image.rom_char(2), QStringLiteral(".A"));
    EXPECT_EQ(f.image.rom_cell(3), QStringLiteral("3FFF")) << "not in the file: as before";
    EXPECT_EQ(f.image.rom_char(3), QStringLiteral("?."));
    // Each ID word gives its low byte, and the four are joined in address order.
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x01020304"));
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3F75")) << "3F71 AND 3FF3 OR 0004";
    // Configuration words the file does not reach read 0xFFFF in this fixture.
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0xFFFF"));
    EXPECT_EQ(f.image.lab_fuse(7), QStringLiteral("0xFFFF"));
}

// The high byte keeps 4 bits on the 12-bit core (1), 6 bits on the 14-bit core (2) and all 8 on
// formats 3 and 5; a raw word is masked the same way.
TEST(HexImport, HighBytesAreMaskedToTheCoreWidth)
{
    const struct {
        int chip_bit;
        const char* hex_cell; // from the bytes 34 FF
        const char* raw_cell; // from the raw word FFFF
    } cases[] = {
        {1, "0F34", "0FFF"},
        {2, "3F34", "3FFF"},
        {3, "FF34", "FFFF"},
        {5, "FF34", "FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip_bit);
        // A file that gives byte 0x5A at the address in the row; the other byte of the word comes
        // from the cell as it was.
        HexFixture f(c.chip_bit, 16, 0);
        // Record bytes 34 FF give high byte FF, which the mask cuts to 0F or 3F.
        ASSERT_TRUE(f.load(data_record(0, {0x34, 0xFF}) + kEndRecord).ok());
        EXPECT_EQ(f.image.rom_cell(0), QLatin1String(c.hex_cell));
        // The second load reuses the same fixture and overwrites cell 0 from a two-byte raw word
        // FFFF.
        ASSERT_TRUE(f.load(QByteArray("\xFF\xFF", 2), QStringLiteral("in.bin")).ok());
        EXPECT_EQ(f.image.rom_cell(0), QLatin1String(c.raw_cell));
    }
}

// Hex digits are copied as text, so their letter case survives into cells, characters and labels.
TEST(HexImport, LowerCaseDigitsStayAsTheFileWritesThem)
{
    HexFixture f(3, 16, 16);
    // The "XX" checksums are not valid hex, yet the records are taken. Extended address 0xF0
    // reaches the 16-bit EEPROM at 0xF00000, and extended address 0x20 reaches the ID at 0x200000.
    ASSERT_TRUE(f.load(QByteArray(":040000006b6a6c6dXX\r\n") + linear_record(0xF0) + ":01000000" + "4a" + "XX\r\n"
                       + linear_record(0x20) + ":01000000ab00\r\n" + kEndRecord)
                    .ok());
    // Bytes 6b 6a 6c 6d become words 6a6b and 6d6c, each written high byte first.
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("6a6b"));
    EXPECT_EQ(f.image.rom_char(0), QStringLiteral("jk")) << "the character of a pair whatever its letter case";
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("6d6c"));
    EXPECT_EQ(f.image.eeprom_cell(0), QStringLiteral("4a"));
    EXPECT_EQ(f.image.eeprom_char(0), QStringLiteral("J."));
    // The 16-bit ID has eight bytes; only the first came from the file, and the rest stay FF.
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0xabFFFFFFFFFFFFFF"));

    // A masked high byte is written anew, in upper case; the low byte keeps its case.
    HexFixture g(2, 16, 0);
    ASSERT_TRUE(g.load(":020000006a2aXX\r\n").ok());
    // On the 14-bit core, 2A passes the 0x3F mask unchanged but is rewritten as upper-case digits.
    EXPECT_EQ(g.image.rom_cell(0), QStringLiteral("2A6a"));
    EXPECT_EQ(g.image.rom_char(0), QStringLiteral("*j"));
}

// The kept half is taken from the old cell only when that cell is a four-digit hex word; otherwise
// the erased word FFFF stands in. An odd address writes the high byte, and an even one writes the
// low byte.
TEST(HexImport, OneByteOfAWordKeepsTheOtherHalf)
{
    const struct {
        int chip_bit;
        const char* cell; // before
        int address;      // of the one byte the file gives, 0x5A
        const char* word;
    } cases[] = {
        {2, "1234", 0, "125A"},
        {2, "1234", 1, "1A34"},   // high byte masked
        {3, "1234", 1, "5A34"},
        {2, "12ab", 1, "1Aab"},   // the kept half as it was
        {2, "FFFF", 0, "3F5A"},   // a kept high byte keeps only the bits of the core
        {1, "FFFF", 0, "0F5A"},
        {1, "3FFFF", 0, "0F5A"},  // a cell that is no word: the erased word
        {2, "zz3F", 0, "3F5A"},
        {3, "12", 1, "5AFF"},
    };
    // The cell is set before loading so that the half the record leaves out can be seen.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chip_bit << " " << c.cell << " " << c.address);
        HexFixture f(c.chip_bit, 16, 0);
        f.image.set_rom_cell(0, QLatin1String(c.cell));
        ASSERT_TRUE(f.load(data_record(c.address, {0x5A}) + kEndRecord).ok());
        EXPECT_EQ(f.image.rom_cell(0), QLatin1String(c.word));
        // The character column is recomputed from the merged word, so it matches showchar4bit on
        // the expected text.
        EXPECT_EQ(f.image.rom_char(0), showchar4bit(QString::fromLatin1(c.word)));
    }
}

// 16-bit core (3) with 256 program words and 16 EEPROM bytes; every region is reached through
// extended linear or segment records.
TEST(HexImport16, ExtendedAddressesPlaceIdConfigurationAndEeprom)
{
    HexFixture f(3, 256, 16);
    // Word 2's blank mask is 0xFFFF, so its merged value is not cut down by masking.
    f.chip.fuse_blank = {0, 0xFFFF, 0xFFFF, 0x0F0F, 0xFFFF, 0xFFFF, 0xFFFF, 0x00FF};
    f.chip.fuse_erased = {0, 0xFFFF, 0x1F1F, 0x0F05, 0xFFFF, 0xFFFF, 0xFFFF, 0x00FF};
    // The first record puts bytes 11 22 at byte 2, which is word 1, so cell 1 is 2211.
    ASSERT_TRUE(f.load(linear_record(0) + data_record(2, {0x11, 0x22})
                       // segment 0x0010: byte address 0x100 + record address
                       + segment_record(0x0010) + data_record(4, {0x33, 0x44})
                       + linear_record(0x20) + data_record(0, {1, 2, 3, 4, 5, 6, 7, 8})
                       + linear_record(0x30) + data_record(0, {0xF1, 0xF2, 0xF3})
                       + linear_record(0xF0) + data_record(8, {0x41, 0x42}) + kEndRecord)
                    .ok());
    // Segment 0x0010 plus address 4 is byte 0x104, which is word 0x82.
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("2211"));
    EXPECT_EQ(f.image.rom_cell(0x82), QStringLiteral("4433"));
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x0102030405060708"));
    // Configuration bytes at 0x300000 fill words low byte first: F1 F2 make word 1 0xF2F1, and F3
    // alone is word 2's low byte.
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0xF2F1"));
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x1FF3")) << "only the low byte came: the erased byte above it";
    EXPECT_EQ(f.image.lab_fuse(3), QStringLiteral("0x0F05")) << "not in the file: the erased value";
    EXPECT_EQ(f.image.lab_fuse(7), QStringLiteral("0x00FF"));
    // EEPROM bytes sit at 0xF00000 plus the record address, so bytes 8 and 9 are cells 8 and 9.
    EXPECT_EQ(f.image.eeprom_cell(8), QStringLiteral("41"));
    EXPECT_EQ(f.image.eeprom_char(9), QStringLiteral("B."));
}

// A PIC18 chip whose erased configuration differs from its implemented bits
// (18F4550): what the file gives keeps every implemented bit, what it leaves
// out is the erased value.
TEST(HexImport16, ConfigurationKeepsImplementedBitsAndFillsInTheErasedValue)
{
    // mask is fuse_blank, the implemented bits, and erased is fuse_erased, the value a word takes
    // when the file leaves it out.
    const std::array<int32_t, 8> mask{0, 0xCF3F, 0x1F3F, 0x8700, 0x00E5, 0xC00F, 0xE00F, 0x400F};
    const std::array<int32_t, 8> erased{0, 0x0500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F};
    // In the second row, word 1 0x0E24 AND 0xCF3F stays 0x0E24, word 3 0x87FF AND 0x8700 is
    // 0x8700, and word 4 0xFF81 AND 0x00E5 is 0x0081. In the fourth row, byte CE at address 1 is
    // word 1's high byte, erased low byte 00 completes it to 0xCE00, and the mask keeps that
    // value.
    const struct {
        const char* what;
        QByteArray config; // records after the extended address 0x0030
        std::array<const char*, 7> words;
    } cases[] = {
        {"no configuration records", {}, {"0x0500", "0x1F1F", "0x8300", "0x0085", "0xC00F", "0xE00F", "0x400F"}},
        {"HSPLL, PLL / 5, CPU / 2, USB from the PLL, XINST off",
         data_record(0, {0x24, 0x0E, 0x3F, 0x1E, 0xFF, 0x87, 0x81, 0xFF}),
         {"0x0E24", "0x1E3F", "0x8700", "0x0081", "0xC00F", "0xE00F", "0x400F"}},
        {"every bit set: only the implemented ones stay", data_record(0, {0xFF, 0xFF, 0xFF, 0xFF}),
         {"0xCF3F", "0x1F3F", "0x8300", "0x0085", "0xC00F", "0xE00F", "0x400F"}},
        {"word 1's high byte alone: the erased low byte below it", data_record(1, {0xCE}),
         {"0xCE00", "0x1F1F", "0x8300", "0x0085", "0xC00F", "0xE00F", "0x400F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HexFixture f(3, 16, 0);
        f.chip.fuse_blank = mask;
        f.chip.fuse_erased = erased;
        // Each text starts with the same program record, so only the configuration records differ
        // between rows.
        QByteArray text = data_record(0, {0x12, 0x34});
        if (!c.config.isEmpty())
            text += linear_record(0x30) + c.config;
        ASSERT_TRUE(f.load(text + kEndRecord).ok());
        // words[k - 1] holds configuration word k, because words 1 to 7 are stored from index 0.
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(f.image.lab_fuse(k), QLatin1String(c.words[size_t(k - 1)])) << "word " << k;
    }
}

// Extended linear address 1 and segment 0x1000 both point at byte 0x10000, past every window of a
// 16-word chip. Those bytes must not wrap to address 0.
TEST(HexImport, DataBeyondEveryWindowIsDroppedNotFoldedOntoLowWords)
{
    for (int chip_bit = 1; chip_bit <= 5; ++chip_bit) {
        SCOPED_TRACE(chip_bit);
        HexFixture f(chip_bit, 16, 8);
        const QString before = f.image.rom_cell(0);
        const ImportResult r =
            f.load(linear_record(1) + data_record(0, {0x12, 0x34}) + segment_record(0x1000) + data_record(0, {0x56, 0x78})
                   + kEndRecord);
        ASSERT_TRUE(r.ok());
        // data_taken stays false because no byte landed in the image, although the read itself
        // succeeds.
        EXPECT_FALSE(r.data_taken);
        EXPECT_EQ(f.image.rom_cell(0), before);
    }
}

// Byte-wide serial memory (4) of 0x10010 cells; extended linear address 1 plus record address 8 is
// cell 0x10008, which lies beyond 64 KiB.
TEST(HexImport, ExtendedAddressesReachALargeByteMemory)
{
    HexFixture f(4, 0x10010, 0);
    ASSERT_TRUE(f.load(linear_record(1) + data_record(0x0008, {0x5A}) + kEndRecord).ok());
    EXPECT_EQ(f.image.rom_cell(0x10008), QStringLiteral("5A"));
    // Cell 8 keeps the erased FF, which shows the address was not cut to 16 bits.
    EXPECT_EQ(f.image.rom_cell(8), QStringLiteral("FF"));
}

TEST(HexImport, RecordsCrossingTheEndOfAWindowKeepWhatFits)
{
    {
        // 14-bit core, 16 words: byte 0x1C is word 14, so the eight bytes cover words 14 to 17,
        // and only 14 and 15 exist.
        HexFixture f(2, 16, 8);
        ASSERT_TRUE(f.load(data_record(0x1C, {1, 0, 2, 0, 3, 0, 4, 0}) + data_record(0, {5, 0}) + kEndRecord).ok());
        EXPECT_EQ(f.image.rom_cell(14), QStringLiteral("0001"));
        EXPECT_EQ(f.image.rom_cell(15), QStringLiteral("0002"));
        // Truncating one record does not stop the reader from taking the next.
        EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0005")) << "the next record is read";
        // EEPROM bytes 6 and 7 fit, 8 and 9 do not.
        ASSERT_TRUE(f.load(data_record(0x420C, {0x16, 0, 0x17, 0, 0x18, 0, 0x19, 0}) + kEndRecord).ok());
        EXPECT_EQ(f.image.eeprom_cell(6), QStringLiteral("16"));
        EXPECT_EQ(f.image.eeprom_cell(7), QStringLiteral("17"));
    }
    {
        // Byte memory of 32 cells: 16 bytes from 0x18 reach 0x27, so only the 8 cells 0x18 to 0x1F
        // receive data.
        HexFixture f(4, 32, 0);
        ASSERT_TRUE(f.load(data_record(0x18, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) + kEndRecord).ok());
        EXPECT_EQ(f.image.rom_cell(0x18), QStringLiteral("01"));
        EXPECT_EQ(f.image.rom_cell(0x1F), QStringLiteral("08"));
        EXPECT_EQ(f.image.rom_char(0x1F), QStringLiteral("."));
    }
}

// With band_gap set, bits 13 and 12 of configuration word 1 become the label's two digits. For
// example, record bytes F4 2F are word 0x2FF4, whose bits 13 and 12 are 1 and 0, giving "10".
TEST(HexImport14, BandgapBitsFollowConfigurationWord1)
{
    const struct {
        bool band_gap;
        const char* record; // configuration word 1, or none
        const char* band;
    } cases[] = {
        {true, "F42F", "BandGap  10"},
        {true, "F40F", "BandGap  00"},
        {true, "F41F", "BandGap  01"},
        {true, nullptr, "BandGap  11"}, // the blank word 3FFF
        {false, "F42F", "BandGap  01"}, // unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record ? c.record : "none");
        HexFixture f(2, 16, 0);
        f.chip.band_gap = c.band_gap;
        f.image.set_lab_band(QStringLiteral("BandGap  01"));
        QByteArray text;
        if (c.record)
            text = ":02400E00" + QByteArray(c.record) + "00\r\n";
        ASSERT_TRUE(f.load(text + kEndRecord).ok());
        EXPECT_EQ(f.image.lab_band(), QLatin1String(c.band));
    }
    // A word 1 with bits above 13 (a blank value that has them) leaves the label alone.
    HexFixture f(2, 16, 0);
    f.chip.band_gap = true;
    // A blank of 0xFFFF keeps bit 14 of 0x7FFF through the mask, so word 1 ends with bits above
    // 13.
    f.chip.fuse_blank[1] = 0xFFFF;
    f.image.set_lab_band(QStringLiteral("BandGap  01"));
    ASSERT_TRUE(f.load(data_record(0x400E, {0xFF, 0x7F}) + kEndRecord).ok());
    EXPECT_EQ(f.image.lab_band(), QStringLiteral("BandGap  01"));
}

// Word 2 is used only when fuse_enabled[2] is set. Record bytes F3 FF are 0xFFF3, which AND
// fuse_blank[2] 0x3FFC gives 0x3FF0.
TEST(HexImport14, TwoConfigurationWords)
{
    const struct {
        bool second_word;
        bool word1;
        bool word2;
        const char* fuse1;
        const char* fuse2;
    } cases[] = {
        {true, true, true, "0x3F71", "0x3FF0"},
        {true, true, false, "0x3F71", "0x3FF8"},  // the missing word: its erased value, not the old label
        {true, false, true, "0x3FFF", "0x3FF0"},
        {true, false, false, "0x3FFF", "0x3FF8"},
        {false, true, true, "0x3F71", "0xFFFF"},  // a chip with one word takes no word 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second_word << c.word1 << c.word2);
        HexFixture f(2, 16, 0);
        f.chip.fuse_enabled[2] = c.second_word;
        f.chip.fuse_blank[2] = 0x3FFC;
        f.chip.fuse_erased[2] = 0x3FF8;
        // The old labels must never survive: each word ends as file data, its erased value, or
        // 0xFFFF.
        f.image.set_lab_fuse(1, QStringLiteral("0x1111"));
        f.image.set_lab_fuse(2, QStringLiteral("0x2222"));
        QByteArray text;
        if (c.word1)
            text += data_record(0x400E, {0x71, 0x3F});
        if (c.word2)
            text += data_record(0x4010, {0xF3, 0xFF});
        ASSERT_TRUE(f.load(text + kEndRecord).ok());
        EXPECT_EQ(f.image.lab_fuse(1), QLatin1String(c.fuse1));
        EXPECT_EQ(f.image.lab_fuse(2), QLatin1String(c.fuse2));
    }
}

// Bytes are placed one at a time by byte address, so partial words, repeats and out-of-order
// records each touch only their own bytes.
TEST(HexImport, IdAndConfigurationBytesArePlacedByTheirAddress)
{
    const struct {
        int chip_bit;
        QByteArray text;
        const char* id;
        const char* fuse1;
    } cases[] = {
        // 14-bit: one ID word alone, a record that starts on a high byte
        {2, data_record(0x4004, {5, 0}), "0xFFFF05FF", "0x3FFF"},
        {2, data_record(0x4001, {0, 7, 0}), "0xFF07FFFF", "0x3FFF"},
        // repeated ID words: the last one counts and the ID keeps 8 digits
        {2, data_record(0x4000, {1, 0, 2, 0, 3, 0, 4, 0}) + data_record(0x4000, {9, 0}), "0x09020304", "0x3FFF"},
        // a configuration word of which only one byte came: FF for the other
        {2, data_record(0x400E, {0x71}), "0xFFFFFFFF", "0x3F71"},
        {2, data_record(0x400F, {0x30}), "0xFFFFFFFF", "0x30FF"},
        // 16-bit: ID bytes out of order, and more than eight
        {3, linear_record(0x20) + data_record(6, {7, 8}) + data_record(0, {1, 2}), "0x0102FFFFFFFF0708", "0xFFFF"},
        {3, linear_record(0x20) + data_record(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "0x0102030405060708", "0xFFFF"},
        {3, linear_record(0x30) + data_record(1, {0x12}), "0xFFFFFFFFFFFFFFFF", "0x12FF"},
        // 12-bit: the ID after program memory, as the 12-bit writer saves it
        {1, data_record(0x20, {1, 0, 2, 0, 3, 0, 4, 0}), "0x01020304", "0x0FFF"},
        {1, data_record(0x1FFE, {0xEA, 0xFF}), "0xFFFFFFFF", "0x0FEA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        HexFixture f(c.chip_bit, 16, 0);
        // Setting blank and erased equal to the full core width makes fuse 1 show only the masking
        // and the merge of bytes.
        f.chip.fuse_blank[1] = c.chip_bit == 1 ? 0x0FFF : c.chip_bit == 2 ? 0x3FFF : 0xFFFF;
        f.chip.fuse_erased[1] = f.chip.fuse_blank[1];
        const ImportResult r = f.load(c.text + kEndRecord);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.data_taken);
        EXPECT_EQ(f.image.lab_id1(), QLatin1String(c.id));
        EXPECT_EQ(f.image.lab_fuse(1), QLatin1String(c.fuse1));
    }
}

// Whether an EEPROM character gains a trailing "." depends on the core format, the edition and
// whether the file was read as HEX or raw, as the rows show case by case.
TEST(HexImport, EepromCharactersByCoreFormatEditionAndPath)
{
    const struct {
        int chip_bit;
        const Edition* ed;
        const char* name;
        const char* chars;
    } cases[] = {
        {1, &chinese_edition(), "in.hex", "A."},
        {1, &chinese_edition(), "in.bin", "A"},
        {2, &chinese_edition(), "in.hex", "A"},
        {2, &english_edition(), "in.hex", "A."},
        {2, &english_edition(), "in.bin", "A"},
        {2, &chinese_edition(), "in.bin", "A"},
        {3, &chinese_edition(), "in.hex", "A."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chip_bit << c.name << (c.ed == &english_edition() ? " en" : " zh"));
        HexFixture f(c.chip_bit, 16, 8, *c.ed);
        QByteArray text;
        if (QByteArray(c.name).endsWith(".bin")) {
            // A raw image puts EEPROM byte 0 at word 0x2100, so 2 × 0x2100 zero bytes come first,
            // then the word with low byte 'A'.
            text = QByteArray(2 * 0x2100, '\0');
            text += "A";
            text += '\0';
        } else {
            // The 16-bit core finds EEPROM at extended address 0xF0; the other cores find it at
            // byte 0x4200.
            text = (c.chip_bit == 3 ? linear_record(0xF0) + data_record(0, {0x41})
                                    : data_record(0x4200, {0x41, 0})) + kEndRecord;
        }
        ASSERT_TRUE(f.load(text, QString::fromLatin1(c.name)).ok());
        EXPECT_EQ(f.image.eeprom_cell(0), QStringLiteral("41"));
        EXPECT_EQ(f.image.eeprom_char(0), QLatin1String(c.chars));
    }
}

TEST(HexImport, SerialMemories)
{
    // Byte memory: each record byte is one cell, and its digits are kept in the file's letter
    // case.
    HexFixture bytes(4, 32, 0);
    // A hand-written record of type 00 at address 3 puts 4a and 5b in cells 3 and 4, with its "XX"
    // checksum not checked.
    ASSERT_TRUE(bytes.load(data_record(0, {0x41, 0xfe}) + ":02000300" + "4a5bXX\r\n" + kEndRecord).ok());
    EXPECT_EQ(bytes.image.rom_cell(0), QStringLiteral("41"));
    EXPECT_EQ(bytes.image.rom_char(0), QStringLiteral("A"));
    EXPECT_EQ(bytes.image.rom_cell(3), QStringLiteral("4a"));
    EXPECT_EQ(bytes.image.rom_char(3), QStringLiteral("J"));
    EXPECT_EQ(bytes.image.rom_cell(4), QStringLiteral("5b"));
    EXPECT_EQ(bytes.image.lab_id1(), QStringLiteral("0xFFFFFFFF")) << "serial memories touch no label";

    // Words: low byte first; a record with an odd count drops its last, half word.
    HexFixture words(5, 16, 0);
    // Word memory (5): each pair of bytes is one cell, low byte first; 0x99 lacks a partner, so
    // cell 2 stays FFFF.
    ASSERT_TRUE(words.load(data_record(0, {0x42, 0x41, 0x44, 0x43, 0x99}) + kEndRecord).ok());
    EXPECT_EQ(words.image.rom_cell(0), QStringLiteral("4142"));
    EXPECT_EQ(words.image.rom_char(0), QStringLiteral("AB"));
    EXPECT_EQ(words.image.rom_cell(1), QStringLiteral("4344"));
    EXPECT_EQ(words.image.rom_cell(2), QStringLiteral("FFFF"));
}

// ---- Lenient, but nothing that is not hex reaches the image ----

TEST(HexImport, MalformedRecordsArePassedOverWhole)
{
    // The record after the line under test writes word 1 as 1122, which shows whether reading went
    // on past that line.
    const QByteArray next = data_record(2, {0x22, 0x11});
    const struct {
        const char* line;
        bool taken;     // word 0 set from the line
        bool read_next; // the record after it is read
    } cases[] = {
        {":02000000563412", true, true},          // wrong checksum: taken all the same
        {":020000005634", true, true},            // no checksum at all
        {":0200000056G4FF", false, true},         // a data digit that is no hex digit
        {":0G000000563400", false, true},         // count
        {":02000Z00563400", false, true},         // address
        {":02000010563400", false, true},         // type 10
        {":02000003563400", false, true},         // type 03 ignored
        {":02000005563400", false, true},         // type 05 ignored
        {":020000005634\x01\x02", true, true},    // what follows the data is not looked at
        {":04000000563412", false, true},         // shorter than its count says
        {":", false, true},
        {":00000001FF", false, false},            // end record
        {"garbage", false, false},                // a line that is not a record ends the reading
        {" :02000000563400", false, false},
    };
    // 3FFF is the erased 14-bit word, the value of any cell that was not written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        HexFixture f(2, 16, 0);
        // A malformed record is skipped whole and never half applied. Only an end record or a line
        // that does not begin with ':' stops the reading.
        const ImportResult r = f.load(QByteArray(c.line) + "\r\n" + next + kEndRecord);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(f.image.rom_cell(0), c.taken ? QStringLiteral("3456") : QStringLiteral("3FFF"));
        EXPECT_EQ(f.image.rom_cell(1), c.read_next ? QStringLiteral("1122") : QStringLiteral("3FFF"));
    }
    // The character with code 0 is no hex digit either.
    HexFixture f(2, 16, 0);
    // A NUL in the middle of the data digits makes the record invalid, but the next one is still
    // read; no end record is needed either.
    QByteArray nul(":0200000056");
    nul += '\0';
    nul += "4FF\r\n";
    ASSERT_TRUE(f.load(nul + next).ok());
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("1122"));
}

TEST(HexImport, LineEnds)
{
    // Carriage return, line feed, their pair and blank lines are all accepted as line ends.
    for (const char* end : {"\r\n", "\n", "\r", "\n\n\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        HexFixture f(2, 16, 0);
        const QByteArray e(end);
        // The second record's "XX" checksum is not checked; its bytes 78 56 make word 0x5678,
        // masked to 14 bits as 0x1678.
        ASSERT_TRUE(f.load(":020000003412B8" + e + ":020002007856" + "XX" + e + ":00000001FF" + e).ok());
        EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("1234"));
        EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("1678"));
    }
    // An editor's byte-order mark before the first record.
    HexFixture f(2, 16, 0);
    ASSERT_TRUE(f.load("\xEF\xBB\xBF" + data_record(0, {0x34, 0x12})).ok());
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("1234"));
}

// An empty HEX file takes no data but resets the ID and configuration labels, while program cells
// keep their text.
TEST(HexImport, EmptyHexFileTakesNothingAndBlanksTheLabels)
{
    for (int chip_bit = 1; chip_bit <= 3; ++chip_bit) {
        SCOPED_TRACE(chip_bit);
        HexFixture f(chip_bit, 16, 8);
        // fuse_erased[1] 0x0123 becomes the label unchanged; fuse_or's 0x0800 is applied only to
        // words read from a file.
        f.chip.fuse_blank[1] = 0x0FFF;
        f.chip.fuse_erased[1] = 0x0123;
        f.chip.fuse_or = 0x0800;
        f.image.set_rom_cell(0, QStringLiteral("0ABC"));
        f.image.set_lab_id1(QStringLiteral("0x12345678"));
        for (int k = 1; k <= 7; ++k)
            f.image.set_lab_fuse(k, QStringLiteral("0x1234"));
        const ImportResult r = f.load(QByteArray());
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.data_taken);
        EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0ABC"));
        // The ID label is rebuilt all FF, at 16 digits for the 16-bit core and 8 otherwise.
        EXPECT_EQ(f.image.lab_id1(), chip_bit == 3 ? QStringLiteral("0xFFFFFFFFFFFFFFFF") : QStringLiteral("0xFFFFFFFF"));
        EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x0123")) << "the erased value, without the forced bits";
        EXPECT_EQ(f.image.lab_fuse(2), chip_bit == 3 ? QStringLiteral("0x3FFF") : QStringLiteral("0xFFFF"));
    }
}

// ---- Raw images ----

TEST(HexImportRaw, ImagesLongerAndShorterThanTheMemory)
{
    // Byte memory: longer than the memory fills every cell and ignores the rest.
    HexFixture bytes(4, 16, 0);
    // Forty bytes 0x40 to 0x67 into 16 byte cells: cells 0 to 15 get 0x40 to 0x4F, and the rest is
    // ignored.
    QByteArray data;
    for (int i = 0; i < 40; ++i)
        data += char(0x40 + i);
    ImportResult r = bytes.load(data, QStringLiteral("in.bin"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.data_taken);
    EXPECT_EQ(r.kind, ImageFileKind::Raw);
    EXPECT_EQ(bytes.image.rom_cell(0), QStringLiteral("40"));
    EXPECT_EQ(bytes.image.rom_char(1), QStringLiteral("A"));
    EXPECT_EQ(bytes.image.rom_cell(15), QStringLiteral("4F"));

    // Shorter: the cells beyond keep their text; an odd last byte is half a word and dropped.
    HexFixture words(5, 16, 0);
    ASSERT_TRUE(words.load(QByteArray("\x42\x41\x44\x43\x99", 5), QStringLiteral("in.bin")).ok());
    EXPECT_EQ(words.image.rom_cell(0), QStringLiteral("4142"));
    EXPECT_EQ(words.image.rom_cell(1), QStringLiteral("4344"));
    EXPECT_EQ(words.image.rom_cell(2), QStringLiteral("FFFF"));

    // 64 KiB of 0x11 fills all 16 program words, yet the EEPROM and ID labels stay blank.
    HexFixture core16(3, 16, 8);
    QByteArray long16(0x10000, '\x11');
    ASSERT_TRUE(core16.load(long16, QStringLiteral("in.bin")).ok());
    EXPECT_EQ(core16.image.rom_cell(15), QStringLiteral("1111"));
    EXPECT_EQ(core16.image.eeprom_cell(0), QStringLiteral("FF")) << "a raw 16-bit image holds program memory only";
    EXPECT_EQ(core16.image.lab_id1(), QStringLiteral("0xFFFFFFFFFFFFFFFF"));
}

// Raw 12- and 14-bit images are read as a word array indexed by word address, using the same
// masking and merging as HEX.
TEST(HexImportRaw, WordsOfThe12And14BitCoresByTheirAddress)
{
    // Word i at file bytes 2i, 2i+1: program memory, EEPROM from word 0x2100,
    // the 14-bit ID from 0x2000, configuration at 0xFFF / 0x2007 and 0x2008.
    auto raw = [](int words, std::initializer_list<std::pair<int, int>> set) {
        // A zero-filled image of words×2 bytes; each listed word is written low byte first at
        // bytes 2i and 2i+1.
        QByteArray out(2 * words, '\0');
        for (auto [i, word] : set) {
            out[2 * i] = char(word & 0xFF);
            out[2 * i + 1] = char(word >> 8);
        }
        return out;
    };
    HexFixture f12(1, 16, 8);
    f12.chip.fuse_or = 0x0010;
    // 0xF123 masks to 0x0123. Word 15 is the zero padding, so cell 15 reads 0000. Configuration
    // word 0xFFF holds 0xFFE5, which masks to 0x0FE5, and OR fuse_or 0x0010 makes 0x0FF5. Word
    // 0x2101 is EEPROM cell 1, low byte 0x42.
    ASSERT_TRUE(f12.load(raw(0x2102, {{0, 0xF123}, {16, 0x0001}, {0xFFF, 0xFFE5}, {0x2101, 0x0142}}), QStringLiteral("in.bin"))
                    .ok());
    EXPECT_EQ(f12.image.rom_cell(0), QStringLiteral("0123"));
    EXPECT_EQ(f12.image.rom_cell(15), QStringLiteral("0000"));
    EXPECT_EQ(f12.image.lab_id1(), QStringLiteral("0xFFFFFFFF")) << "a raw 12-bit image carries no ID";
    EXPECT_EQ(f12.image.lab_fuse(1), QStringLiteral("0x0FF5")) << "masked to 12 bits, AND blank, OR forced bits";
    EXPECT_EQ(f12.image.eeprom_cell(1), QStringLiteral("42"));
    EXPECT_EQ(f12.image.eeprom_char(1), QStringLiteral("B"));

    HexFixture f14(2, 16, 8);
    f14.chip.fuse_enabled[2] = true;
    // ID words 0x2000 to 0x2003 contribute their low bytes 0B, 00, 00, 0C. Words 0x2007 and 0x2008
    // are configuration words 1 and 2; word 2 is read because fuse_enabled[2] is set.
    ASSERT_TRUE(f14.load(raw(0x2102, {{1, 0xFFFF}, {0x2000, 0x0A0B}, {0x2003, 0x0C}, {0x2007, 0x3F71}, {0x2008, 0x1234}}),
                         QStringLiteral("in.bin"))
                    .ok());
    EXPECT_EQ(f14.image.rom_cell(1), QStringLiteral("3FFF"));
    EXPECT_EQ(f14.image.lab_id1(), QStringLiteral("0x0B00000C"));
    EXPECT_EQ(f14.image.lab_fuse(1), QStringLiteral("0x3F71"));
    EXPECT_EQ(f14.image.lab_fuse(2), QStringLiteral("0x1234"));
}

// Unlike an empty HEX file, an empty raw file leaves the labels exactly as they were.
TEST(HexImportRaw, EmptyFileChangesNothing)
{
    for (int chip_bit = 1; chip_bit <= 5; ++chip_bit) {
        SCOPED_TRACE(chip_bit);
        HexFixture f(chip_bit, 16, 8);
        f.image.set_lab_fuse(1, QStringLiteral("0x1234"));
        f.image.set_lab_id1(QStringLiteral("0x12345678"));
        const ImportResult r = f.load(QByteArray(), QStringLiteral("in.bin"));
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.data_taken);
        EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x1234"));
        EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x12345678"));
    }
}

// ---- Failures and the copy ----

TEST(HexImport, MissingFileLeavesTheImageAndSaysWhy)
{
    // A failed open reports OpenFailed with a non-empty error, still names the kind chosen by the
    // extension, and leaves the program buffer and ID untouched.
    for (const char* name : {"missing.hex", "missing.bin"}) {
        HexFixture f(2, 16, 8);
        const QString rom = f.image.buffer_rom();
        const QString id = f.image.lab_id1();
        const ImportResult r = read_image_file(f.image, f.path(QString::fromLatin1(name)));
        EXPECT_EQ(r.status, ImportResult::OpenFailed) << name;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.kind, QByteArray(name).endsWith(".hex") ? ImageFileKind::IntelHex : ImageFileKind::Raw);
        EXPECT_EQ(f.image.buffer_rom(), rom);
        EXPECT_EQ(f.image.lab_id1(), id);
    }
}

// BufferImage copies can be filled away from the shown image. Only take_content then updates the
// original, raising one Cells and one Labels notification.
TEST(HexImport, ReadIntoACopyAndTakeItOver)
{
    HexFixture f(2, 16, 8);
    int cells = 0;
    int labels = 0;
    // Each notification kind is counted separately so the totals can be checked after the
    // takeover.
    f.image.observe([&](ImageChange c) {
        cells += c == ImageChange::Cells;
        labels += c == ImageChange::Labels;
    });
    BufferImage copy(f.image);
    // ID word 0 is given as 07, so the ID label becomes 0x07FFFFFF once taken over.
    write_bytes(f.path(QStringLiteral("in.hex")), data_record(0, {0x34, 0x12}) + data_record(0x4000, {7, 0}) + kEndRecord);
    ASSERT_TRUE(read_image_file(copy, f.path(QStringLiteral("in.hex"))).ok());
    EXPECT_EQ(cells + labels, 0) << "the copy has no views";
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("3FFF"));

    // Before this call the original still shows 3FFF in cell 0.
    f.image.take_content(std::move(copy));
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("1234"));
    EXPECT_EQ(f.image.rom_char(0), QStringLiteral(".4"));
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x07FFFFFF"));
    EXPECT_EQ(cells, 1);
    EXPECT_EQ(labels, 1);
}

// Core format 9 is not one the reader maps, so the load succeeds without taking any data.
TEST(HexImport, ChipWithoutCoreFormatReadsNothing)
{
    HexFixture f(9, 16, 0);
    const QString rom = f.image.buffer_rom();
    const ImportResult r = f.load(data_record(0, {0x34, 0x12}) + kEndRecord);
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.data_taken);
    EXPECT_EQ(f.image.buffer_rom(), rom);
}

} // namespace
