/*
 * Tests the two commands of ImageEditors, edit_fuses and edit_buffer. Each opens its form through
 * the replaceable show_fuse_form or show_edit_form callback, which here stands in for the dialog
 * and reports OK or Cancel. ctx.image_access is set while the form is up and cleared afterwards.
 * OK writes the form's result to the image and Cancel writes nothing, but in both cases the
 * bandgap label and checksum are recomputed. A set ctx.busy keeps either form from opening.
 */
#include "image/buffer_editor.h"
#include "image/fuse_editor.h"
#include "image/image_editors.h"
#include "catalogue/hex_text.h"
#include "image/image_fixture.h"
#include "image/image_texts.h"

#include <gtest/gtest.h>

namespace {

// editors is declared after the base, so the fixture's ctx and image already exist when it binds
// to them; opened counts how often a form callback ran.
struct EditorsFixture : ImageFixture {
    using ImageFixture::ImageFixture;
    ImageEditors editors{ctx, image};
    int opened = 0;
};

TEST(FuseEditorCommand, OkWritesTheWordsThenBandgapAndChecksumAreRefreshed)
{
    EditorsFixture f(2, 64, 16);
    f.chip.band_gap = true;
    // Word 1 offers WDT as ON (3FFF) or OFF (3FFB). The label 0x1FFF preselects ON, and choosing
    // OFF clears bit 2, giving 0x1FFB.
    f.chip.fuse_lists[1] = QStringLiteral("FUSE1\"WDT\" \"ON\"=3FFF \"OFF\"=3FFB");
    f.image.set_lab_fuse(1, QStringLiteral("0x1FFF"));
    f.editors.show_fuse_form = [&](FuseEditor& ed) {
        ++f.opened;
        EXPECT_TRUE(f.ctx.image_access);
        EXPECT_EQ(ed.chosen, QStringList{"ON"});
        ed.chosen = {"OFF"};
        ed.id = QStringLiteral("AB");
        return true;
    };
    f.editors.edit_fuses();
    EXPECT_EQ(f.opened, 1);
    EXPECT_FALSE(f.ctx.image_access);
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x1FFB"));
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0xABFFFFFF"));
    // Bits 13 and 12 of 0x1FFB are 0 and 1, hence "01".
    EXPECT_EQ(f.image.lab_band(), QStringLiteral("BandGap  01"));
    // 64 words of 3FFF and the word 1FFB.
    EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("校验和(checksum) 0x") + int_to_hex((64 * 0x3FFF + 0x1FFB) & 0xFFFF, 4));
}

TEST(FuseEditorCommand, CancelChangesNothingButRefreshesBandgapAndChecksum)
{
    EditorsFixture f(2, 64, 16);
    f.chip.band_gap = true;
    f.chip.fuse_lists[1] = QStringLiteral("FUSE1\"WDT\" \"ON\"=3FFF \"OFF\"=3FFB");
    // 0x2FFF has bits 13 and 12 set to 1 and 0, so the recomputed band is "10" even though the
    // form's choice is dropped.
    f.image.set_lab_fuse(1, QStringLiteral("0x2FFF"));
    f.editors.show_fuse_form = [&](FuseEditor& ed) {
        ed.chosen = {"OFF"};
        return false;
    };
    f.editors.edit_fuses();
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x2FFF"));
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0xFFFFFFFF"));
    EXPECT_EQ(f.image.lab_band(), QStringLiteral("BandGap  10"));
    EXPECT_NE(f.image.lab_checksum(), chinese_edition().t(ImageText::ChecksumInitial));
}

TEST(EditorCommands, DoNotOpenWhileACommandRuns)
{
    EditorsFixture f(2, 64, 16);
    f.editors.show_fuse_form = [&](FuseEditor&) { return ++f.opened, true; };
    f.editors.show_edit_form = [&](BufferEditor&) { return ++f.opened, true; };
    const QString checksum = f.image.lab_checksum();
    // With busy set, both commands return before calling their callbacks and before touching the
    // checksum.
    f.ctx.busy = true;
    f.editors.edit_fuses();
    f.editors.edit_buffer();
    EXPECT_EQ(f.opened, 0);
    EXPECT_EQ(f.image.lab_checksum(), checksum);
}

TEST(BufferEditorCommand, OkHandsBothAreasToTheImage)
{
    EditorsFixture f(2, 64, 16);
    f.editors.show_edit_form = [&](BufferEditor& ed) {
        EXPECT_TRUE(f.ctx.image_access);
        // Cells 0 and 1 are filled with 4142, which is cut to the 14-bit word 0142.
        ed.fill(BufferEditor::Rom, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4142"));
        ed.fill(BufferEditor::Eeprom, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("41"));
        return ed.accept();
    };
    f.editors.edit_buffer();
    EXPECT_FALSE(f.ctx.image_access);
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("0142")); // cut to the 14-bit word
    EXPECT_EQ(f.image.rom_char(1), QStringLiteral(".B"));
    EXPECT_EQ(f.image.rom_cell(2), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.eeprom_cell(2), QStringLiteral("41"));
    EXPECT_EQ(f.image.eeprom_char(2), QStringLiteral("A."));
    EXPECT_TRUE(f.image.rom_image_hex.isEmpty());
    // The checksum sums the two filled words with 62 untouched 3FFF words and one further 3FFF,
    // truncated to 16 bits.
    EXPECT_EQ(f.image.lab_checksum(),
              QStringLiteral("校验和(checksum) 0x") + int_to_hex((62 * 0x3FFF + 2 * 0x0142 + 0x3FFF) & 0xFFFF, 4));
}

TEST(BufferEditorCommand, CancelHandsNothingBackAlsoAfterARefusedOk)
{
    EditorsFixture f(2, 64, 16);
    f.editors.show_edit_form = [&](BufferEditor& ed) {
        ed.fill(BufferEditor::Rom, QStringLiteral("0"), QStringLiteral("3F"), QStringLiteral("0000"));
        ed.select(BufferEditor::Eeprom, 0, 1);
        ed.key(BufferEditor::Eeprom, u'1');
        // Entering a single digit leaves the EEPROM cell incomplete, so accept refuses and shows
        // one message. The later Cancel must still discard the ROM fill.
        EXPECT_FALSE(ed.accept()); // the EEPROM cell is short
        return false;              // then Cancel
    };
    f.editors.edit_buffer();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.eeprom_cell(0), QStringLiteral("FF"));
    EXPECT_EQ(f.ui.messages.size(), 1u);
    // The checksum is computed again all the same.
    EXPECT_EQ(f.image.lab_checksum(), QStringLiteral("校验和(checksum) 0x") + int_to_hex((65 * 0x3FFF) & 0xFFFF, 4));
}

TEST(BufferEditorCommand, ChipWithoutEepromGetsProgramMemoryOnly)
{
    // Byte memory (4) with no EEPROM: the editor offers program memory only, and the image keeps
    // no EEPROM area.
    EditorsFixture f(4, 32, 0);
    f.editors.show_edit_form = [&](BufferEditor& ed) {
        EXPECT_FALSE(ed.has_eeprom());
        ed.fill(BufferEditor::Rom, QStringLiteral("1F"), QStringLiteral("1F"), QStringLiteral("A5"));
        return ed.accept();
    };
    f.editors.edit_buffer();
    EXPECT_EQ(f.image.rom_cell(31), QStringLiteral("A5"));
    EXPECT_FALSE(f.image.has_eeprom_area());
}

} // namespace
