/*
 * Exercises BufferEditor, which copies the ROM and EEPROM cells of an image into two grids and
 * takes keys and pastes into the selected cell. It also fills address ranges and, on accept, hands
 * both areas back as hex text. ImageFixture(chip_bit, rom_size, eeprom_size) supplies the context,
 * the image and a UI that records the messages the tests inspect. rom_cell_fresh and
 * eeprom_cell_fresh mark a freshly selected cell whose value the first digit replaces. After a
 * refused accept, rom_image_hex and eeprom_image_hex both stay empty.
 */
#include "image/buffer_editor.h"
#include "image/image_fixture.h"
#include "image/image_texts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Area = BufferEditor::Area;

// Looks a text up in the Chinese edition, which ImageFixture uses unless another edition is
// passed, so the refusals below match what fill showed.
QString zh(ImageText id) { return chinese_edition().t(id); }

TEST(BufferEditor, CopiesTheCellsOutOfTheImage)
{
    // Chip bit 2 gives four-digit word cells and chip bit 4 gives two-digit byte cells. With eight
    // cells to a row, 64 ROM cells take 8 rows and 16 EEPROM cells take 2.
    ImageFixture f(2, 64, 16);
    f.image.set_rom_cell(9, QStringLiteral("1234"));
    f.image.set_eeprom_cell(15, QStringLiteral("5A"));
    BufferEditor ed(f.ctx, f.image);
    EXPECT_TRUE(ed.has_eeprom());
    EXPECT_EQ(ed.rows(BufferEditor::Rom), 8);
    EXPECT_EQ(ed.rows(BufferEditor::Eeprom), 2);
    // Column 0 holds the address, so location 9 sits at row 1 (9 / 8) and column 2 (9 % 8 + 1).
    // Unset word cells read 3FFF.
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 1, 2), QStringLiteral("1234"));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 1), QStringLiteral("3FFF"));
    // EEPROM location 15 lands at row 1, column 8.
    EXPECT_EQ(ed.cell(BufferEditor::Eeprom, 1, 8), QStringLiteral("5A"));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 0), QString()); // the address column is no cell

    ImageFixture bytes(4, 32, 0);
    BufferEditor b(bytes.ctx, bytes.image);
    EXPECT_FALSE(b.has_eeprom());
    EXPECT_EQ(b.rows(BufferEditor::Eeprom), 0);
    EXPECT_EQ(b.cell_width(BufferEditor::Rom), 2);
    // A byte-wide ROM shows its unset cells as FF.
    EXPECT_EQ(b.cell(BufferEditor::Rom, 3, 8), QStringLiteral("FF"));
}

TEST(BufferEditor, KeysInAFreshCellReplaceIt)
{
    ImageFixture f(2, 64, 16);
    BufferEditor ed(f.ctx, f.image);
    const Area rom = BufferEditor::Rom;
    // Selecting a cell marks it fresh, so the first digit replaces the whole value instead of
    // being appended.
    ed.select(rom, 0, 1);
    EXPECT_TRUE(ed.rom_cell_fresh);
    ed.key(rom, u'1');
    EXPECT_FALSE(ed.rom_cell_fresh);
    EXPECT_EQ(ed.cell(rom, 0, 1), QStringLiteral("1"));
    ed.key(rom, u'a'); // lower case enters as upper
    ed.key(rom, u'g'); // no hex: dropped
    // The blank is dropped as well, so F and 0 follow straight on: 1, A, F and 0 fill the
    // four-digit width.
    ed.key(rom, u' ');
    ed.key(rom, u'f');
    ed.key(rom, u'0');
    ed.key(rom, u'9'); // past the width: dropped
    EXPECT_EQ(ed.cell(rom, 0, 1), QStringLiteral("1AF0"));
    // Backspace removes only the last digit.
    ed.key(rom, u'\b');
    EXPECT_EQ(ed.cell(rom, 0, 1), QStringLiteral("1AF"));

    // The grids keep their own flag.
    ed.select(BufferEditor::Eeprom, 0, 1);
    // Selecting in one grid clears only that grid's flag. The EEPROM cell picked before stays
    // fresh while ROM keys arrive.
    ed.select(rom, 0, 3);
    ed.key(rom, u'5');
    EXPECT_TRUE(ed.eeprom_cell_fresh);
    ed.key(BufferEditor::Eeprom, u'7');
    EXPECT_EQ(ed.cell(BufferEditor::Eeprom, 0, 1), QStringLiteral("7"));
    // The address column takes nothing.
    ed.select(rom, 1, 0);
    // Row 1, column 0 is an address, so the key changes no cell and location 8 keeps 3FFF.
    ed.key(rom, u'1');
    EXPECT_EQ(ed.cell(rom, 1, 1), QStringLiteral("3FFF"));
}

