/*
 * Checks the display rules of the image grid. char_form turns a cell's hex digits into the
 * characters shown beside it. serial_highlight picks the cells inside the serial-number range, and
 * header_text picks the cells of the two header rows that carry text.
 */
#include "image/buffer_presentation.h"

#include "image/image_fixture.h"

#include <gtest/gtest.h>

namespace {

// ---- Character forms ----

TEST(ImageCharacters, FormsOfTheirDigits)
{
    struct Case {
        CharForm form;
        const char* text;
        const char* shown;
    };
    // Each digit pair becomes one character, and control codes such as 0D and 7F, bytes above 7E
    // and missing pairs show as '.'. A Word cell gives two characters, so 3FFF gives '?' for 3F
    // and '.' for FF.
    const Case cases[] = {
        {CharForm::Word, "4142", "AB"},    {CharForm::Word, "0D41", ".A"}, {CharForm::Word, "7F20", ". "},
        {CharForm::Word, "3FFF", "?."},    {CharForm::Word, "41", "A."},   {CharForm::Word, "", ".."},
        {CharForm::OneChar, "7F", "."},    {CharForm::OneChar, "20", " "}, {CharForm::OneChar, "41", "A"},
        {CharForm::OneChar, "4", "."},     {CharForm::TwoChar, "41", "A."}, {CharForm::TwoChar, "FF", ".."},
        {CharForm::Word, "6a6B", "jk"}, // letters of either case
        {CharForm::OneChar, "2G", "0"},   // no hex: the byte hex_to_chars makes of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(char_form(c.form, QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
    EXPECT_EQ(showchar4bit(u"4142"), QStringLiteral("AB"));
    EXPECT_EQ(showchar4bit(u"41"), QStringLiteral("A."));
    EXPECT_EQ(showchar2bit(u"41"), QStringLiteral("A"));
}

// ---- Painting rules ----

TEST(ImagePainting, SerialNumberRangeHighlightsOnlyItsDataCells)
{
    ImageFixture f(2, 64, 16);
    auto highlighted = [&] {
        QStringList out;
        for (int row = 0; row < f.image.row_count(); ++row)
            for (int col = 0; col < BufferImage::kColumns; ++col)
                if (serial_highlight(f.image, row, col))
                    out << QStringLiteral("%1,%2").arg(row).arg(col);
        return out;
    };
    f.image.serial.inc_rom = true;
    // ROM locations 6 to 9 are highlighted at row 1, columns 7 and 8, and row 2, columns 1 and 2.
    // The rows sit one lower than in the editor because row 0 is a header.
    f.image.serial.inc_start_add = 6;
    f.image.serial.inc_end_add = 9;
    EXPECT_TRUE(highlighted().isEmpty()) << "numbering off";
    f.image.serial.inc_enabled = true;
    EXPECT_EQ(highlighted(), (QStringList{"1,7", "1,8", "2,1", "2,2"}));

    f.image.serial.inc_rom = false;
    f.image.serial.inc_eeprom = true;
    // EEPROM rows start at 10, after the 8 ROM rows and the second header at row 9. Location 7 is
    // row 10, column 8, and location 8 is row 11, column 1.
    f.image.serial.inc_start_add = 7;
    f.image.serial.inc_end_add = 8;
    EXPECT_EQ(highlighted(), (QStringList{"10,8", "11,1"}));

    f.image.serial.inc_eeprom = false; // the ID
    // With neither area flagged, no grid cell is highlighted.
    EXPECT_TRUE(highlighted().isEmpty());
}

TEST(ImagePainting, HeaderTextsOfBothHeaderRows)
{
    ImageFixture f(2, 64, 16);
    for (int col = 0; col < BufferImage::kColumns; ++col) {
        // Header rows 0 and 9 carry text only in columns 1 to 4.
        EXPECT_EQ(header_text(f.image, 0, col), col >= 1 && col <= 4) << col;
        EXPECT_EQ(header_text(f.image, 9, col), col >= 1 && col <= 4) << col;
        EXPECT_FALSE(header_text(f.image, 1, col));
    }
}

} // namespace
