/*
 * Checks BufferImage, the grid model of a chip's program and EEPROM buffer, on chips that
 * ImageFixture builds for each core format. Each area has a header row, followed by rows of eight
 * cells. A row holds an address cell, eight data cells, an empty column, eight character columns
 * and a closing empty column. Program and EEPROM addresses map to these cell positions. Beyond the
 * layout, the tests cover the captions of the configuration, ID, calibration, bandgap and checksum
 * labels. They also cover how the text in rom_image_hex and eeprom_image_hex is spread into cells,
 * and which words the checksum adds for each core format.
 */
#include "image/image_fixture.h"
#include "state/edition.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Reads all kColumns cells of one grid row, so a whole row can be compared in one check.
QStringList row_texts(const BufferImage& image, int row)
{
    QStringList out;
    for (int col = 0; col < BufferImage::kColumns; ++col)
        out << image.cell(row, col);
    return out;
}

// A header row has an empty address cell, the area name between dashes over the first data
// columns, and empty cells for the rest, nineteen entries in all.
QStringList header(const char* area)
{
    return {"", "----", QString::fromLatin1(area), "DATA", "----", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
}

// An address cell, eight equal data cells, an empty separator, eight equal character cells and an
// empty last cell, nineteen entries in all.
QStringList data_row(const QString& address, const QString& data, const QString& chars)
{
    QStringList out{address};
    for (int i = 0; i < 8; ++i)
        out << data;
    out << QString();
    for (int i = 0; i < 8; ++i)
        out << chars;
    out << QString();
    return out;
}

// ---- Layout and address mapping ----

struct LayoutCase {
    int chip_bit;
    int64_t rom_size;
    int32_t eeprom_size;
    // The total number of grid rows, headers included.
    int rows;
    int eeprom_header; // -1: none
    // The text of an erased program cell for this core format.
    const char* blank;
    // What the character columns show for a blank program cell.
    const char* rom_chars;
};

TEST(ImageLayout, RowsHeadersAndBlankCellsPerCoreFormat)
{
    // Rows count one ROM header and rom_size / 8 program rows, then, when there is EEPROM, one
    // header and eeprom_size / 8 rows. 64 and 16 give 1 + 8 + 1 + 2 = 12; 20 and 12 give 1 + 2 + 1
    // + 1 = 5, because partial rows are dropped.
    const LayoutCase cases[] = {
        {2, 64, 0, 9, -1, "3FFF", "?."},   // no EEPROM: no header row
        {2, 64, 5, 10, 9, "3FFF", "?."},   // 1 to 7 bytes: header row, no EEPROM rows
        {2, 64, 16, 12, 9, "3FFF", "?."},  // normal
        {1, 32, 16, 8, 5, "0FFF", ".."},
        {3, 64, 8, 11, 9, "FFFF", ".."},
        {4, 128, 0, 17, -1, "FF", "."},
        {5, 64, 0, 9, -1, "FFFF", ".."},
        {2, 20, 12, 5, 3, "3FFF", "?."},   // no whole last rows: 2 program rows, 1 EEPROM row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chip_bit " << c.chip_bit << " rom " << c.rom_size << " ee " << c.eeprom_size);
        ImageFixture f(c.chip_bit, c.rom_size, c.eeprom_size);
        const BufferImage& im = f.image;
        const int r = int(c.rom_size / 8);
        const int e = int(c.eeprom_size / 8);
        ASSERT_EQ(im.row_count(), c.rows);
        EXPECT_EQ(im.eeprom_header_row(), c.eeprom_header);
        EXPECT_EQ(row_texts(im, 0), header("ROM"));
        // Addresses count locations, eight per row, shown as four upper-case hex digits and a
        // colon: row 2 shows 0008:.
        for (int row = 1; row <= r; ++row)
            EXPECT_EQ(row_texts(im, row), data_row(QStringLiteral("%1:").arg((row - 1) * 8, 4, 16, QLatin1Char('0')).toUpper(),
                                                    QLatin1String(c.blank), QLatin1String(c.rom_chars)));
        if (c.eeprom_header >= 0) {
            EXPECT_EQ(row_texts(im, c.eeprom_header), header("EEROM"));
            // EEPROM rows start two below the last program row, that is, after their header, and
            // hold FF cells that show one dot each.
            for (int i = 0; i < e; ++i)
                EXPECT_EQ(row_texts(im, r + 2 + i),
                          data_row(QStringLiteral("%1:").arg(i * 8, 4, 16, QLatin1Char('0')).toUpper(), "FF", "."));
        }
        // buffer_rom joins all the program cells, so a blank image is the blank text repeated 8 *
        // R times.
        EXPECT_EQ(im.buffer_rom(), QString(QLatin1String(c.blank)).repeated(8 * r));
        EXPECT_EQ(im.buffer_eeprom(), QStringLiteral("FF").repeated(8 * e));
        // A row past the grid reads as empty text.
        EXPECT_EQ(im.cell(c.rows, 1), QString()) << "no row past the grid";
    }
}

TEST(ImageLayout, AddressMappingOfProgramAndEepromCells)
{
    ImageFixture f(2, 64, 16); // R = 8, E = 2
    using P = BufferImage::CellPos;
    // Location n sits at row 1 + n / 8 and column 1 + n % 8: 13 gives row 2, column 6.
    EXPECT_EQ(f.image.rom_pos(0), (P{1, 1}));
    EXPECT_EQ(f.image.rom_pos(13), (P{2, 6}));
    EXPECT_EQ(f.image.rom_pos(63), (P{8, 8}));
    EXPECT_FALSE(f.image.rom_pos(64).valid());
    EXPECT_FALSE(f.image.rom_pos(-1).valid());
    // EEPROM byte n sits at row R + 2 + n / 8: byte 9 gives row 11, column 2.
    EXPECT_EQ(f.image.eeprom_pos(0), (P{10, 1}));
    EXPECT_EQ(f.image.eeprom_pos(9), (P{11, 2}));
    EXPECT_FALSE(f.image.eeprom_pos(16).valid());

    // The characters of location n lie in column 10 + n % 8, so those of location 13 land in
    // column 15; in word form 0x12 shows as a dot and 0x34 as 4.
    f.image.set_rom_cell(13, QStringLiteral("1234"), CharForm::Word);
    EXPECT_EQ(f.image.cell(2, 6), QStringLiteral("1234"));
    EXPECT_EQ(f.image.cell(2, 15), QStringLiteral(".4"));
    // In two-character form the byte 0x41 shows as A followed by a dot.
    f.image.set_eeprom_cell(9, QStringLiteral("41"), CharForm::TwoChar);
    EXPECT_EQ(f.image.cell(11, 2), QStringLiteral("41"));
    EXPECT_EQ(f.image.eeprom_char(9), QStringLiteral("A."));

    // Writes to cells that do not exist change nothing.
    const QString before = f.image.buffer_rom() + f.image.buffer_eeprom();
    f.image.set_rom_cell(64, QStringLiteral("0000"), CharForm::Word);
    f.image.set_eeprom_cell(16, QStringLiteral("00"));
    // Row 12 lies past a 12-row grid and column 19 past the last column.
    f.image.set_cell(12, 1, QStringLiteral("00"));
    f.image.set_cell(0, 19, QStringLiteral("00"));
    EXPECT_EQ(f.image.buffer_rom() + f.image.buffer_eeprom(), before);
    EXPECT_EQ(f.image.row_count(), 12);
}

TEST(ImageLayout, AddressesGrowPastFourDigitsAndCatalogueSizesAreBounded)
{
    // 0x10010 locations need five address digits: location 0x10008 shows 10008:.
    ImageFixture f(4, 0x10010, 0);
    EXPECT_EQ(f.image.cell(f.image.rom_pos(0x10008).row, 0), QStringLiteral("10008:"));

    // Negative catalogue sizes leave only the ROM header row and no cells.
    f.chip.rom_size = -8;
    f.chip.eeprom_size = -16;
    f.image.clrbuffer();
    EXPECT_EQ(f.image.row_count(), 1);
    EXPECT_TRUE(f.image.buffer_rom().isEmpty());

    // A size of 2^40 locations is capped at kMaxCells.
    f.chip.rom_size = int64_t(1) << 40;
    f.image.clrbuffer();
    EXPECT_EQ(f.image.rom_cells(), BufferImage::kMaxCells);
}

TEST(ImageLayout, ClearSwitchesSerialNumberingOffAndKeepsLabels)
{
    ImageFixture f;
    f.image.serial.inc_enabled = true;
    f.image.set_lab_fuse(1, QStringLiteral("0x1234"));
    f.image.set_rom_cell(0, QStringLiteral("0000"), CharForm::Word);
    // clrbuffer turns serial numbering off and blanks the cells, but keeps the fuse labels.
    f.image.clrbuffer();
    EXPECT_FALSE(f.image.serial.inc_enabled);
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.rom_char(0), QStringLiteral("?."));
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x1234"));
}

