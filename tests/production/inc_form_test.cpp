/*
 * Tests Tinc_form, the dialog that sets up an auto-incrementing serial number in a ROM image. It
 * checks the form's size, position and fixed layout in each edition, and the enabling rules among
 * its check boxes, radio buttons and fields. It also checks the key and paste filters on the
 * fields, and how Test, Cancel and OK act on the image's serial settings. ImageFixture supplies
 * the image and context the form works on. Heap-built forms delete themselves when they close,
 * which the tests confirm through QPointer after flushing deferred deletes.
 */
#include "production/inc_form.h"

#include "image/buffer_presentation.h"
#include "image/hex_edit.h"
#include "image/image_fixture.h"
#include "support/shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A text shows whole in its widget (a check box or a radio button leaves
// room for its indicator).
bool fits(const QAbstractButton* b)
{
    return QFontMetrics(b->font()).horizontalAdvance(b->text()) + 22 <= b->width();
}

TEST(IncForm, SizeAndPlacePerEditionAndEveryTextShows)
{
    struct Case {
        const Edition* ed;
        QSize size;
        QPoint place;
        const char* shot;
        const char* cancel;
    };
    // Each case gives the edition, the expected size and position, a screenshot name and the
    // Cancel text. The English form is 24 pixels wider than the Chinese one.
    for (const Case& c : {Case{&chinese_edition(), {427, 273}, {311, 427}, "inc_form_zh", "取消"},
                          Case{&english_edition(), {451, 273}, {394, 255}, "inc_form_en", "Calcel"}}) {
        ImageFixture f(2, 0x2000, 256, *c.ed);
        // The serial settings are set before the form is built, so it opens with increment ticked
        // and the start 0x10 shown as 0010.
        f.image.serial.inc_enabled = true;
        f.image.serial.inc_start_add = 0x10;
        f.image.serial.inc_end_add = 0x13;
        // The form is built with new because closing it deletes it. alive turns null once that
        // happens.
        auto* form = new Tinc_form(f.ctx, f.image, *c.ed);
        QPointer<Tinc_form> alive(form);
        form->show();
        save_shot(*form, QString::fromLatin1(c.shot));
        EXPECT_EQ(form->size(), c.size);
        EXPECT_EQ(form->pos(), c.place);
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed";
        EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(form->Button2->text(), QString::fromUtf8(c.cancel));
        EXPECT_TRUE(form->CheckBox1->isChecked());
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("0010"));
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            // CheckBox4 is skipped because its text is shown by the separate wrapping label
            // CheckBox4Text, which is checked below.
            if (b != form->CheckBox4) {
                EXPECT_TRUE(fits(b)) << b->text().toStdString();
            }
        }
        for (const QLabel* l : {form->Label1, form->Label3, form->Label5})
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
        // The wrapped texts fit their height.
        for (const QLabel* l : {form->Label7, form->CheckBox4Text})
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
        // Maximising does nothing.
        form->showMaximized();
        EXPECT_EQ(form->size(), c.size);
        form->Button2->click();
        // Deletion on close is deferred, so posted DeferredDelete events are flushed here before
        // checking the pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "freed when it closes";
    }
}