TEST(BufferEditor, OnlyAKeyThatPutsSomethingInEmptiesAFreshCell)
{
    struct Case {
        const char16_t* keys; // typed one after the other on a freshly chosen cell holding 3FFF
        const char* cell;
        bool still_fresh;
    };
    // Keys that insert no digit (Enter, Escape, a blank, a non-hex letter) leave the cell fresh
    // and keep its value. Backspace counts as input and empties the cell. In "\rg5" the cell is
    // still fresh when the 5 arrives, so 5 replaces 3FFF.
    const Case cases[] = {
        {u"1", "1", false},
        {u"a", "A", false},
        {u"\b", "", false},     // Backspace empties it
        {u"\r", "3FFF", true},  // Enter keeps the value the user meant to confirm
        {u"g", "3FFF", true},    // no hex digit: nothing goes in
        {u" ", "3FFF", true},
        {u"\x1b", "3FFF", true},
        {u"\rg5", "5", false},  // the cell stays fresh until a digit comes
        {u"\r\b", "", false},
    };
    for (const auto& c : cases) {
        ImageFixture f(2, 64, 16);
        BufferEditor ed(f.ctx, f.image);
        ed.select(BufferEditor::Rom, 0, 1);
        for (const char16_t* k = c.keys; *k; ++k)
            ed.key(BufferEditor::Rom, QChar(*k));
        const std::string name = QString::fromUtf16(c.keys).toStdString();
        EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 1), QString::fromLatin1(c.cell)) << name;
        EXPECT_EQ(ed.rom_cell_fresh, c.still_fresh) << name;
        // Checks that no key spills into the next location, shown at column 2.
        EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 2), QStringLiteral("3FFF")) << name << ": its neighbour untouched";
    }
}

TEST(BufferEditor, PastedTextGoesInAsHexDigitsOrNotAtAll)
{
    struct Case {
        const char16_t* pasted;
        bool fresh;
        const char* cell;
    };
    // A paste is filtered like hex_entry, so "0x1f" keeps 0, 1 and F. It enters only if the
    // filtered digits fit: counted from empty for a fresh cell, and after the existing digits
    // otherwise. 3FFF followed by 45 would be six digits, so that case is refused.
    const Case cases[] = {
        {u"12 ab", true, "12AB"},
        {u"0x1f", true, "01F"},
        {u"12345", true, "3FFF"},  // too long: nothing enters, the fresh cell keeps its value
        {u"45", false, "3FFF"},    // does not fit behind the digits there
        {u"45", true, "45"},       // fits an empty cell: replaces the fresh one
        {u"zz", true, "3FFF"},
        {u"", true, "3FFF"},
    };
    for (const auto& c : cases) {
        ImageFixture f(2, 64, 16);
        BufferEditor ed(f.ctx, f.image);
        ed.select(BufferEditor::Rom, 0, 1);
        if (!c.fresh)
            ed.rom_cell_fresh = false;
        ed.paste(BufferEditor::Rom, c.pasted);
        EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 1), QString::fromLatin1(c.cell)) << QString::fromUtf16(c.pasted).toStdString();
    }
}