TEST(ImageLayout, AChipChangeResizesAndTellsTheViews)
{
    ImageFixture f(2, 64, 16);
    QStringList seen;
    // Records the change codes in the order the views receive them.
    f.image.observe([&](ImageChange c) { seen << QString::number(int(c)); });
    f.chip.rom_size = 128;
    f.chip.eeprom_size = 0;
    // A resize sends LayoutAboutToChange and then Layout, in that order.
    f.image.clrbuffer();
    EXPECT_EQ(seen, (QStringList{QString::number(int(ImageChange::LayoutAboutToChange)),
                                 QString::number(int(ImageChange::Layout))}));
    EXPECT_EQ(f.image.row_count(), 17);
    // With no EEPROM and 16 program rows, row 9 becomes a program row.
    EXPECT_EQ(f.image.cell(9, 1), QStringLiteral("3FFF")) << "row 9 was the EEPROM header";
    EXPECT_EQ(f.image.cell(9, 5), QStringLiteral("3FFF"));
}

// ---- Labels ----

TEST(ImageLabels, DesignCaptionsUntilTheFirstChipChoice)
{
    // An image built before any chip choice has no rows and shows fixed label captions; only the
    // checksum caption differs by edition.
    VirtualClock clock;
    RecordingUi ui;
    Tchip_param chip;
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        Context ctx{clock, ui, *ed, QString()};
        BufferImage im(ctx, chip);
        EXPECT_EQ(im.lab_id1(), QStringLiteral("0xFFFFFFFFFFFFFFFF"));
        EXPECT_EQ(im.lab_fuse(7), QStringLiteral("0xFFFF"));
        EXPECT_EQ(im.lab_cal(), QStringLiteral("OSCCAL    0x3FFF"));
        EXPECT_EQ(im.lab_band(), QStringLiteral("BandGap   11"));
        EXPECT_EQ(im.lab_checksum(), ed == &chinese_edition() ? QStringLiteral("校验和(checksum)  0xFFFF")
                                                               : QStringLiteral("Checksum  0xFFFF"));
        EXPECT_EQ(im.row_count(), 0);
    }
}

