/*
 * Opens the real Tedit_form through ImageEditors::edit_buffer, types, pastes and clicks as a user
 * would, then checks what reaches the image. EditFormFixture replaces show_edit_form so each test
 * builds the dialog around the BufferEditor, runs its steps in `inside` and reports whether the
 * form was accepted. StringGrid1 and StringGrid2 are the ROM and EEPROM grids, and Edit1 to Edit3
 * with Button1 fill ROM. Edit4 to Edit6 with Button2 fill EEPROM, and BitBtn1 and BitBtn2 are OK
 * and Cancel.
 */
#include "image/edit_form.h"

#include "image/hex_edit.h"
#include "image/image_editors.h"
#include "image/image_fixture.h"
#include "support/shots.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct EditFormFixture : ImageFixture {
    using ImageFixture::ImageFixture;
    // Base-class members are built first, so ctx and image already exist when editors is
    // constructed from them.
    ImageEditors editors{ctx, image};

    // Opens the editor through its command; `inside` works the dialog and
    // must close it.
    void open(const Edition& ed, const std::function<void(Tedit_form&)>& inside)
    {
        editors.show_edit_form = [&](BufferEditor& editor) {
            Tedit_form form(editor, ed);
            // The form is shown without a modal loop so that `inside` can drive it step by step.
            form.show();
            inside(form);
            // A form still visible here means the steps never closed it.
            EXPECT_FALSE(form.isVisible());
            // Only an Accepted result tells edit_buffer to take the edited areas back, which the
            // Cancel test below relies on.
            return form.result() == QDialog::Accepted;
        };
        editors.edit_buffer();
    }
};

QString shown(EditGrid* grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}

// Setting the current index selects the cell as a click would, so the cell becomes fresh.
void choose_cell(EditGrid* grid, int row, int col) { grid->setCurrentIndex(grid->model()->index(row, col)); }

TEST(EditForm, ShowsBothAreasWithTheirFills)
{
    EditFormFixture f(2, 64, 16);
    f.image.set_rom_cell(9, QStringLiteral("1234"));
    f.image.set_eeprom_cell(15, QStringLiteral("5A"));
    f.open(chinese_edition(), [&](Tedit_form& form) {
        save_shot(form, QStringLiteral("edit_form_zh"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("编辑缓冲区"));
        EXPECT_EQ(form.Label1->text(), QStringLiteral("程序区:"));
        EXPECT_EQ(form.GroupBox2->title(), QStringLiteral("EEPROM区填充"));
        EXPECT_EQ(form.StringGrid1->model()->rowCount(), 8);
        EXPECT_EQ(form.StringGrid2->model()->rowCount(), 2);
        // With EEPROM present, the ROM grid is 160 pixels high and the EEPROM grid starts at 200.
        EXPECT_EQ(form.StringGrid1->height(), 160);
        EXPECT_EQ(form.StringGrid2->geometry().top(), 200);
        // Address labels are four hex digits and a colon, so row 1 starts at 0008.
        EXPECT_EQ(shown(form.StringGrid1, 1, 0), QStringLiteral("0008:"));
        EXPECT_EQ(shown(form.StringGrid1, 1, 2), QStringLiteral("1234"));
        EXPECT_EQ(shown(form.StringGrid2, 1, 8), QStringLiteral("5A"));
        EXPECT_EQ(form.Edit3->digits(), 4);
        EXPECT_EQ(form.Edit6->digits(), 2);
        EXPECT_EQ(form.StringGrid1->columnWidth(1), 40);
        EXPECT_EQ(form.StringGrid1->rowHeight(0), 18);
        // The eight cells and the address column show whole.
        const int columns = form.StringGrid1->columnViewportPosition(8) + form.StringGrid1->columnWidth(8);
        EXPECT_LE(columns, form.StringGrid1->viewport()->width());
        EXPECT_GE(form.StringGrid1->columnWidth(0),
                  form.StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("0000:")));
        // The fill groups keep clear of the OK and Cancel buttons.
        EXPECT_LT(form.GroupBox2->geometry().bottom(), form.BitBtn1->geometry().top());
        form.BitBtn2->click();
    });
}

