/*
 * Tests the pass, fail and target counters, which live as captions in ProductionState: a language
 * prefix and a colon before a count padded to four digits. count_chip steps the number in a
 * caption, and Counters rewrites the captions and asks the UI to sync the window after its
 * changes. preset checks the typed target and pass values and reports bad input through a message
 * box. Context ties a virtual clock, a recording UI and an edition together, so messages and syncs
 * can be counted.
 */
#include "production/counters.h"

#include "production/production_state.h"
#include "state/context.h"
#include "support/editions.h"
#include "support/recording_ui.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

namespace {

// Members are declared in build order: clock and ui exist before ctx binds them, and ctx and state
// exist before counters takes them. Reordering the members would hand unbuilt objects to those
// constructors.
struct CountersFixture {
    explicit CountersFixture(const Edition& ed = chinese_edition()) : ctx{clock, ui, ed}, counters(ctx, state) {}
    VirtualClock clock;
    RecordingUi ui;
    Context ctx;
    ProductionState state;
    Counters counters;
};

TEST(CountChip, CountsPast9999To10000AndThenTo0001)
{
    // Each case pairs a caption with the number count_chip should return, with the prefix dropped.
    // Counts keep four digits with leading zeros, 9999 steps to 10000, and 10000 wraps to 0001,
    // skipping 0000. English prefixes count the same way.
    const struct {
        const char* caption;
        const char* next;
    } cases[] = {
        {"成功:0000", "0001"}, {"成功:0099", "0100"}, {"成功:9998", "9999"},
        {"成功:9999", "10000"}, {"成功:10000", "0001"}, {"Pass:0007", "0008"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count_chip(QString::fromUtf8(c.caption)), QString::fromUtf8(c.next)) << c.caption;
}

TEST(Counters, StartCaptionsInEachEdition)
{
    CountersFixture zh;
    EXPECT_EQ(zh.state.lab_pass, QStringLiteral("成功:0000"));
    EXPECT_EQ(zh.state.lab_error, QStringLiteral("失败:0000"));
    EXPECT_EQ(zh.state.Lab_aim, QStringLiteral("目标:9999"));
    CountersFixture en(english_edition());
    EXPECT_EQ(en.state.lab_pass, QStringLiteral("Pass:0000"));
    EXPECT_EQ(en.state.lab_error, QStringLiteral("Fail:0000"));
    EXPECT_EQ(en.state.Lab_aim, QStringLiteral("Target:9999"));
}

TEST(Counters, PassAndFailCountWithTheirPrefixesAndTheWindowIsSynced)
{
    CountersFixture f;
    // next_pass only computes the following count, and set_pass stores it. These three calls
    // together give three window syncs.
    f.counters.set_pass(f.counters.next_pass());
    f.counters.count_fail();
    f.counters.count_fail();
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("成功:0001"));
    EXPECT_EQ(f.state.lab_error, QStringLiteral("失败:0002"));
    EXPECT_EQ(f.ui.syncs, 3);
}

TEST(Counters, TargetComparedAsText)
{
    CountersFixture f;
    // preset takes the target first, then the pass count. With target 100 and pass 99, the next
    // pass is 0100, which equals the padded target text, so it is reached; 0101 is not an equal
    // text, so it is not.
    ASSERT_TRUE(f.counters.preset(QStringLiteral("100"), QStringLiteral("99")));
    const QString n = f.counters.next_pass();
    EXPECT_EQ(n, QStringLiteral("0100"));
    EXPECT_TRUE(f.counters.target_reached(n));
    EXPECT_FALSE(f.counters.target_reached(QStringLiteral("0101")));
    // A target of 0000 is never reached, not even after 10000.
    ASSERT_TRUE(f.counters.preset(QStringLiteral("0"), QStringLiteral("9999")));
    // Counts run 0001 through 10000 and then wrap to 0001, so no count ever equals the text 0000.
    EXPECT_EQ(f.counters.next_pass(), QStringLiteral("10000"));
    EXPECT_FALSE(f.counters.target_reached(f.counters.next_pass()));
}

TEST(Counters, ResetClearsPassAndFailButNotTheTarget)
{
    CountersFixture f;
    ASSERT_TRUE(f.counters.preset(QStringLiteral("12"), QStringLiteral("34")));
    f.counters.count_fail();
    f.counters.reset_counters();
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("成功:0000"));
    EXPECT_EQ(f.state.lab_error, QStringLiteral("失败:0000"));
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("目标:0012"));
}

TEST(CounterPreset, PadsToFourDigitsAndLeavesTheFailCount)
{
    CountersFixture f(english_edition());
    f.counters.count_fail();
    // Empty fields are accepted as zero and padded to 0000, with no message shown.
    EXPECT_TRUE(f.counters.preset(QString(), QString()));
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("Target:0000"));
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("Pass:0000"));
    EXPECT_TRUE(f.counters.preset(QStringLiteral("5"), QStringLiteral("9999")));
    EXPECT_EQ(f.state.Lab_aim, QStringLiteral("Target:0005"));
    EXPECT_EQ(f.state.lab_pass, QStringLiteral("Pass:9999"));
    // The fail count taken before preset is still 0001 afterwards.
    EXPECT_EQ(f.state.lab_error, QStringLiteral("Fail:0001"));
    EXPECT_TRUE(f.ui.messages.empty());
}

// Pasted text passes no key filter: OK checks the fields itself.
TEST(CounterPreset, RefusesAnythingButUpToFourDigitsAndChangesNothing)
{
    // Each bad text is tried in both fields: a letter, a leading space, a sign, five digits, and
    // full-width digits. Every call is refused with one message, so each fixture records two, and
    // the captions stay at their start values.
    for (const char* bad : {"12a", " 12", "-1", "12345", "１２"}) {
        CountersFixture f;
        EXPECT_FALSE(f.counters.preset(QStringLiteral("10"), QString::fromUtf8(bad))) << bad;
        EXPECT_FALSE(f.counters.preset(QString::fromUtf8(bad), QStringLiteral("10"))) << bad;
        EXPECT_EQ(f.state.Lab_aim, QStringLiteral("目标:9999"));
        EXPECT_EQ(f.state.lab_pass, QStringLiteral("成功:0000"));
        ASSERT_EQ(f.ui.messages.size(), 2u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("只能输入0-9的数字"));
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("picsolan"));
    }
    CountersFixture en(english_edition());
    en.counters.preset(QStringLiteral("x"), QString());
    ASSERT_EQ(en.ui.messages.size(), 1u);
    EXPECT_EQ(en.ui.messages[0].text, QStringLiteral("Can only import number 0-9"));
}

} // namespace