TEST(ImageLabels, ClearWindowsSetsTheBlanksOfTheCoreFormat)
{
    struct Case {
        int chip_bit;
        // Sets fuse_enabled[2], which decides the blank of word two.
        bool second_word;
        const char* fuse1;
        const char* fuse2;
        const char* id;
    };
    // Word one's blank follows the format: 0x0FFF for 1, 0x3FFF for 2 and 0xFFFF for the rest.
    // Word two is 0x3FFF only when enabled on formats 2 and 5. The ID shows 16 digits only on
    // format 3.
    const Case cases[] = {
        {1, false, "0x0FFF", "0xFFFF", "0xFFFFFFFF"},
        {2, false, "0x3FFF", "0xFFFF", "0xFFFFFFFF"},
        {2, true, "0x3FFF", "0x3FFF", "0xFFFFFFFF"},
        {3, true, "0xFFFF", "0xFFFF", "0xFFFFFFFFFFFFFFFF"},
        {4, false, "0xFFFF", "0xFFFF", "0xFFFFFFFF"},
        {5, true, "0xFFFF", "0x3FFF", "0xFFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip_bit);
        ImageFixture f(c.chip_bit);
        f.chip.fuse_enabled[2] = c.second_word;
        for (int k = 1; k <= 7; ++k)
            f.image.set_lab_fuse(k, QStringLiteral("0x1234"));
        f.image.set_lab_cal(QStringLiteral("OSCCAL   0x3412"));
        f.image.set_lab_band(QStringLiteral("BandGap  01"));
        f.image.set_lab_checksum(QStringLiteral("x"));
        // clrwindows resets the fuse, ID and checksum labels, but leaves the calibration and
        // bandgap labels as they were set.
        f.image.clrwindows();
        EXPECT_EQ(f.image.lab_fuse(1), QLatin1String(c.fuse1));
        EXPECT_EQ(f.image.lab_fuse(2), QLatin1String(c.fuse2));
        for (int k = 3; k <= 7; ++k)
            EXPECT_EQ(f.image.lab_fuse(k), QStringLiteral("0xFFFF"));
        EXPECT_EQ(f.image.lab_id1(), QLatin1String(c.id));
        EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("校验和(checksum) 0xFFFF"));
        EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL   0x3412"));
        EXPECT_EQ(f.image.lab_band(), QStringLiteral("BandGap  01"));
    }
}