TEST(IncForm, ControlsFollowTheRules)
{
    ImageFixture f(2, 0x2000, 256);
    Tinc_form form(f.ctx, f.image, chinese_edition());
    // This form lives on the stack, so delete-on-close is turned off to keep Cancel from deleting
    // it.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    // With increment unticked, the address field and its label are disabled. Ticking increment
    // enables them and fills the step with 01.
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_FALSE(form.Label1->isEnabled());
    form.CheckBox1->click();
    EXPECT_TRUE(form.Edit1->isEnabled());
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("01"));
    // RadioButton5 disables the start field, RadioButton4 and CheckBox2. RadioButton2 shares its
    // group, so checking it unchecks RadioButton5. Choosing RadioButton4 rewrites the step from 01
    // to 1.
    form.RadioButton5->click();
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_FALSE(form.RadioButton4->isEnabled());
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    form.RadioButton2->click();
    EXPECT_TRUE(form.RadioButton2->isChecked());
    EXPECT_FALSE(form.RadioButton5->isChecked());
    EXPECT_FALSE(form.CheckBox3->isEnabled());
    form.RadioButton4->click();
    EXPECT_TRUE(form.RadioButton4->isChecked());
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("1"));
    // The fields' key filters: hex digits (upper case) for the addresses,
    // digits for a decimal step, up to their widths.
    QTest::keyClicks(form.Edit1, QStringLiteral("1g2a34"));
    // The filter drops g and upper-cases a. The 4 is refused once four characters are in.
    // logic.start mirrors the field's text.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12A3"));
    EXPECT_EQ(form.logic.start.text, QStringLiteral("12A3"));
    form.Edit3->clear();
    QTest::keyClicks(form.Edit3, QStringLiteral("a7b89"));
    // a and b are not decimal digits, and 9 would exceed the two-character width, so only 7 and 8
    // remain.
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("78"));
    QApplication::clipboard()->setText(QStringLiteral(" 00ff h"));
    form.Edit2->clear();
    form.Edit2->paste();
    // The pasted spaces and h are dropped and ff is upper-cased, which leaves four digits that
    // fit.
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00FF"));
    // Five digits do not fit: the paste is refused whole.
    QApplication::clipboard()->setText(QStringLiteral("0x00ff"));
    form.Edit2->paste();
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00FF"));
    // The wrapped text ticks its box.
    QTest::mouseClick(form.CheckBox4Text, Qt::LeftButton);
    EXPECT_TRUE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.logic.save_after_pass.checked);
}

TEST(IncForm, TestTwiceThenCancelKeepsWhatTestStored)
{
    // Cell 0 starts at 0005 and the range is 0000..0000. Each Test press adds one to the stored
    // cell and leaves the form open. Cancel undoes neither press, and increment stays enabled.
    ImageFixture f(2, 64, 16, english_edition());
    f.image.set_rom_cell(0, QStringLiteral("0005"));
    auto* form = new Tinc_form(f.ctx, f.image, english_edition());
    form->show();
    form->CheckBox1->click();
    form->Edit1->setText(QStringLiteral("0000"));
    form->Edit2->setText(QStringLiteral("0000"));
    form->Button3->click();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0006"));
    form->Button3->click();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0007"));
    EXPECT_TRUE(form->isVisible());
    form->Button2->click();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0007"));
    EXPECT_TRUE(f.image.serial.inc_enabled);
    EXPECT_TRUE(serial_highlight(f.image, 1, 1)) << "the grid shows the range";
}

TEST(IncForm, OkRefusedStaysOpenWithWhatWasTyped)
{
    ImageFixture f(2, 0x2000, 256);
    auto* form = new Tinc_form(f.ctx, f.image, chinese_edition());
    QPointer<Tinc_form> alive(form);
    form->show();
    form->CheckBox1->click();
    // A start of 2000 is refused with one message, and the form stays open with the typed text
    // intact. The range 0008..000F is then accepted without a new message, the form frees itself,
    // and the image stores start 8 and end 15.
    form->Edit1->setText(QStringLiteral("2000"));
    form->Edit2->setText(QStringLiteral("000F"));
    form->Button1->click();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("自增首址超出芯片的ROM区范围"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("2000"));
    form->Edit1->setText(QStringLiteral("0008"));
    form->Edit2->setText(QStringLiteral("000F"));
    form->Button1->click();
    EXPECT_EQ(f.ui.messages.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(f.image.serial.inc_enabled);
    EXPECT_EQ(f.image.serial.inc_start_add, 8);
    EXPECT_EQ(f.image.serial.inc_end_add, 15);
}

} // namespace
