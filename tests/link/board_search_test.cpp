/*
 * Tests BoardSearch against a simulated machine whose ports may hold boards of chosen models: the
 * explicit search, the silent start-up search that the watchdog starts, the model choice and the
 * firmware version query. SearchFixture gives the link a silent-search hook that runs
 * search_board, and it records every program_type report and family change. Time moves only
 * through clock.run_for, so the watchdog, the idle handshake and the search's waits all run inside
 * those calls. Each test then reads the boxes, status texts and port transcript that the run left.
 */
#include "link/board_search.h"
#include "link/command_scope.h"
#include "link/link_texts.h"
#include "support/exchange_fixture.h"

#include <functional>

namespace {

// Expected texts come by id from the Chinese edition's text table, so these tests follow that
// table instead of spelling its strings out.
QString zh(LinkText id) { return chinese_edition().t(id); }

// A machine with several ports; the link starts on the first.
struct SearchFixture : ExchangeFixture {
    explicit SearchFixture(const Edition& ed = chinese_edition()) : ExchangeFixture(ed), search(ctx, link, ex, machine)
    {
        link.set_silent_search([this] { search.search_board(); });
        // The list holds the link's model at the moment of each report, so it shows which model
        // the search took and how many times it reported.
        search.program_type = [this] { program_types << link.prog_type(); };
        search.family_change = [this] { family_changes += 1; };
    }
    BoardSearch search;
    QList<int> program_types;
    int family_changes = 0;
};

// The start port's board is silent, the second port is empty and the third holds a model 4 board
// while the link expects model 1. The search must therefore move to ttyUSB2, adopt model 4 and say
// so in one box.
TEST(BoardSearch, FindsAnotherModelOnTheThirdPortAndTakesItsModel)
{
    SearchFixture f;
    f.board->faults.silent = true;                        // ttyUSB0: a dead board
    f.machine.add_port(QStringLiteral("ttyUSB1"));        // nothing on it
    f.machine.add_port(QStringLiteral("ttyUSB2"), std::make_unique<SimBoard>(4));
    f.link.set_prog_type(1);
    ASSERT_TRUE(f.link.open_port());

    f.search.find_board();
    EXPECT_FALSE(f.ctx.busy);
    EXPECT_EQ(f.link.prog_type(), 4);
    EXPECT_EQ(f.program_types, QList<int>{4});
    EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB2"));
    EXPECT_EQ(f.search.port_text, QStringLiteral("ttyUSB2"));
    EXPECT_EQ(f.ui.port_label, QStringLiteral("ttyUSB2"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::FoundCaption));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("找到硬件TORVABRESK编程开发板连接在ttyUSB2上"));
    EXPECT_EQ(f.ui.status, zh(LinkText::FindResults));
    f.clock.run_for(200);
    EXPECT_TRUE(f.link.connected()) << "the board found shakes hands with the idle handler";
    EXPECT_FALSE(f.link.collecting());
}

// The English box puts the port name right after the text's last word with no space between, and
// this test pins that exact string.
TEST(BoardSearch, EnglishFoundBoxHasNoSeparator)
{
    SearchFixture f(english_edition());
    f.search.find_board();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("TORVA-PICSOLAN Programmer found in thettyUSB0"));
}

TEST(BoardSearch, NoBoardAnywhereReopensTheLastPortAndTheWatchdogFollows)
{
    SearchFixture f;
    f.board->faults.double_announce = true; // two announcements in one chunk do not count
    f.machine.add_port(QStringLiteral("ttyUSB1"));
    f.machine.set_openable(QStringLiteral("ttyUSB1"), false); // passed over silently
    ASSERT_TRUE(f.link.open_port());

    // Neither port yields a board, so the search reports once with an error box and never calls
    // program_type. The link is then left on ttyUSB1, the last port in the list.
    f.search.find_board();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::NotFoundCaption));
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NotFound));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(f.program_types.isEmpty());
    EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB1"));
    // About two seconds later the watchdog, having had no handshake, adds its own NoBoard box.
    f.clock.run_for(2100);
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[1].text, zh(LinkText::NoBoard));
}