// ---- The values the labels show ----

TEST(ImageValues, WordsAndIdBytesReadBackAsWrittenWhateverTheCaptionsLetterCase)
{
    ImageFixture f(3);
    f.image.set_config_word(7, 0x00AB);
    EXPECT_EQ(f.image.lab_fuse(7), QStringLiteral("0x00AB"));
    EXPECT_EQ(f.image.config_word(7), 0x00AB);
    f.image.set_lab_fuse(1, QStringLiteral("0x3f7a")); // as a HEX file may give it
    EXPECT_EQ(f.image.config_word(1), 0x3F7A);

    // The bytes go into the ID caption in order, two digits each; format 3 shows all eight.
    const std::array<uint8_t, 8> id{0x01, 0x02, 0xA3, 0xB4, 0x05, 0x06, 0x07, 0x08};
    f.image.set_id_bytes(id);
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x0102A3B405060708"));
    EXPECT_EQ(f.image.id_byte(3), 0xA3);
    ImageFixture core14(2);
    core14.image.set_id_bytes(id);
    EXPECT_EQ(core14.image.lab_id1(), QStringLiteral("0x0102A3B4")) << "the 14-bit core shows four";
    EXPECT_EQ(core14.image.id_byte(5), 0xFF) << "a byte the caption lacks reads erased";
}

TEST(ImageValues, TheBandgapBitsGoIntoWordOneAndTheirLabel)
{
    // The digit replaces the top hex digit of word one, so 0x3ff4 with 2 gives 0x2FF4, and the
    // label shows it as two binary digits; 0xF still goes into the word but leaves the label as it
    // was.
    const struct {
        int digit;
        const char* fuse1;
        const char* band;
    } cases[] = {
        {0, "0x0FF4", "BandGap  00"}, {1, "0x1FF4", "BandGap  01"}, {2, "0x2FF4", "BandGap  10"},
        {3, "0x3FF4", "BandGap  11"}, {0xF, "0xFFF4", "BandGap  01"}, // above 3: the label stays
    };
    for (const auto& c : cases) {
        ImageFixture f(2);
        f.image.set_lab_fuse(1, QStringLiteral("0x3ff4"));
        f.image.set_lab_band(QStringLiteral("BandGap  01"));
        f.image.set_band_gap(c.digit);
        EXPECT_EQ(f.image.lab_fuse(1), QLatin1String(c.fuse1)) << c.digit;
        EXPECT_EQ(f.image.lab_band(), QLatin1String(c.band)) << c.digit;
    }
    // The top hex digit 2 of 0x2FE4 shows as 10; 0x4000 gives empty text.
    EXPECT_EQ(BufferImage::band_gap_text(0x2FE4), QStringLiteral("10"));
    EXPECT_EQ(BufferImage::band_gap_text(0x4000), QString());
}