TEST(EditForm, ChipWithoutEepromHidesItsPart)
{
    EditFormFixture f(4, 32, 0, english_edition());
    f.open(english_edition(), [&](Tedit_form& form) {
        save_shot(form, QStringLiteral("edit_form_no_eeprom_en"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit buffer"));
        EXPECT_EQ(form.StringGrid1->height(), 260);
        EXPECT_EQ(form.Label2->geometry().top(), 290);
        // Without EEPROM the ROM grid grows to 260 and Label2 moves to 290, disabled, while the
        // EEPROM grid and its fill group are hidden.
        EXPECT_FALSE(form.Label2->isEnabled());
        EXPECT_FALSE(form.StringGrid2->isVisible());
        EXPECT_FALSE(form.GroupBox2->isVisible());
        EXPECT_EQ(form.Edit3->digits(), 2) << "a byte memory's cells";
        EXPECT_EQ(shown(form.StringGrid1, 3, 8), QStringLiteral("FF"));
        form.BitBtn2->click();
    });
}

TEST(EditForm, FirstKeyReplacesTheCellAndOkWaitsForWholeCells)
{
    EditFormFixture f(2, 64, 16);
    f.open(chinese_edition(), [&](Tedit_form& form) {
        choose_cell(form.StringGrid1, 0, 1);
        QTest::keyClicks(form.StringGrid1, QStringLiteral("1"));
        EXPECT_EQ(shown(form.StringGrid1, 0, 1), QStringLiteral("1"));
        // A one-digit cell makes OK refuse, and the dialog stays open with the edit in place.
        form.BitBtn1->click();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("程序区有数据为空或数据位数不够"));
        EXPECT_TRUE(form.isVisible());
        // g and a blank add nothing; a lower-case f enters F; a fifth digit is dropped.
        QTest::keyClicks(form.StringGrid1, QStringLiteral("g 2f45"));
        EXPECT_EQ(shown(form.StringGrid1, 0, 1), QStringLiteral("12F4"));
        // A key that puts nothing into a freshly chosen cell (a letter past F,
        // Enter, a paste that does not fit) leaves it as it is; the first
        // digit then replaces it.
        choose_cell(form.StringGrid1, 0, 2);
        QTest::keyClicks(form.StringGrid1, QStringLiteral("x"));
        QTest::keyClick(form.StringGrid1, Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("12345"));
        QTest::keySequence(form.StringGrid1, QKeySequence::Paste);
        EXPECT_EQ(shown(form.StringGrid1, 0, 2), QStringLiteral("3FFF"));
        QTest::keyClicks(form.StringGrid1, QStringLiteral("ffff"));
        // ffff replaces the still-fresh 3FFF, and Backspace then e turn FFFF into FFFE.
        QTest::keyClick(form.StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(form.StringGrid1, QStringLiteral("e"));
        EXPECT_EQ(shown(form.StringGrid1, 0, 2), QStringLiteral("FFFE"));
        form.BitBtn1->click();
    });
    // 12F4 fits within 3FFF, so location 0 comes back unchanged.
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("12F4"));
    EXPECT_EQ(f.image.rom_cell(1), QStringLiteral("3FFE")) << "cut to the 14-bit word";
}

TEST(EditForm, PastedTextGoesInAsHexDigitsOnlyAndWhole)
{
    EditFormFixture f(2, 64, 16);
    f.open(english_edition(), [&](Tedit_form& form) {
        choose_cell(form.StringGrid2, 0, 3);
        QApplication::clipboard()->setText(QStringLiteral(" a-b "));
        // The blanks and the minus are dropped, leaving AB for the two-digit EEPROM cell.
        QTest::keySequence(form.StringGrid2, QKeySequence::Paste);
        EXPECT_EQ(shown(form.StringGrid2, 0, 3), QStringLiteral("AB"));
        // Too many digits for the cell: nothing goes in, the cell keeps its value.
        choose_cell(form.StringGrid2, 0, 4);
        QApplication::clipboard()->setText(QStringLiteral("123"));
        QTest::keySequence(form.StringGrid2, QKeySequence::Paste);
        EXPECT_EQ(shown(form.StringGrid2, 0, 4), QStringLiteral("FF"));
        // The cell stays fresh after the refused paste, so 00 replaces FF.
        QTest::keyClicks(form.StringGrid2, QStringLiteral("00"));
        // The fill fields filter a paste the same way.
        QApplication::clipboard()->setText(QStringLiteral("0x1f"));
        form.Edit1->paste();
        // The x is dropped and 0, 1 and F remain, as hex_entry does.
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("01F"));
        form.BitBtn1->click();
    });
    EXPECT_EQ(f.image.eeprom_cell(2), QStringLiteral("AB"));
    EXPECT_EQ(f.image.eeprom_cell(3), QStringLiteral("00"));
}