TEST(BoardSearch, EmptyPortListReopensTheStartPort)
{
    SearchFixture f;
    // With the only port unplugged the list is empty. The search still tries to reopen ttyUSB0,
    // and the simulated machine logs the failed open.
    f.machine.unplug(QStringLiteral("ttyUSB0"));
    f.search.find_board();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NotFound));
    EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB0"));
    EXPECT_TRUE(f.machine.transcript.contains("open-failed ttyUSB0"));
}

TEST(BoardSearch, SilentStartupSearchShowsNothingOfItsOwn)
{
    for (bool board_there : {true, false}) {
        SearchFixture f;
        f.board->faults.silent = true;
        if (board_there)
            f.machine.add_port(QStringLiteral("ttyUSB1"), std::make_unique<SimBoard>(2));
        f.link.set_auto_find_pending(true);
        ASSERT_TRUE(f.link.open_port());
        f.link.start_watchdog();
        // 2000 ms lets the watchdog start the silent search and 1500 ms lets the search run. By
        // then it must have cleared the pending flag and released busy without showing any box of
        // its own.
        f.clock.run_for(2000 + 1500);
        EXPECT_TRUE(f.ui.messages.empty()) << board_there;
        EXPECT_FALSE(f.link.auto_find_pending());
        EXPECT_FALSE(f.ctx.busy);
        f.clock.run_for(2500);
        if (board_there) {
            EXPECT_TRUE(f.link.connected());
            EXPECT_EQ(f.link.prog_type(), 2);
            EXPECT_TRUE(f.ui.messages.empty());
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u) << "the watchdog's own report";
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NoBoard));
        }
    }
}

// The silent start-up search runs while the port is released: the user closed
// it with N18, or the USB adapter was lost. The port the search finds the board
// on is kept open and released no longer, so the handshake and every command
// go out again.
TEST(BoardSearch, SilentSearchAfterAReleasedPortTakesThePortBack)
{
    const struct {
        const char* how;
        std::function<void(SearchFixture&)> release;
    } cases[] = {
        {"closed with N18", [](SearchFixture& f) { f.port_commands.release_or_reopen_port(); }},
        {"adapter lost",
         [](SearchFixture& f) {
             f.machine.unplug(QStringLiteral("ttyUSB0"));
             f.clock.run_for(100); // the port hears of it
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SearchFixture f;
        f.machine.add_port(QStringLiteral("ttyUSB1"), std::make_unique<SimBoard>(3));
        f.connect();
        f.link.set_auto_find_pending(true);
        f.board->faults.silent = true; // on ttyUSB0, while it is there, nothing answers
        c.release(f);
        ASSERT_TRUE(f.link.port_released());
        // Boxes raised by the release itself are cleared, so the final check sees only what the
        // search and the watchdog showed.
        f.ui.messages.clear();
        f.link.start_watchdog();
        f.clock.run_for(2000 + 2500);
        EXPECT_FALSE(f.link.auto_find_pending());
        EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB1"));
        EXPECT_FALSE(f.link.port_released()) << "the port the search keeps is not released";
        EXPECT_TRUE(f.ui.port_label_enabled);
        EXPECT_TRUE(f.link.connected()) << "the handshake went out";
        // gtest evaluates the streamed text only when the expectation fails, that is only when
        // messages is not empty, so the index is in range.
        EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text.toStdString();
    }
}

TEST(BoardSearch, SilentSearchWaitsForARunningCommand)
{
    SearchFixture f;
    f.board->faults.silent = true;
    f.link.set_auto_find_pending(true);
    ASSERT_TRUE(f.link.open_port());
    f.link.start_watchdog();
    {
        // The scope holds busy for 5000 ms, longer than the watchdog's 2000 ms wait. Meanwhile the
        // search must neither close the port nor clear its pending flag.
        CommandScope command(f.link, CommandScope::Command);
        f.clock.run_for(5000);
        EXPECT_TRUE(f.machine.is_open()) << "no search under a running command";
        EXPECT_TRUE(f.link.auto_find_pending());
    }
    f.clock.run_for(2500);
    EXPECT_FALSE(f.link.auto_find_pending()) << "it ran once the command had ended";
}

TEST(BoardSearch, CommandsReturnAtOnceWhileBusy)
{
    SearchFixture f;
    f.connect();
    // The scope holds busy for the rest of the test, so every entry point must return before
    // touching the port. That means no transcript line, no box, and the model stays at 3, the one
    // connect() leaves.
    CommandScope command(f.link, CommandScope::Command);
    f.search.find_board();
    f.search.choose_model(1);
    f.search.show_firmware_version();
    EXPECT_TRUE(f.machine.transcript.isEmpty());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.link.prog_type(), 3);
}

TEST(ModelChoice, SetsTheModelLineAndTheWatchdogJudgesTheBoard)
{
    // Model 3 is what connect() leaves and what the fixture's board answers to, so choosing it
    // keeps the handshake going. Choosing 2 leaves the board unanswered, and the watchdog reports.
    for (int model : {3, 2}) {
        SearchFixture f;
        f.connect();
        f.search.choose_model(model);
        EXPECT_EQ(f.link.prog_type(), model);
        EXPECT_EQ(f.family_changes, 1);
        EXPECT_EQ(f.program_types, QList<int>{model});
        EXPECT_EQ(f.ui.log.filter("model:").first(),
                  QStringLiteral("model:") + zh(static_cast<LinkText>(int(LinkText::ModelChosen1) + model - 1)));
        EXPECT_FALSE(f.link.connected());
        f.clock.run_for(2100);
        if (model == 3) {
            EXPECT_TRUE(f.link.connected());
            EXPECT_TRUE(f.ui.messages.empty());
        } else {
            EXPECT_FALSE(f.link.connected());
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.model_line, zh(LinkText::Failed2));
        }
    }
}