TEST(ImageValues, TheCalibrationWordFillsTheLastLocationItsCharactersAndItsLabel)
{
    ImageFixture f(2, 64, 16);
    const QString blank = f.image.rom_cell(62);
    // set_cal_word writes location 63, the last of 64, and the calibration label; location 62
    // keeps its blank.
    f.image.set_cal_word(0x3441);
    EXPECT_EQ(f.image.rom_cell(63), QStringLiteral("3441"));
    // 0x34 shows as 4 and 0x41 as A.
    EXPECT_EQ(f.image.rom_char(63), QStringLiteral("4A"));
    EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL   0x3441"));
    EXPECT_EQ(f.image.rom_cell(62), blank) << "only the last location";
}

// ---- Character forms ----

TEST(ImageCharacters, EepromFormOfHexTextByCoreFormatAndEdition)
{
    // Only the Chinese edition on core format 2 shows EEPROM bytes in one-character form; every
    // other pairing uses two.
    for (int bit : {1, 2, 3}) {
        ImageFixture zh(bit, 64, 16, chinese_edition());
        ImageFixture en(bit, 64, 16, english_edition());
        EXPECT_EQ(zh.image.eeprom_hex_char_form(), bit == 2 ? CharForm::OneChar : CharForm::TwoChar) << bit;
        EXPECT_EQ(en.image.eeprom_hex_char_form(), CharForm::TwoChar) << bit;
    }
    EXPECT_EQ(ImageFixture(4).image.rom_char_form(), CharForm::OneChar);
    EXPECT_EQ(ImageFixture(5).image.rom_char_form(), CharForm::Word);
}

// ---- Spread ----

TEST(ImageSpread, ProgramTextFillsCellsWithTheirCharacters)
{
    ImageFixture f(2, 64, 16);
    // 0x0D is shown as a dot, so location 1, 0D41, reads as a dot followed by A.
    f.image.rom_image_hex = QStringLiteral("41420D41") + QStringLiteral("3FFF").repeated(62);
    // Spreading consumes the text and leaves rom_image_hex empty.
    f.image.str_rom_to_buffer();
    EXPECT_TRUE(f.image.rom_image_hex.isEmpty());
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("4142"));
    EXPECT_EQ(f.image.rom_char(0), QStringLiteral("AB"));
    EXPECT_EQ(f.image.rom_char(1), QStringLiteral(".A"));

    ImageFixture b(4, 16, 0);
    // On format 4 each cell is one byte; 0x20 shows as a space and 0x7F as a dot.
    b.image.rom_image_hex = QStringLiteral("41207F");
    b.image.str_rom_to_buffer();
    EXPECT_EQ(b.image.buffer_rom(), QStringLiteral("41207F") + QStringLiteral("FF").repeated(13));
    EXPECT_EQ(b.image.rom_char(0), QStringLiteral("A"));
    EXPECT_EQ(b.image.rom_char(1), QStringLiteral(" "));
    EXPECT_EQ(b.image.rom_char(2), QStringLiteral("."));
    EXPECT_EQ(b.image.rom_char(3), QStringLiteral(".")) << "untouched blank";
}

TEST(ImageSpread, EepromTextTakesTheTwoCharacterForm)
{
    ImageFixture f(2, 64, 16);
    f.image.eeprom_image_hex = QStringLiteral("41");
    f.image.str_eeprom_to_buffer();
    EXPECT_EQ(f.image.eeprom_cell(0), QStringLiteral("41"));
    EXPECT_EQ(f.image.eeprom_char(0), QStringLiteral("A."));
    EXPECT_EQ(f.image.eeprom_cell(1), QStringLiteral("FF"));
    EXPECT_TRUE(f.image.eeprom_image_hex.isEmpty());
}