TEST(BufferEditor, FillChecksInOrderAndFillsTheRange)
{
    struct Case {
        int chip_bit;
        Area area;
        const char* start;
        const char* end;
        const char* value;
        std::optional<ImageText> refusal;
    };
    const Area rom = BufferEditor::Rom, ee = BufferEditor::Eeprom;
    // The cases follow the order of fill's checks: blank start, blank end, blank value, a value
    // shorter than the cell width, start past the area, end past the area, then start above end.
    // Addresses are hex, so "40" is 64, the first address past the ROM, and "10" is 16, the first
    // past the EEPROM.
    const Case cases[] = {
        {2, rom, "", "", "", ImageText::FillStartBlank},
        {2, rom, "0", "", "", ImageText::FillEndBlank},
        {2, rom, "0", "7", "", ImageText::RomFillValueBlank},
        {2, rom, "0", "7", "3FF", ImageText::RomFillValueShort4},
        {4, rom, "0", "7", "F", ImageText::RomFillValueShort2},
        {2, rom, "40", "40", "1234", ImageText::RomFillStartTooHigh}, // start = rom_size
        {2, rom, "0", "40", "1234", ImageText::RomFillEndTooHigh},
        {2, rom, "10", "F", "1234", ImageText::FillStartAboveEnd},
        {2, rom, "0", "7", "3FFF", std::nullopt},
        {2, ee, "", "", "", ImageText::FillStartBlank},
        {2, ee, "0", "F", "", ImageText::EepromFillValueBlank},
        {2, ee, "0", "F", "1", ImageText::EepromFillValueShort},
        {2, ee, "10", "10", "12", ImageText::EepromFillStartTooHigh}, // start = eeprom_size
        {2, ee, "0", "10", "12", ImageText::EepromFillEndTooHigh},
        {2, ee, "3", "2", "12", ImageText::FillStartAboveEnd},
        {2, ee, "0", "F", "12", std::nullopt},
    };
    for (const auto& c : cases) {
        ImageFixture f(c.chip_bit, 64, 16);
        BufferEditor ed(f.ctx, f.image);
        // Labels each case's failures with area, range and value.
        SCOPED_TRACE(QStringLiteral("%1 %2..%3 = %4").arg(c.area).arg(c.start, c.end, c.value).toStdString());
        const bool filled = ed.fill(c.area, QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                                    QString::fromLatin1(c.value));
        // fill returns true only when nothing was refused. Each refusal shows exactly one message,
        // with the edition's error caption and icon.
        EXPECT_EQ(filled, !c.refusal);
        if (c.refusal) {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, zh(*c.refusal));
            EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错"));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        }
    }
}

TEST(BufferEditor, FillWritesFromStartToEndInclusive)
{
    ImageFixture f(2, 64, 16);
    BufferEditor ed(f.ctx, f.image);
    // Both ends are included. Locations 6 to 9 run from row 0, column 7 to row 1, column 2, while
    // their neighbours 5 and 10 keep 3FFF.
    ASSERT_TRUE(ed.fill(BufferEditor::Rom, QStringLiteral("0006"), QStringLiteral("0009"), QStringLiteral("1234")));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 6), QStringLiteral("3FFF"));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 0, 7), QStringLiteral("1234"));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 1, 2), QStringLiteral("1234"));
    EXPECT_EQ(ed.cell(BufferEditor::Rom, 1, 3), QStringLiteral("3FFF"));
    // A one-address range writes a single cell, EEPROM location 15.
    ASSERT_TRUE(ed.fill(BufferEditor::Eeprom, QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("AB")));
    EXPECT_EQ(ed.cell(BufferEditor::Eeprom, 1, 8), QStringLiteral("AB"));
    EXPECT_EQ(ed.cell(BufferEditor::Eeprom, 1, 7), QStringLiteral("FF"));
}

