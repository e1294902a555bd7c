/*
 * Checks the Tfuse_form dialog built over a FuseEditor: where each label and combo pair sits, how
 * the dialog grows for many rows, the hex-only ID edit, and the path back into the image. Tests
 * that need the dialog to run replace editors.show_fuse_form with a lambda. The lambda builds the
 * form, drives it, and returns whether it was accepted. Going by the results, edit_fuses changes
 * the image only when that lambda returns true. TwoWordChip supplies four rows whose current
 * options are known from the image's words.
 */
#include "image/fuse_form.h"

#include "catalogue/hex_text.h"
#include "image/fuse_editor.h"
#include "image/hex_edit.h"
#include "image/image_editors.h"
#include "image/image_fixture.h"
#include "support/shots.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The row is named "Setting j" with options "m" plus each mask, so several rows can share one tag.
QString row_entry(int j, std::initializer_list<int> masks, const char* tag = "FUSE1")
{
    QString e = QString::fromLatin1(tag) + QStringLiteral("\"Setting %1\"").arg(j);
    for (int m : masks)
        e += QStringLiteral(" \"m%1\"=%1").arg(int_to_hex(m, 4));
    return e;
}

void set_rows(ImageFixture& f, int count)
{
    // count rows of masks 0x3FFE and 0x3FFF, with the remaining slots cleared so the row list ends
    // there.
    for (int n = 1; n <= 46; ++n)
        f.chip.fuse_lists[size_t(n)] = n <= count ? row_entry(n, {0x3FFE, 0x3FFF}) : QString();
}

// The image of a two-word 14-bit chip with the four rows of the Part's
// examples: two rows of word 1, two of word 2.
struct TwoWordChip : ImageFixture {
    explicit TwoWordChip(const Edition& ed = chinese_edition()) : ImageFixture(2, 64, 16, ed)
    {
        // Enabling word 2 is what sends the FUSE2 rows to the second word.
        chip.fuse_enabled[2] = true;
        chip.fuse_blank[1] = 0x3FFF;
        chip.fuse_blank[2] = 0x3FFF;
        chip.fuse_lists[1] = QStringLiteral("FUSE1\"FOSC\" \"LP\"=3FFC \"XT\"=3FFD \"HS\"=3FFE \"RC\"=3FFF");
        chip.fuse_lists[2] = QStringLiteral("FUSE1\"WDT\" \"ON\"=3FFF \"OFF\"=3FFB");
        chip.fuse_lists[3] = QStringLiteral("FUSE2\"DEBUG\" \"ON\"=3EFF \"OFF\"=3FFF");
        chip.fuse_lists[4] = QStringLiteral("FUSE2\"LVP\" \"ON\"=3FFF \"OFF\"=2FFF");
        // With 0x3FF9, FOSC shows XT (0x3FFD) and WDT shows OFF (0x3FFB). With word 2 at 0x3FFF,
        // DEBUG shows OFF, because 0x3EFF drops bit 8, and LVP shows ON.
        image.set_lab_fuse(1, QStringLiteral("0x3FF9"));
        image.set_lab_fuse(2, QStringLiteral("0x3FFF"));
        image.set_lab_id1(QStringLiteral("0x12345678"));
    }
    ImageEditors editors{ctx, image};
};

TEST(FuseForm, BuildsOneRowPerCatalogueRowTwoALine)
{
    TwoWordChip f;
    FuseEditor editor(f.ctx, f.image);
    Tfuse_form form(editor, chinese_edition());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("配置位设置"));
    EXPECT_EQ(form.size(), QSize(620, 440));
    ASSERT_EQ(form.combos.size(), 4u);
    // last_row is the index of the last row, here 4 - 1.
    EXPECT_EQ(form.last_row, 3);
    EXPECT_EQ(form.labels[0]->text(), QStringLiteral("FOSC"));
    EXPECT_EQ(form.labels[3]->text(), QStringLiteral("LVP"));
    // Even rows on the left, odd rows on the right, a pair every 22 px.
    EXPECT_EQ(form.labels[0]->geometry(), QRect(2, 6, 130, 20));
    EXPECT_EQ(form.combos[0]->geometry(), QRect(135, 3, 155, 20));
    EXPECT_EQ(form.labels[1]->geometry(), QRect(293, 6, 130, 20));
    EXPECT_EQ(form.combos[1]->geometry(), QRect(431, 3, 170, 20));
    EXPECT_EQ(form.combos[3]->geometry(), QRect(431, 25, 170, 20));
    // The options in entry order; each row shows the option its word holds.
    EXPECT_EQ(form.combos[0]->count(), 4);
    EXPECT_EQ(form.combos[0]->itemText(3), QStringLiteral("RC"));
    EXPECT_EQ(form.combos[0]->currentText(), QStringLiteral("XT"));
    EXPECT_EQ(form.combos[1]->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(form.combos[2]->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12345678"));
    EXPECT_EQ(form.Edit1->digits(), 8);
    EXPECT_TRUE(form.Edit1->isEnabled());
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("确定"));
    EXPECT_EQ(form.BitBtn3->text(), QStringLiteral("帮助"));
}