TEST(ImageSpread, SurplusDigitsNeverLeaveTheirArea)
{
    ImageFixture f(2, 64, 12); // 8 program rows, EEPROM header, one EEPROM row
    const QStringList eeprom_header = row_texts(f.image, 9);
    const QStringList eeprom_row = row_texts(f.image, 10);
    // 84 whole words and a two-digit tail: only the first 64 words land, and the rest is dropped
    // without touching the EEPROM rows.
    f.image.rom_image_hex = QStringLiteral("1234").repeated(64 + 20) + QStringLiteral("12");
    f.image.str_rom_to_buffer();
    EXPECT_EQ(f.image.buffer_rom(), QStringLiteral("1234").repeated(64));
    EXPECT_EQ(row_texts(f.image, 9), eeprom_header);
    EXPECT_EQ(row_texts(f.image, 10), eeprom_row);
    EXPECT_TRUE(f.image.rom_image_hex.isEmpty());

    f.image.eeprom_image_hex = QStringLiteral("00").repeated(12); // 12 bytes, 8 cells
    f.image.str_eeprom_to_buffer();
    EXPECT_EQ(f.image.buffer_eeprom(), QStringLiteral("00").repeated(8));
    EXPECT_EQ(f.image.row_count(), 11);
}

TEST(ImageSpread, ShortTextFillsOnlyItsPiecesAndAShortLastPieceStaysShort)
{
    ImageFixture f(2, 16, 0);
    // Seven digits: cell 0 gets 0001, cell 1 gets the three-digit tail 002, and the later cells
    // stay blank.
    f.image.rom_image_hex = QStringLiteral("0001002");
    f.image.str_rom_to_buffer();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0001"));
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("002"));
    EXPECT_EQ(f.image.rom_char(1), QStringLiteral(".."));
    EXPECT_EQ(f.image.rom_cell(2), QStringLiteral("3FFF"));

    f.image.str_rom_to_buffer(); // empty: nothing changes
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0001"));
}

// ---- Checksum ----

QString sum_of(ImageFixture& f)
{
    // Recomputes the checksum and returns the label's last four characters, that is, the hex sum
    // without the edition's caption.
    f.image.calc_checksum();
    return f.image.lab_checksum().right(4);
}

TEST(ImageChecksum, FourteenBitBlankImageOfTheExample)
{
    // 1024 blank words of 0x3FFF plus word one, 0x3FFF, sum to 0x1003BFF; the label keeps the low
    // 16 bits, 3BFF.
    ImageFixture f(2, 1024, 0);
    f.chip.fuse_enabled[2] = false;
    f.image.clrwindows();
    f.image.calc_checksum();
    EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("校验和(checksum) 0x3BFF"));

    ImageFixture en(2, 1024, 0, english_edition());
    en.image.calc_checksum();
    EXPECT_EQ(en.image.lab_checksum(), QStringLiteral("Checksum 0x3BFF"));
}

TEST(ImageChecksum, WhatEachCoreFormatCounts)
{
    // 8 program locations, 8 EEPROM bytes; values chosen so each term shows.
    struct Case {
        int chip_bit;
        const char* cell;
        const char* sum;
    };
    // Format 5 adds no configuration word, so 8 x 0x0102 = 0x0810; format 4 counts its byte cells
    // only, 8 x 1 = 8.
    const Case cases[] = {
        {1, "0102", "0823"}, // 8 x 0x0102 + fuse1 0x0013
        {2, "0102", "0823"},
        {3, "0102", "009D"}, // 8 x (0x01 + 0x02) + 7 words x (0x00 + 0x13)
        {4, "01", "0008"},
        {5, "0102", "0810"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip_bit);
        ImageFixture f(c.chip_bit, 8, 8);
        f.chip.fuse_enabled[2] = false;
        f.fill_rom(QLatin1String(c.cell));
        for (int k = 1; k <= 7; ++k)
            f.image.set_lab_fuse(k, QStringLiteral("0x0013"));
        const QString sum = sum_of(f);
        EXPECT_EQ(sum, QLatin1String(c.sum));
        // The ID and the data EEPROM never count.
        f.image.set_lab_id1(QStringLiteral("0x0102030405060708"));
        f.image.set_eeprom_cell(0, QStringLiteral("00"));
        EXPECT_EQ(sum_of(f), sum);
    }
}