TEST(VersionQuery, FullShortAndMissingAnswers)
{
    // Without a whole version the box says so, and shows no version made up
    // of a short answer or of what the resets leave behind.
    const QString none = QStringLiteral("\r\n") + zh(LinkText::ReceiveError);
    // Each case gives the bytes the board answers with, the size of the pieces it sends them in,
    // whether it stays silent, whether the adapter is pulled, and the text the box shows after the
    // VersionText prefix.
    struct Case {
        const char* what;
        QByteArray version;
        int chunk;
        bool silent;
        bool pulled; // the adapter is pulled while the query waits
        QString shown;
        // The gap between pieces. The late-tail case sets it past board::quiet_ms, so only the
        // first four-byte piece, "V2.3", arrives before the line counts as quiet.
        int gap_ms = 1;
    } cases[] = {
        {"whole", "V2.37A", 0, false, false, QStringLiteral("V2.37A")},
        {"in pieces", "V2.37A", 2, false, false, QStringLiteral("V2.37A")},
        // what came after the line had fallen quiet is not shown
        {"a late tail", "V2.37A", 4, false, false, QStringLiteral("V2.3"), board::quiet_ms + 10},
        {"two bytes", "V2", 0, false, false, none},
        {"nothing", "", 0, true, false, none},
        {"adapter pulled", "V2.37A", 0, true, true, none},
    };
    for (const auto& c : cases) {
        SearchFixture f;
        f.connect();
        f.board->version = c.version;
        f.board->version_chunk = c.chunk;
        f.board->version_gap_ms = c.gap_ms;
        f.board->faults.silent = c.silent;
        if (c.pulled)
            f.clock.schedule_us((f.clock.now_ms() + 300) * 1000, [&f] { f.machine.unplug(QStringLiteral("ttyUSB0")); });
        f.search.show_firmware_version();
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::VersionCaption)) << c.what;
        // The two-byte, silent and pulled cases all show the prefix followed by a line break and
        // ReceiveError.
        EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::VersionText) + c.shown) << c.what;
        EXPECT_FALSE(f.link.collecting()) << c.what;
        EXPECT_FALSE(f.ctx.busy) << c.what;
        // A pulled adapter gets nothing more, not even the closing "01".
        EXPECT_EQ(f.machine.transcript.filter("host").last(), c.pulled ? QStringLiteral("host 15") : QStringLiteral("host 01"))
            << c.what;
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << c.what;
    }
}

} // namespace

