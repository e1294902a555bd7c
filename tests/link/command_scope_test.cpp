#include "link/command_scope.h"
#include "support/link_fixture.h"

#include <stdexcept>

namespace {

enum class Ending { Success, Failure, EarlyReturn, Escape, MessageBox };

struct ScopeCase {
    CommandScope::Kind kind;
    Ending ending;
    bool closing_step; // "01" sent and the watchdog re-armed
    bool releases;     // busy taken, so released through the one release path
};

// A connected link whose watchdog is idle and whose transcript is empty, with
// the release path counted.
struct ScopeFixture : LinkFixture {
    ScopeFixture()
    {
        connect();
        ctx.on_release = [this] { ++releases; };
    }
    bool sent_01() const { return machine.transcript.contains(QStringLiteral("host 01")); }
    int releases = 0;
};

// Runs one command body in a scope of `kind`, ending as `ending` says.
void run(ScopeFixture& f, CommandScope::Kind kind, Ending ending)
{
    CommandScope scope(f.link, kind);
    ASSERT_TRUE(scope);
    EXPECT_EQ(f.ctx.busy, kind != CommandScope::BesideBusy);
    if (ending == Ending::EarlyReturn)
        return; // a refusal before collect mode: link down, a pre-check
    const bool collects = kind == CommandScope::Command || kind == CommandScope::BesideBusy;
    if (collects) {
        scope.collect();
        EXPECT_TRUE(f.link.collecting());
    }
    switch (ending) {
    case Ending::Success: break;
    case Ending::Failure:
        f.board->faults.silent = true;
        EXPECT_FALSE(f.link.reset_until_ok(3));
        break;
    case Ending::Escape: throw std::runtime_error("escaped");
    case Ending::MessageBox: {
        bool second_refused = false;
        // Another command started while the box is up; beside busy it may
        // run, and its own release is not this scope's.
        f.ui.on_message = [&](const RecordingUi::Message&) {
            const int releases = f.releases;
            {
                CommandScope second(f.link, CommandScope::Command);
                second_refused = !second;
            }
            f.releases = releases;
        };
        f.ui.message(QStringLiteral("c"), QStringLiteral("t"), MsgIcon::None);
        f.ui.on_message = nullptr;
        EXPECT_EQ(second_refused, kind != CommandScope::BesideBusy && kind != CommandScope::JoinBusy);
        break;
    }
    case Ending::EarlyReturn: break;
    }
}

TEST(CommandScope, EveryWayOutReleasesAndClosesAsItsVariantSays)
{
    using K = CommandScope::Kind;
    const ScopeCase cases[] = {
        {K::Command, Ending::Success, true, true},
        {K::Command, Ending::Failure, true, true},
        {K::Command, Ending::EarlyReturn, false, true},
        {K::Command, Ending::Escape, true, true},
        {K::Command, Ending::MessageBox, true, true},
        {K::BusyOnly, Ending::Success, false, true},
        {K::BusyOnly, Ending::Failure, false, true},
        {K::BusyOnly, Ending::Escape, false, true},
        {K::BusyOnly, Ending::MessageBox, false, true},
        {K::JoinBusy, Ending::Success, false, true},
        {K::JoinBusy, Ending::Escape, false, true},
        {K::BesideBusy, Ending::Success, true, false},
        {K::BesideBusy, Ending::EarlyReturn, false, false},
        {K::BesideBusy, Ending::Escape, true, false},
        {K::BesideBusy, Ending::MessageBox, true, false},
    };
    for (const ScopeCase& c : cases) {
        ScopeFixture f;
        const auto label = ::testing::Message() << "kind " << int(c.kind) << " ending " << int(c.ending);
        try {
            run(f, c.kind, c.ending);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(c.ending, Ending::Escape) << label;
        }
        EXPECT_FALSE(f.ctx.busy) << label;
        EXPECT_FALSE(f.link.collecting()) << label;
        EXPECT_EQ(f.sent_01(), c.closing_step) << label;
        if (c.ending != Ending::Failure) { // the failed resets leave the watchdog to the resets
            EXPECT_EQ(f.link.watchdog_armed(), c.closing_step) << label;
        }
        EXPECT_EQ(f.releases, c.releases ? 1 : 0) << label;
    }
}

TEST(CommandScope, AHeldBusyRefusesAllButTheJoiningSearch)
{
    using K = CommandScope::Kind;
    for (K kind : {K::Command, K::BusyOnly, K::BesideBusy, K::JoinBusy}) {
        ScopeFixture f;
        {
            CommandScope outer(f.link, K::BusyOnly);
            ASSERT_TRUE(outer);
            {
                CommandScope inner(f.link, kind);
                EXPECT_EQ(bool(inner), kind == K::JoinBusy) << int(kind);
            }
            EXPECT_TRUE(f.ctx.busy) << "the inner scope leaves the outer hold alone: " << int(kind);
            EXPECT_EQ(f.releases, 0) << int(kind);
        }
        EXPECT_FALSE(f.ctx.busy);
        EXPECT_EQ(f.releases, 1);
        EXPECT_TRUE(f.machine.transcript.isEmpty()) << "a refused scope sends nothing: " << int(kind);
    }
}

TEST(CommandScope, TheClosingStepHandsTheLinkBackToTheIdleHandshake)
{
    ScopeFixture f;
    {
        CommandScope scope(f.link, CommandScope::Command);
        scope.collect();
        f.clock.run_for(100);
        EXPECT_TRUE(f.link.connected());
    }
    EXPECT_EQ(f.machine.transcript.first(), QStringLiteral("host 01"));
    // The board announces itself again and the idle handler answers it.
    f.clock.run_for(200);
    EXPECT_TRUE(f.machine.transcript.contains(QStringLiteral("host 50")));
    EXPECT_TRUE(f.link.connected());
    EXPECT_FALSE(f.link.watchdog_armed());
}

} // namespace