TEST(ImageChecksum, SecondConfigurationWordOnlyWhenEnabled)
{
    // Word one, 0x0001, always counts; word two, 0x0010, counts only when enabled; word three
    // never counts on this format.
    ImageFixture f(2, 8, 0);
    f.fill_rom(QStringLiteral("0000"));
    f.image.set_lab_fuse(1, QStringLiteral("0x0001"));
    f.image.set_lab_fuse(2, QStringLiteral("0x0010"));
    f.image.set_lab_fuse(3, QStringLiteral("0x0100"));
    f.chip.fuse_enabled[2] = false;
    EXPECT_EQ(sum_of(f), QStringLiteral("0001"));
    f.chip.fuse_enabled[2] = true;
    EXPECT_EQ(sum_of(f), QStringLiteral("0011"));
}

TEST(ImageChecksum, CalibrationWordLeftOutOnlyForTwelveAndFourteenBitCores)
{
    // With cal_word set, location 15, the last one, is left out of the sum only on formats 1 and
    // 2.
    for (int bit : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(bit);
        ImageFixture f(bit, 16, 0);
        f.chip.cal_word = true;
        const QString before = sum_of(f);
        f.image.set_rom_cell(15, bit == 4 ? QStringLiteral("12") : QStringLiteral("0C34"));
        if (bit == 1 || bit == 2)
            EXPECT_EQ(sum_of(f), before);
        else
            EXPECT_NE(sum_of(f), before);
    }
}

TEST(ImageChecksum, TextThatIsNoHexCountsAsMinusOne)
{
    ImageFixture f(2, 8, 0);
    f.fill_rom(QStringLiteral("0000"));
    f.image.set_lab_fuse(1, QStringLiteral("0x0000"));
    // Seven zero words, one word counted as -1 and word one at 0 give -1, shown as FFFF.
    f.image.set_rom_cell(3, QStringLiteral("3FFG"));
    EXPECT_EQ(sum_of(f), QStringLiteral("FFFF"));

    // Locations without cells (a size that is no whole number of rows) count alike.
    ImageFixture g(2, 12, 0);
    // 12 locations make one row of 8 cells; the 4 locations without cells each count -1, which
    // gives FFFC.
    g.fill_rom(QStringLiteral("0000"));
    g.image.set_lab_fuse(1, QStringLiteral("0x0000"));
    EXPECT_EQ(sum_of(g), QStringLiteral("FFFC"));
    ImageFixture h(3, 12, 0);
    h.fill_rom(QStringLiteral("0000"));
    for (int k = 1; k <= 7; ++k)
        h.image.set_lab_fuse(k, QStringLiteral("0x0000"));
    EXPECT_EQ(sum_of(h), QStringLiteral("FFF8")) << "two bytes for each missing word";
}

TEST(ImageChecksum, ButtonShowsTheNewChecksumInABox)
{
    ImageFixture f(2, 1024, 0);
    // show_checksum computes the sum anew and shows it in a message box without an icon.
    f.image.show_checksum();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("校验和"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("当前缓冲区校验和(checksum) 0x3BFF"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);

    ImageFixture en(2, 1024, 0, english_edition());
    en.ctx.busy = true; // also while a command runs
    en.image.show_checksum();
    ASSERT_EQ(en.ui.messages.size(), 1u);
    EXPECT_EQ(en.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(en.ui.messages[0].text, QStringLiteral("Current buffer Checksum 0x3BFF"));
}

} // namespace