namespace {

TEST(BoardSearch, FindsABoardThatResetsOnEveryOpen)
{
    // Linux raises DTR while it opens a port: such a board announces twice,
    // once for the open and once for the search's own DTR edge.
    for (bool silent_start : {false, true}) {
        SearchFixture f;
        f.board->faults.silent = true;
        // add_port returns the board it placed on ttyUSB1, so reset_on_open can be set on it
        // afterwards.
        auto* other = f.machine.add_port(QStringLiteral("ttyUSB1"), std::make_unique<SimBoard>(2));
        other->faults.reset_on_open = true;
        f.link.set_auto_find_pending(silent_start);
        ASSERT_TRUE(f.link.open_port());
        if (silent_start) {
            f.link.start_watchdog();
            // 2000 ms lets the watchdog start the silent search and 3000 ms lets the search get
            // through both ports and the board's double announcement.
            f.clock.run_for(2000 + 3000);
        } else {
            f.search.find_board();
        }
        f.clock.run_for(200);
        EXPECT_EQ(f.link.prog_type(), 2) << silent_start;
        EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB1"));
        EXPECT_TRUE(f.link.connected());
        // Only the explicit search shows the found box; the silent one shows none.
        EXPECT_EQ(f.ui.messages.size(), silent_start ? 0u : 1u);
    }
}

TEST(ModelChoice, EnglishTexts)
{
    SearchFixture f(english_edition());
    f.connect();
    // Model 4 does not match the fixture's board. After the watchdog's wait, the English failure
    // texts for that model therefore appear in the model line, the box and the status.
    f.search.choose_model(4);
    EXPECT_EQ(f.ui.log.filter("model:").first(), QStringLiteral("model:Programmer TORVABRESK"));
    // status_history keeps every status shown, so the short-lived resetting text can still be
    // checked after later statuses replace it.
    EXPECT_EQ(f.ui.status_history.filter("Resetting").first(), QStringLiteral("Resetting..."));
    f.clock.run_for(2100);
    EXPECT_EQ(f.ui.model_line, QStringLiteral("TORVABRESK:Reset failed."));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("The board is not responding\r\nplease reset device..."));
    EXPECT_EQ(f.ui.status, QStringLiteral("Communication failed"));
}

TEST(VersionQuery, EnglishBoxAndTheCloseCommandLast)
{
    SearchFixture f(english_edition());
    f.connect();
    f.search.show_firmware_version();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Hardware version:V2.37A"));
    EXPECT_EQ(f.machine.transcript.filter("host").last(), QStringLiteral("host 01"));
    EXPECT_FALSE(f.ctx.busy);
}

TEST(BoardSearch, NoCommandStartsWhileTheSilentSearchWaits)
{
    SearchFixture f;
    f.board->faults.silent = true;
    f.machine.add_port(QStringLiteral("ttyUSB1"));
    f.link.set_auto_find_pending(true);
    ASSERT_TRUE(f.link.open_port());
    bool seen_busy = false;
    // Something that runs inside the search's waits, as a click would.
    auto probe = f.clock.make_timer();
    probe->set_interval(500);
    // seen_busy latches once busy is true on any tick, so a single tick inside the search's waits
    // is enough.
    probe->on_tick = [&] { seen_busy = seen_busy || f.ctx.busy; };
    probe->start();
    f.link.start_watchdog();
    f.clock.run_for(2000 + 3000);
    EXPECT_TRUE(seen_busy);
    EXPECT_FALSE(f.ctx.busy);
}

} // namespace