TEST(EditForm, FillsARangeOrShowsWhyNot)
{
    EditFormFixture f(2, 64, 16);
    f.open(chinese_edition(), [&](Tedit_form& form) {
        QTest::keyClicks(form.Edit1, QStringLiteral("10"));
        QTest::keyClicks(form.Edit2, QStringLiteral("f"));
        QTest::keyClicks(form.Edit3, QStringLiteral("0123"));
        // Start 10 is 16 and end f is 15, so fill refuses and the grid stays unchanged.
        form.Button1->click();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("起始地址不能大于结束地址"));
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错"));
        EXPECT_EQ(shown(form.StringGrid1, 2, 1), QStringLiteral("3FFF"));
        // End 17 is 23, so locations 16 to 23 fill row 2 and location 24 at row 3 keeps 3FFF.
        form.Edit2->setText(QStringLiteral("17"));
        form.Button1->click();
        EXPECT_EQ(shown(form.StringGrid1, 2, 1), QStringLiteral("0123"));
        EXPECT_EQ(shown(form.StringGrid1, 2, 8), QStringLiteral("0123"));
        EXPECT_EQ(shown(form.StringGrid1, 3, 1), QStringLiteral("3FFF"));
        QTest::keyClicks(form.Edit4, QStringLiteral("0"));
        QTest::keyClicks(form.Edit5, QStringLiteral("10"));
        QTest::keyClicks(form.Edit6, QStringLiteral("5a"));
        // End 10 is 16, one past the 16-cell EEPROM, so fill refuses; end F then fills all 16
        // cells, the last at row 1, column 8.
        form.Button2->click();
        EXPECT_EQ(f.ui.messages.back().text, QStringLiteral("结束地址不能超出芯片容量范围"));
        form.Edit5->setText(QStringLiteral("F"));
        form.Button2->click();
        EXPECT_EQ(shown(form.StringGrid2, 1, 8), QStringLiteral("5A"));
        form.BitBtn1->click();
    });
    // After OK, both fills are in the image at the same addresses.
    EXPECT_EQ(f.image.rom_cell(0x17), QStringLiteral("0123"));
    EXPECT_EQ(f.image.eeprom_cell(15), QStringLiteral("5A"));
}

TEST(EditForm, CancelEscapeAndTheCloseBoxHandNothingBack)
{
    // The three ways are Cancel, Escape in a grid and closing the window; each must leave location
    // 0 at 3FFF although 0000 was typed.
    for (int way = 0; way < 3; ++way) {
        EditFormFixture f(2, 64, 16);
        f.open(english_edition(), [&](Tedit_form& form) {
            choose_cell(form.StringGrid1, 0, 1);
            QTest::keyClicks(form.StringGrid1, QStringLiteral("0000"));
            if (way == 0)
                form.BitBtn2->click();
            else if (way == 1)
                QTest::keyClick(form.StringGrid1, Qt::Key_Escape);
            else
                form.close();
        });
        EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("3FFF")) << way;
    }
}

} // namespace
