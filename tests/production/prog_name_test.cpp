/*
 * Tests the dialog that presets the target and pass counts. A fixture builds the virtual clock,
 * recording UI, context, production state and counters, then the window on top of them. Each test
 * drives the edit boxes and buttons through QTest, then checks the dialog's texts, the messages
 * the recording UI caught and the labels in ProductionState.
 */
#include "production/prog_name.h"

#include "production/counters.h"
#include "production/production_state.h"
#include "state/context.h"
#include "support/editions.h"
#include "support/recording_ui.h"
#include "support/virtual_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, and the constructor relies on it: ctx needs clock and
// ui, counters needs ctx and state, and window needs counters.
struct PresetWindowFixture {
    explicit PresetWindowFixture(const Edition& ed = chinese_edition())
        : ctx{clock, ui, ed}, counters(ctx, state), window(counters, ed)
    {
    }
    VirtualClock clock;
    RecordingUi ui;
    Context ctx;
    ProductionState state;
    Counters counters;
    Tprog_name window;
};

TEST(PresetWindow, StartsEmptyWithItsTexts)
{
    PresetWindowFixture f(english_edition());
    EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Statistic"));
    EXPECT_TRUE(f.window.Edit1->text().isEmpty());
    EXPECT_TRUE(f.window.Edit2->text().isEmpty());
    // Four characters are enough for the 0-9999 range the label names.
    EXPECT_EQ(f.window.Edit1->maxLength(), 4);
    EXPECT_EQ(f.window.Button1->text(), QStringLiteral("&OK"));
    QStringList labels;
    for (const QLabel* l : f.window.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Target Count 0-9999 PCS")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Pass Count")));
}

TEST(PresetWindow, KeyFilterDropsALetterWithTheMessage)
{
    PresetWindowFixture f;
    f.window.show();
    // The filter drops the letter as it is typed, so 1a2 leaves 12 and one message. The Backspace
    // that follows is let through without a second message.
    QTest::keyClicks(f.window.Edit1, QStringLiteral("1a2"));
    EXPECT_EQ(f.window.Edit1->text(), QStringLiteral("12"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("只能输入0-9的数字"));
    QTest::keyClick(f.window.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(f.window.Edit1->text(), QStringLiteral("1"));
    EXPECT_EQ(f.ui.messages.size(), 1u);
}

TEST(PresetWindow, OkWithDigitsPresetsAndCloses)
{
    PresetWindowFixture f;
    f.window.show();
    QTest::keyClicks(f.window.Edit1, QStringLiteral("100"));
    QTest::keyClicks(f.window.Edit2, QStringLiteral("99"));
    f.window.Button1->click();
    EXPECT_EQ(f.window.result(), QDialog::Accepted);
    EXPECT_FALSE(f.window.isVisible());
    // Both labels are written zero-padded to four digits: 100 shows as 0100, and 99 as 0099.
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("目标:0100"));
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("成功:0099"));
}

TEST(PresetWindow, OkWithAPastedLetterStaysOpenAndChangesNothing)
{
    PresetWindowFixture f;
    f.window.show();
    // setText bypasses the key filter, so only the check on OK can see the letter O.
    f.window.Edit2->setText(QStringLiteral("1O0")); // as a paste puts it there
    f.window.Button1->click();
    EXPECT_TRUE(f.window.isVisible());
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("成功:0000"));
    // Both labels still hold the values the fixture started with, so nothing was applied.
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("目标:9999"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("只能输入0-9的数字"));
}

TEST(PresetWindow, CancelChangesNothing)
{
    PresetWindowFixture f;
    f.window.show();
    QTest::keyClicks(f.window.Edit1, QStringLiteral("5"));
    f.window.Button2->click();
    EXPECT_EQ(f.window.result(), QDialog::Rejected);
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("目标:9999"));
}

} // namespace