// The growth steps up from 0 to 40 past 30 rows and to 90 past 40. The panel height, the ID edit
// and the buttons all move down by the same amount.
TEST(FuseForm, GrowsPastThirtyAndFortyRows)
{
    struct Case {
        int rows;
        int grow;
    };
    // Past 44 rows the last line would be cut: the dialog grows to show it.
    const Case cases[] = {{0, 0}, {30, 0}, {31, 40}, {40, 40}, {41, 90}, {44, 90}, {46, 106}};
    for (const Case& c : cases) {
        ImageFixture f(3, 64, 16);
        set_rows(f, c.rows);
        FuseEditor editor(f.ctx, f.image);
        Tfuse_form form(editor, english_edition());
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(form.last_row, c.rows - 1);
        EXPECT_EQ(form.size(), QSize(620, 440 + c.grow));
        EXPECT_EQ(form.panel->geometry(), QRect(8, 0, 601, 401 + c.grow));
        EXPECT_EQ(form.Edit1->pos(), QPoint(72, 412 + c.grow));
        EXPECT_LT(form.Edit1->geometry().right(), form.BitBtn1->x());
        EXPECT_EQ(form.BitBtn2->geometry(), QRect(360, 410 + c.grow, 57, 25));
        // Every row lies whole inside the panel.
        for (const QComboBox* combo : form.combos)
            EXPECT_TRUE(form.panel->rect().contains(combo->geometry())) << combo->geometry().y();
    }
}

// A 12-bit core with no EEPROM. The ID edit and its label are disabled, frameless and empty.
TEST(FuseForm, TwelveBitCoreHasNoIdEntry)
{
    ImageFixture f(1, 64, 0);
    FuseEditor editor(f.ctx, f.image);
    Tfuse_form form(editor, chinese_edition());
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_FALSE(form.Label35->isEnabled());
    EXPECT_FALSE(form.Edit1->hasFrame());
    EXPECT_TRUE(form.Edit1->text().isEmpty());
}

TEST(FuseForm, IdEntryTakesHexDigitsOnlyTypedOrPasted)
{
    TwoWordChip f;
    FuseEditor editor(f.ctx, f.image);
    Tfuse_form form(editor, chinese_edition());
    form.show();
    form.Edit1->clear();
    // Lower case is upper-cased, and the space, "g" and "-" are dropped.
    QTest::keyClicks(form.Edit1, QStringLiteral("a g-1"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("A1"));
    QApplication::clipboard()->setText(QStringLiteral("0x bc 2"));
    // The "x" and spaces are dropped, and "0BC2" is appended to A1.
    form.Edit1->paste();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("A10BC2"));
    // A paste that would leave more digits than the ID holds is refused whole.
    QApplication::clipboard()->setText(QStringLiteral("345"));
    form.Edit1->paste();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("A10BC2"));
    // Key presses past eight digits are dropped one at a time, so only "34" is taken. A paste is
    // refused whole instead.
    QTest::keyClicks(form.Edit1, QStringLiteral("3456"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("A10BC234"));
}

// Word 1 becomes XT 0x3FFD & WDT ON 0x3FFF = 0x3FFD. Word 2 becomes DEBUG OFF 0x3FFF & LVP OFF
// 0x2FFF = 0x2FFF. "AB" pads to 0xABFFFFFF.
TEST(FuseForm, OkWritesTheChosenOptionsAndTheId)
{
    TwoWordChip f;
    int shown = 0;
    f.editors.show_fuse_form = [&](FuseEditor& editor) {
        Tfuse_form form(editor, chinese_edition());
        form.show();
        ++shown;
        save_shot(form, QStringLiteral("fuse_form_zh"));
        form.combos[1]->setCurrentIndex(0); // WDT ON
        form.combos[3]->setCurrentIndex(1); // LVP OFF
        form.Edit1->setText(QStringLiteral("AB"));
        form.BitBtn1->click();
        // Pressing OK does not add items to a combo's list.
        EXPECT_EQ(form.combos[2]->count(), 2);
        return form.result() == QDialog::Accepted;
    };
    f.editors.edit_fuses();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FFD"));
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x2FFF"));
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0xABFFFFFF"));
}

TEST(FuseForm, CancelEscapeAndTheCloseBoxHandNothingBack)
{
    // A fresh fixture for each way, so an earlier case cannot leave the image changed.
    for (int way = 0; way < 3; ++way) {
        TwoWordChip f;
        f.editors.show_fuse_form = [&](FuseEditor& editor) {
            Tfuse_form form(editor, english_edition());
            form.show();
            form.combos[0]->setCurrentIndex(0);
            form.Edit1->setText(QStringLiteral("1"));
            // Help does nothing.
            form.BitBtn3->click();
            EXPECT_TRUE(form.isVisible());
            if (way == 0)
                form.BitBtn2->click();
            else if (way == 1)
                QTest::keyClick(form.Edit1, Qt::Key_Escape);
            else
                form.close();
            EXPECT_FALSE(form.isVisible());
            return form.result() == QDialog::Accepted;
        };
        f.editors.edit_fuses();
        EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FF9")) << way;
        EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x12345678")) << way;
    }
}

// Return closes the dialog as accepted. Word 1 is LP 0x3FFC & WDT OFF 0x3FFB = 0x3FF8. DEBUG's
// "on" differs in case from "ON", so it gives 0xFFFF, and word 2 stays 0x3FFF.
TEST(FuseForm, TypedTextJoinsNoListAndReturnPressesOk)
{
    TwoWordChip f;
    f.editors.show_fuse_form = [&](FuseEditor& editor) {
        Tfuse_form form(editor, english_edition());
        form.show();
        form.combos[0]->setCurrentIndex(0); // LP
        // A typed text that names no option changes nothing, and Return keeps it
        // as typed rather than matching it to an option.
        form.combos[2]->lineEdit()->clear();
        QTest::keyClicks(form.combos[2]->lineEdit(), QStringLiteral("on"));
        QTest::keyClick(form.combos[2]->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.combos[2]->count(), 2);
        return form.result() == QDialog::Accepted;
    };
    f.editors.edit_fuses();
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FF8"));
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x3FFF")) << "DEBUG typed as \"on\" is no option";
}

} // namespace
