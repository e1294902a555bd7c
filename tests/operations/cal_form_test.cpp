/*
 * Tests the calibration form over a CalibrationDialog on a 14-bit test chip, opened inside collect
 * mode as its opener runs it. The tests cover the form's texts and the opcode label, the bandgap
 * field greyed on chips without bandgap, and the key and paste filters. OK must write the
 * calibration word and bandgap bits into the image, Cancel must leave it alone, and READ must fill
 * the fields from the simulated socket. Two of the tests save a screenshot of the form.
 */
#include "operations/cal_form.h"

#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "link/command_scope.h"
#include "operations/calibration_dialog.h"
#include "operations/operations_texts.h"
#include "support/frame_fixture.h"
#include "support/shots.h"
#include "support/test_chip.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog on a 14-bit chip, inside its opener's collect mode.
struct CalFormFixture : FrameFixture {
    // The dialog logic is built last because it is handed *command. The optional members let both
    // wait until the collect scope exists.
    explicit CalFormFixture(bool band_gap, const Edition& ed = chinese_edition()) : FrameFixture(ed)
    {
        chip.cal_word = true;
        chip.band_gap = band_gap;
        choose_test_chip(chip, image, 2, 1024, 64);
        // As its opener runs it: collect mode on, busy left free for READ.
        command.emplace(link, CommandScope::BesideBusy);
        command->collect();
        logic.emplace(ctx, link, calibration, chip, image, *command);
    }
    // Member initialisers run before the constructor body, so image exists when choose_test_chip
    // fills it.
    BufferImage image{ctx, chip};
    std::optional<CalibrationDialog> logic;
};

TEST(CalForm, ShowsItsTextsAndTheOpcode)
{
    CalFormFixture f(true, english_edition());
    Tcal_form form(*f.logic, english_edition());
    save_shot(form, QStringLiteral("cal_form_en"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OSCCAL"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("34"));
    EXPECT_TRUE(form.Label2->font().bold());
    EXPECT_EQ(form.READ->text(), QStringLiteral("Read Chip"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("11"));
    EXPECT_TRUE(form.Edit2->isEnabled());
    EXPECT_TRUE(form.Label3->isEnabled());
    QStringList labels;
    for (const QLabel* l : form.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("OSCCAL Value")));
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral(" This function will work only if under \"OPTION \""));
    }));
}

TEST(CalForm, BandgapFieldIsGreyedForAChipWithoutBandgap)
{
    CalFormFixture f(false);
    Tcal_form form(*f.logic, chinese_edition());
    save_shot(form, QStringLiteral("cal_form_zh_no_bandgap"));
    EXPECT_FALSE(form.Edit2->isEnabled());
    EXPECT_FALSE(form.Edit2->hasFrame());
    EXPECT_FALSE(form.Label3->isEnabled());
    EXPECT_TRUE(form.Edit2->text().isEmpty());
}

TEST(CalForm, KeysAndPastesPassOnlyThroughTheFilters)
{
    CalFormFixture f(true);
    Tcal_form form(*f.logic, chinese_edition());
    form.show();
    // Non-hex keys are dropped and a letter is upper-cased, so "g8z" leaves "8" and "a" then gives
    // "8A".
    QTest::keyClicks(form.Edit1, QStringLiteral("g8z"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("8"));
    QTest::keyClicks(form.Edit1, QStringLiteral("a"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("8A"));
    QTest::keyClicks(form.Edit1, QStringLiteral("1"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("8A")) << "two digits at most";

    form.Edit2->clear();
    // The field and the logic's copy are both cleared, so the filter starts from empty.
    f.logic->band_gap_bits.clear();
    // The bandgap field refuses "2" and takes "1".
    QTest::keyClicks(form.Edit2, QStringLiteral("2"));
    EXPECT_EQ(form.Edit2->text(), QString());
    QTest::keyClicks(form.Edit2, QStringLiteral("1"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("1"));

    // A paste that is not hex leaves nothing of itself behind.
    form.Edit1->clear();
    f.logic->cal_byte.clear();
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    form.Edit1->setFocus();
    QTest::keySequence(form.Edit1, QKeySequence::Paste);
    EXPECT_EQ(form.Edit1->text(), QString());
    EXPECT_EQ(f.logic->cal_byte, QString());
}

TEST(CalForm, OkTakesTheFieldsIntoTheImageAndCloses)
{
    CalFormFixture f(true);
    Tcal_form form(*f.logic, chinese_edition());
    form.show();
    QTest::keyClicks(form.Edit1, QStringLiteral("8"));
    form.Edit2->clear();
    f.logic->band_gap_bits.clear();
    QTest::keyClicks(form.Edit2, QStringLiteral("10"));
    // Edit1 "8" becomes byte 08 after the 34 opcode, giving 3408 in the last ROM cell, 1023. Edit2
    // "10" becomes the bandgap label.
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3408"));
    EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL   0x3408"));
    EXPECT_EQ(f.image.lab_band(), QStringLiteral("BandGap  10"));
}

TEST(CalForm, CancelChangesNothing)
{
    CalFormFixture f(false);
    Tcal_form form(*f.logic, chinese_edition());
    form.show();
    QTest::keyClicks(form.Edit1, QStringLiteral("80"));
    form.Cancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The last ROM cell keeps its blank value 3FFF.
    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3FFF"));
}

TEST(CalForm, ReadFillsTheFields)
{
    CalFormFixture f(true);
    // Calibration 0x3455 puts its low byte, 55, in Edit1. Config word 0x1FE4 has bits 13 and 12
    // equal to 0 and 1, so Edit2 reads 01.
    f.board->socket->calibration = 0x3455;
    f.board->socket->take_sizes(0, 0);
    f.board->socket->take_sizes(1024, 64);
    f.board->socket->band_gap = true;
    f.board->socket->config[0] = 0x1FE4;
    f.board->socket->config_mask[0] = 0xFFFF;
    Tcal_form form(*f.logic, chinese_edition());
    form.show();
    form.READ->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("55"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("01"));
}

} // namespace