TEST(BufferEditor, OkCutsWordsToTheMemoryWordAndHandsBackBothAreas)
{
    ImageFixture f(2, 16, 8);
    BufferEditor ed(f.ctx, f.image);
    ed.select(BufferEditor::Rom, 0, 1);
    for (QChar c : QStringLiteral("FFFF"))
        ed.key(BufferEditor::Rom, c);
    ed.select(BufferEditor::Eeprom, 0, 2);
    ed.paste(BufferEditor::Eeprom, u"5a");
    ASSERT_TRUE(ed.accept());
    // The FFFF typed into location 0 comes back as 3FFF, cut to the word, so all sixteen ROM words
    // read alike.
    EXPECT_EQ(ed.rom_image_hex(), QStringLiteral("3FFF").repeated(16));
    // EEPROM cells are joined in address order: 5A pasted into column 2 is location 1, the second
    // pair.
    EXPECT_EQ(ed.eeprom_image_hex(), QStringLiteral("FF5AFFFFFFFFFFFF"));

    // Byte memories hand their cells back as they stand.
    ImageFixture b(4, 16, 0);
    b.image.set_rom_cell(0, QStringLiteral("ff"));
    BufferEditor bytes(b.ctx, b.image);
    ASSERT_TRUE(bytes.accept());
    // Byte cells are not normalised: the lower-case ff set in the image comes back unchanged.
    EXPECT_EQ(bytes.rom_image_hex(), QStringLiteral("ff") + QStringLiteral("FF").repeated(15));
    // Without EEPROM, eeprom_image_hex stays empty even after a successful accept.
    EXPECT_EQ(bytes.eeprom_image_hex(), QString());
}

TEST(BufferEditor, OkRefusesACellThatIsNotWholeAndHandsBackNothing)
{
    struct Case {
        Area area;
        const char* cell; // put into cell (row 0, column 3)
    };
    // Each case leaves one cell empty or short of its width, and the same message text is expected
    // whichever area holds the cell.
    const Case cases[] = {{BufferEditor::Rom, "1"}, {BufferEditor::Rom, ""}, {BufferEditor::Eeprom, "A"}};
    for (const auto& c : cases) {
        ImageFixture f(2, 16, 8);
        BufferEditor ed(f.ctx, f.image);
        ed.select(c.area, 0, 3);
        if (*c.cell == '\0')
            ed.key(c.area, u'\b'); // Backspace empties the fresh cell
        else
            ed.paste(c.area, QString::fromLatin1(c.cell));
        // A refused accept returns false, shows one error and leaves both image texts empty.
        EXPECT_FALSE(ed.accept());
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("程序区有数据为空或数据位数不够"));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(ed.rom_image_hex(), QString());
        EXPECT_EQ(ed.eeprom_image_hex(), QString());
        // Corrected, the OK goes through.
        ed.select(c.area, 0, 3);
        // Selecting again makes the cell fresh, so a whole value replaces the short one and the
        // same editor then accepts.
        ed.paste(c.area, c.area == BufferEditor::Rom ? u"0123" : u"AB");
        EXPECT_TRUE(ed.accept());
    }
}

TEST(BufferEditor, OkRefusesImageCellsThatAreNoHexOrOfAnotherWidth)
{
    // A HEX file can leave such texts in the image; handed back, they would
    // shift every later cell.
    for (const char* text : {"3FZF", "FFF"}) {
        ImageFixture f(2, 16, 8);
        // set_rom_cell stores text as given, so the image itself can hold a non-hex or a
        // three-digit cell, and accept has to check those cells too.
        f.image.set_rom_cell(5, QString::fromLatin1(text));
        BufferEditor ed(f.ctx, f.image);
        EXPECT_FALSE(ed.accept()) << text;
    }
}

TEST(BufferEditor, EnglishMessages)
{
    ImageFixture f(4, 16, 0, english_edition());
    BufferEditor ed(f.ctx, f.image);
    // Chip bit 4 needs two-digit fill values, so "1" is refused, here with the English text and
    // caption.
    EXPECT_FALSE(ed.fill(BufferEditor::Rom, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Fill value can not be less than 2bit data"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Error"));
}

} // namespace
