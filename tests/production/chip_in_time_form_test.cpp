/*
 * Tests the dialog that adjusts state.chip_in_time with a slider from 1 to 10. The label echoes
 * the slider position as it moves, OK writes that position back into the ProductionState passed
 * in, and Cancel leaves the state alone. A stored value outside 1..10 is shown, and then saved, at
 * the nearer end of the range.
 */
#include "production/chip_in_time_form.h"

#include "production/production_state.h"
#include "state/edition.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

// Each edition supplies one language's texts, so the same window can be checked in Chinese and in
// English.
const Edition& chinese_edition();
const Edition& english_edition();

TEST(InsertionCountWindow, ShowsTheCountAndCancelKeepsIt)
{
    ProductionState state;
    Tchipintime_form window(state, chinese_edition());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("芯片插入完成时间调整"));
    EXPECT_EQ(window.TrackBar1->minimum(), 1);
    EXPECT_EQ(window.TrackBar1->maximum(), 10);
    EXPECT_EQ(window.TrackBar1->value(), 1);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("芯片插入完成时间(1)"));
    EXPECT_EQ(window.Button1->text(), QStringLiteral("确认"));
    EXPECT_EQ(window.Button2->text(), QStringLiteral("取消"));

    // The label follows the slider at once, before any button is pressed, while the state still
    // holds 1 until OK.
    window.TrackBar1->setValue(10);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("芯片插入完成时间(10)"));
    window.Button2->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(state.chip_in_time, 1);
}

TEST(InsertionCountWindow, OkStoresTheBarsPosition)
{
    ProductionState state;
    state.chip_in_time = 4;
    Tchipintime_form window(state, english_edition());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Time Settings for Chip In Socket"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Chip In Socket Time(4)"));
    window.TrackBar1->setValue(7);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Chip In Socket Time(7)"));
    window.Button1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(state.chip_in_time, 7);
}

TEST(InsertionCountWindow, AValueOutsideTheRangeIsShownWithinIt)
{
    // Each pair is the stored value, then the slider value expected: 0 and -5 rise to the minimum
    // 1, and 11 falls to the maximum 10. OK then saves that clamped value.
    for (auto [stored, shown] : {std::pair{0, 1}, {-5, 1}, {11, 10}}) {
        ProductionState state;
        state.chip_in_time = stored;
        Tchipintime_form window(state, chinese_edition());
        EXPECT_EQ(window.TrackBar1->value(), shown) << stored;
        window.Button1->click();
        EXPECT_EQ(state.chip_in_time, shown) << stored;
    }
}
