/*
 * Tests the link against a simulated machine and board through LinkFixture: the announcement and
 * 50 handshake, the watchdog that reports a silent board, the idle handler that judges received
 * chunks, sending hex text, reset and identify, the idle release of the port and its reopening,
 * and the port commands. Time is a simulated clock, so run_for and sleep_ms fire timers
 * deterministically. The machine transcript records opens, DTR changes, board bytes and host bytes
 * as hex text, and most tests compare it. CommandScope marks a command running; its collect()
 * makes received bytes accumulate instead of reaching the idle handler.
 */
#include "link/command_scope.h"
#include "link/link_texts.h"
#include "support/link_fixture.h"
#include "support/link_wire.h"

#include <functional>
#include <optional>

namespace {

// Texts are taken from the Chinese edition's table, so expectations follow the table rather than
// repeating its strings.
QString zh(LinkText id) { return chinese_edition().t(id); }

TEST(LinkHandshake, AnnouncementAndHandshakeBringTheLinkUp)
{
    LinkFixture f;
    // DTR is low while the port opens and raised after it; in the transcript the board's 4204
    // follows "dtr 1".
    f.machine.set_dtr(false);
    ASSERT_TRUE(f.link.open_port());
    f.machine.set_dtr(true);
    f.link.start_watchdog();
    f.clock.run_for(100);

    EXPECT_TRUE(f.link.connected());
    EXPECT_EQ(f.machine.transcript,
              (QStringList{"open ttyUSB0", "dtr 1", "board 4204", "host 50", "board 50"}));
    EXPECT_EQ(f.ui.model_line, zh(LinkText::Connected3));
    EXPECT_EQ(f.ui.status, zh(LinkText::Ready));
    // The handshake disarms the watchdog and arms the idle release in its place, at 10000 ms.
    EXPECT_FALSE(f.link.watchdog_armed());
    EXPECT_TRUE(f.link.idle_release_armed());
    EXPECT_EQ(f.link.idle_release_interval(), 10000);
    f.clock.run_for(5000);
    EXPECT_TRUE(f.ui.messages.empty()) << "the watchdog was stopped by the handshake";
}

TEST(LinkHandshake, WrongModelOrSplitIdIsIgnoredAndTheWatchdogReportsOnce)
{
    for (int variant = 0; variant < 2; ++variant) {
        LinkFixture f;
        if (variant == 0) {
            f.link.set_prog_type(2); // the board is model 3
        } else {
            // Parted for longer than the watchdog waits.
            f.board->faults.split_announce = true;
            f.board->faults.split_announce_ms = 2100;
        }
        f.machine.set_dtr(false);
        ASSERT_TRUE(f.link.open_port());
        f.machine.set_dtr(true);
        f.link.start_watchdog();
        // At 1999 ms the watchdog has not fired; past 2000 ms it reports, and only once even
        // though the clock then runs 10 s more.
        f.clock.run_for(1999);
        EXPECT_TRUE(f.ui.messages.empty());
        f.clock.run_for(10000);
        ASSERT_EQ(f.ui.messages.size(), 1u) << variant;
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError));
        EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NoBoard));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        // The model line names the model the link expected: 2 in the first variant, 3 in the
        // second.
        EXPECT_EQ(f.ui.model_line, variant == 0 ? zh(LinkText::Failed2) : zh(LinkText::Failed3));
        EXPECT_EQ(f.ui.status, zh(LinkText::CommFailed));
        EXPECT_FALSE(f.link.connected());
        EXPECT_FALSE(f.machine.transcript.contains("host 50"));
    }
}

TEST(LinkHandshake, PendingSearchRunsInsteadOfTheReport)
{
    LinkFixture f;
    f.board->faults.silent = true;
    int searches = 0;
    // With a search pending, the watchdog's timeout runs the silent search once in place of the
    // NoBoard box.
    f.link.set_silent_search([&] { ++searches; });
    f.link.set_auto_find_pending(true);
    ASSERT_TRUE(f.link.open_port());
    f.link.start_watchdog();
    f.clock.run_for(5000);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(f.ui.messages.empty());
}

// An open port, idle, with a board that sends nothing of its own: the test
// hands the idle handler its pieces.
struct IdleFixture : LinkFixture {
    explicit IdleFixture(int prog_type)
    {
        // A silent board sends nothing, so only the chunks a test hands to receive() reach the
        // idle handler.
        board->faults.silent = true;
        link.set_prog_type(prog_type);
        EXPECT_TRUE(link.open_port());
        // The open is cleared from the transcript so that tests see only what the handler writes.
        machine.clear_transcript();
    }
};

TEST(LinkIdleHandler, ChunkTable)
{
    struct Case {
        QByteArray chunk;
        int prog_type;
        bool answers_50;
        bool connected;
    } cases[] = {
        {QByteArray("\x42\x04", 2), 3, true, false},
        {QByteArray("\x42\x04", 2), 2, false, false},
        {QByteArray("\x42\x04\x50", 3), 3, false, false},
        {QByteArray("\x51\x00", 2), 3, true, false},
        {QByteArray("\x50", 1), 3, false, true},
        {QByteArray("\x50\x50", 2), 3, false, false},
        {QByteArray("\x42\x05", 2), 7, false, false},
    };
    // Rows: 4204 with model 3 answers 50 and arms the watchdog but does not connect yet; with
    // model 2 it is ignored; with 50 behind it in the same chunk it is not answered; a chunk
    // starting 51 is answered; a lone 50 connects; 5050 does nothing; 4205 with prog type 7 is
    // ignored.
    for (const auto& c : cases) {
        IdleFixture f(c.prog_type);
        f.link.receive(c.chunk);
        EXPECT_EQ(f.machine.transcript.contains("host 50"), c.answers_50) << c.chunk.toHex().toStdString();
        EXPECT_EQ(f.link.connected(), c.connected) << c.chunk.toHex().toStdString();
        // The watchdog is armed exactly when 50 was answered, since it then waits for the board's
        // reply.
        EXPECT_EQ(f.link.watchdog_armed(), c.answers_50) << c.chunk.toHex().toStdString();
    }
}

// A packet boundary can part the announcement: its first byte alone is held
// for the second, however late the program reads it, up to the watchdog's
// time, and the two are judged as one piece; what lies further apart, or
// comes with more, is judged as the pieces say.
TEST(LinkIdleHandler, TheAnnouncementInTwoPieces)
{
    struct Case {
        const char* name;
        QByteArray first;
        int gap_ms;
        QByteArray second;
        int prog_type;
        bool answers_50;
        bool connects = false;
    } cases[] = {
        {"1 ms apart", "\x42", 1, "\x04", 3, true},
        {"16 ms apart", "\x42", 16, "\x04", 3, true},
        // The program held the main thread between the two reads.
        {"100 ms apart", "\x42", 100, "\x04", 3, true},
        {"at the watchdog's bound", "\x42", 2000, "\x04", 3, true},
        {"beyond the watchdog's bound", "\x42", 2001, "\x04", 3, false},
        {"another model's", "\x42", 1, "\x04", 2, false},
        {"with the handshake byte behind it", "\x42", 1, QByteArray("\x04\x50", 2), 3, false},
        // A first byte that nothing completes does not swallow what follows.
        {"then the handshake reply", "\x42", 1, "\x50", 3, false, true},
        {"then a 51", "\x42", 1, QByteArray("\x51\x00", 2), 3, true},
    };
    for (const auto& c : cases) {
        IdleFixture f(c.prog_type);
        // The lone first byte is held, and nothing is written for it.
        f.link.receive(c.first);
        EXPECT_TRUE(f.machine.transcript.isEmpty()) << c.name << ": nothing answers half an announcement";
        // sleep_ms advances the simulated clock between the two reads: a 2000 ms gap still joins
        // the halves, 2001 ms does not.
        f.clock.sleep_ms(c.gap_ms);
        f.link.receive(c.second);
        EXPECT_EQ(f.machine.transcript.contains("host 50"), c.answers_50) << c.name;
        EXPECT_EQ(f.link.connected(), c.connects) << c.name;
    }
}

// A board restarted by the open may speak during the pause before DTR is
// raised: the announcement's first byte, taken then, still waits for its
// second once the link awaits the handshake.
TEST(LinkIdleHandler, TheAnnouncementPartedWhileThePortOpens)
{
    LinkFixture f;
    f.board->faults.silent = true;
    // The port is released first so that open_for_handshake opens a closed port.
    f.link.release_port();
    f.machine.clear_transcript();
    const int64_t t0 = f.clock.now_us();
    // The first byte arrives at 10 ms, inside the 15 passed to open_for_handshake, and the second
    // at 26 ms, after await_handshake has begun.
    f.clock.schedule_us(t0 + 10000, [&f] { f.link.receive(QByteArray("\x42", 1)); });
    f.clock.schedule_us(t0 + 26000, [&f] { f.link.receive(QByteArray("\x04", 1)); });
    ASSERT_TRUE(f.link.open_for_handshake(15));
    f.link.await_handshake();
    // The clock runs until 50 has been written, with 100 as the limit.
    f.clock.run_until([&f] { return f.machine.transcript.contains("host 50"); }, 100);
    ASSERT_TRUE(f.machine.transcript.contains("host 50"));
    // The board is silent, so the test plays its 50 reply by hand.
    f.link.receive(QByteArray("\x50", 1));
    f.clock.run_for(3000);
    EXPECT_TRUE(f.link.connected());
    EXPECT_TRUE(f.ui.messages.empty());
}

// Half an announcement read from a port before it was closed is given up when
// a port is opened: it cannot be the start of what the next port brings.
TEST(LinkIdleHandler, AHeldFirstByteDoesNotOutliveItsPort)
{
    IdleFixture f(3);
    f.link.receive(QByteArray("\x42", 1));
    // Closing and reopening drops the held 42, so a 04 from the new port completes nothing.
    f.link.close_port();
    ASSERT_TRUE(f.link.open_port());
    f.machine.clear_transcript();
    f.link.receive(QByteArray("\x04", 1));
    EXPECT_FALSE(f.machine.transcript.contains("host 50"));
}

TEST(LinkIdleHandler, CollectModeOnlyAccumulates)
{
    LinkFixture f;
    f.connect();
    CommandScope scope(f.link, CommandScope::Command);
    scope.collect();
    f.link.receive(QByteArray("\x42\x04", 2));
    f.link.receive(QByteArray("\x0a", 1));
    // rx shows the collected bytes as upper-case hex; nothing is answered, not even the complete
    // announcement.
    EXPECT_EQ(LinkWire::rx(f.link), QStringLiteral("42040A"));
    EXPECT_TRUE(f.machine.transcript.isEmpty());
}

// The waits count the digits they need, so while collect mode is on the port
// hands every read on at once; the idle handler judges each piece alone, so
// everywhere else it gets whole pieces.
TEST(LinkIdleHandler, PortHandsOnAtOnceOnlyInCollectMode)
{
    using D = SerialPort::Delivery;
    LinkFixture f;
    EXPECT_EQ(f.machine.delivery, D::WholePieces);
    f.connect();
    {
        CommandScope scope(f.link, CommandScope::Command);
        EXPECT_EQ(f.machine.delivery, D::WholePieces) << "busy alone collects nothing";
        scope.collect();
        EXPECT_EQ(f.machine.delivery, D::AtOnce);
    }
    EXPECT_EQ(f.machine.delivery, D::WholePieces) << "after the closing step";

    // A search's probe also switches to at-once delivery, and end_search switches back.
    f.link.probe_port(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(f.machine.delivery, D::AtOnce) << "the search's probe waits for the announcement";
    f.link.end_search();
    EXPECT_EQ(f.machine.delivery, D::WholePieces);

    {
        CommandScope scope(f.link, CommandScope::Command);
        scope.collect();
        // restart_for_model inside a collecting command returns delivery to whole pieces, so the
        // board's announcement reaches the idle handler.
        f.link.restart_for_model(QString());
        EXPECT_EQ(f.machine.delivery, D::WholePieces) << "the model's announcement goes to the idle handler";
    }
}

TEST(LinkSend, ConvertsPairsAndRefusesBadText)
{
    struct Case {
        const char* text;
        const char* wire; // nullptr: nothing written
        LinkText message; // Ready: no message
    } cases[] = {
        {"0D", "host 0D", LinkText::Ready},
        {"093030", "host 093030", LinkText::Ready},
        {"123", "host 12", LinkText::Ready},
        {"", nullptr, LinkText::Ready},
        {"1", nullptr, LinkText::SendFail},
        {"0G", nullptr, LinkText::SendFormat},
        // Longer than the 256-byte message buffer: refused whole.
        {"00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000", nullptr, LinkText::SendFail},
    };
    // Rows: "123" writes only 12, dropping the odd last digit; an empty text writes nothing and
    // shows nothing; a lone digit, a non-hex digit and an over-long text are refused with an error
    // box.
    for (const auto& c : cases) {
        LinkFixture f;
        // The board is silent, so the transcript holds only what the send wrote.
        f.board->faults.silent = true;
        ASSERT_TRUE(f.link.open_port());
        f.machine.clear_transcript();
        LinkWire::send(f.link, QString::fromLatin1(c.text));
        if (c.wire)
            EXPECT_EQ(f.machine.transcript, QStringList{c.wire}) << c.text;
        else
            EXPECT_TRUE(f.machine.transcript.isEmpty()) << c.text;
        if (c.message == LinkText::Ready) {
            EXPECT_TRUE(f.ui.messages.empty()) << c.text;
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
            EXPECT_EQ(f.ui.messages[0].text, zh(c.message));
            EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionError));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        }
    }
}

TEST(LinkSend, ReleasedPortRefusesAndSendingPostponesTheRelease)
{
    LinkFixture f;
    f.connect();
    // At 9 s the 10 s idle release is close; the send stops its timer, so 5 s later the port is
    // still open.
    f.clock.run_for(9000);
    LinkWire::send(f.link, QStringLiteral("01")); // stops the release timer
    f.clock.run_for(5000);
    EXPECT_FALSE(f.link.port_released());

    // release_or_reopen_port toggles; here the port is open, so it releases it.
    f.port_commands.release_or_reopen_port();
    f.machine.clear_transcript();
    f.ui.messages.clear();
    // A send through a released port is refused with an information box, without an error icon,
    // and writes nothing.
    LinkWire::send(f.link, QStringLiteral("50"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::PortNotOpen));
    EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionInformation));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
    EXPECT_TRUE(f.machine.transcript.isEmpty());
}

TEST(LinkReset, SucceedsInCollectModeAndLeaves50)
{
    LinkFixture f;
    f.connect();
    CommandScope scope(f.link, CommandScope::Command);
    scope.collect();
    // reset_and_identify pulses DTR, waits for 4204, answers 50 and waits for the reply; in
    // collect mode that 50 stays in the receive buffer.
    EXPECT_TRUE(f.link.reset_and_identify());
    EXPECT_EQ(LinkWire::rx(f.link), QStringLiteral("50"));
    EXPECT_EQ(f.machine.transcript, (QStringList{"dtr 0", "dtr 1", "board 4204", "host 50", "board 50"}));
    EXPECT_EQ(f.ui.progress_max, 32);

    LinkFixture en(english_edition());
    en.connect();
    CommandScope en_scope(en.link, CommandScope::Command);
    en_scope.collect();
    EXPECT_TRUE(en.link.reset_and_identify());
    EXPECT_EQ(en.ui.model_line, QStringLiteral("TORVA-PICSOLAN:already connected"));
}

TEST(LinkReset, FailuresReturnFalseWithoutMessage)
{
    enum Fault { Silent, WrongModel, NoHandshake, TwoAnnouncements, Closing, OutsideCollect };
    for (Fault fault : {Silent, WrongModel, NoHandshake, TwoAnnouncements, Closing, OutsideCollect}) {
        LinkFixture f;
        f.connect();
        // The optional leaves OutsideCollect without a running command, so the announcement goes
        // to the idle handler.
        std::optional<CommandScope> scope;
        if (fault != OutsideCollect) {
            scope.emplace(f.link, CommandScope::Command);
            scope->collect();
        }
        switch (fault) {
        case Silent: f.board->faults.silent = true; break;
        case WrongModel: f.board->faults.announce_as = 1; break;
        case NoHandshake: f.board->faults.no_handshake = true; break;
        case TwoAnnouncements: f.board->faults.double_announce = true; break;
        // While the application closes, the reset writes nothing at all, not even the DTR pulse.
        case Closing: f.ctx.app_closing = true; break;
        case OutsideCollect: break;
        }
        const int64_t before = f.clock.now_ms();
        EXPECT_FALSE(f.link.reset_and_identify()) << fault;
        EXPECT_TRUE(f.ui.messages.empty()) << fault;
        if (fault == Closing) {
            EXPECT_TRUE(f.machine.transcript.isEmpty());
        }
        if (fault == Silent) {
            // A silent board costs at least 1000 ms of waiting before the reset returns false.
            EXPECT_GE(f.clock.now_ms() - before, 1000);
        }
        if (fault == OutsideCollect) {
            // reset_and_identify returns false here, yet the idle handler answers the announcement
            // itself, so the link is up 100 ms later.
            f.clock.run_for(100);
            EXPECT_TRUE(f.link.connected()) << "the idle handler completed the handshake";
        }
    }
}

TEST(LinkRelease, ClosesTheIdlePortUnlessItIsCom1OrCom2)
{
    struct Case {
        const char* name;
        int prog_type;
        bool released;
        int after_ms;
    } cases[] = {
        {"COM3", 3, true, 10000}, {"Com1", 3, true, 10000}, {"COM1", 3, false, 10000},
        {"com2", 3, false, 10000}, {"ttyUSB0", 4, true, 500},
    };
    for (const auto& c : cases) {
        LinkFixture f;
        const QString name = QString::fromLatin1(c.name);
        // ttyUSB0 already carries the fixture's board; every other name gets a board of the row's
        // model.
        if (name != QLatin1String("ttyUSB0"))
            f.machine.add_port(name, std::make_unique<SimBoard>(c.prog_type));
        f.board->model = c.prog_type;
        f.link.set_comm_name(QString::fromLatin1(c.name));
        f.link.set_prog_type(c.prog_type);
        f.connect();
        // The port is checked 1 ms before the row's time and 59 ms after it: 10000 ms for the
        // model-3 rows, 500 ms for the model-4 ttyUSB0 row.
        f.clock.run_for(c.after_ms - 1);
        EXPECT_FALSE(f.link.port_released()) << c.name;
        f.clock.run_for(60);
        EXPECT_EQ(f.link.port_released(), c.released) << c.name;
        EXPECT_EQ(f.machine.is_open(), !c.released) << c.name;
        EXPECT_TRUE(f.link.connected()) << "the release leaves the link state";
        EXPECT_FALSE(f.ctx.busy);
    }
}

TEST(LinkRelease, NotWhileACommandRuns)
{
    LinkFixture f;
    f.connect();
    // The scope keeps the command running for all 11 s, past the 10 s release time.
    CommandScope command(f.link, CommandScope::Command);
    f.clock.run_for(11000);
    EXPECT_FALSE(f.link.port_released());
    EXPECT_TRUE(f.machine.is_open());
}

TEST(LinkReopen, CheckComOpenReopensAReleasedPortAndWaitsForTheHandshake)
{
    LinkFixture f;
    f.connect();
    f.link.reconnect_released_port(); // not released: nothing at all
    EXPECT_TRUE(f.machine.transcript.isEmpty());

    // 10100 ms passes the 10000 ms idle release, so the port has been released.
    f.clock.run_for(10100);
    ASSERT_TRUE(f.link.port_released());
    f.machine.clear_transcript();
    f.ui.status_history.clear();
    f.link.reconnect_released_port();
    EXPECT_TRUE(f.link.connected());
    EXPECT_FALSE(f.link.port_released());
    EXPECT_EQ(f.machine.transcript, (QStringList{"open ttyUSB0", "dtr 1", "board 4204", "host 50", "board 50"}));
    // The reopening begins by showing the CheckPort status.
    EXPECT_EQ(f.ui.status_history.first(), zh(LinkText::CheckPort));
}

TEST(LinkReopen, CheckComOpenGivesUpAfterThreeAttempts)
{
    LinkFixture f;
    f.connect();
    f.port_commands.release_or_reopen_port();
    // The silent board never announces, so each open waits in vain.
    f.board->faults.silent = true;
    f.machine.clear_transcript();
    f.link.reconnect_released_port();
    EXPECT_FALSE(f.link.connected());
    EXPECT_FALSE(f.link.port_released());
    EXPECT_FALSE(f.machine.is_open());
    // Three opens are tried, then the link gives up, leaving the port closed but not marked as
    // released.
    EXPECT_EQ(f.machine.transcript.count("open ttyUSB0"), 3);
    // The watchdog left armed reports NoBoard once its 2 s pass.
    f.clock.run_for(2000);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NoBoard));
}

TEST(LinkPortCommands, ToggleCloseAndOpen)
{
    LinkFixture f;
    f.connect();
    // The first call releases the open port and the second reopens it.
    f.port_commands.release_or_reopen_port();
    EXPECT_TRUE(f.link.port_released());
    EXPECT_FALSE(f.machine.is_open());
    EXPECT_FALSE(f.link.connected());
    EXPECT_FALSE(f.ui.port_label_enabled);
    EXPECT_EQ(f.ui.status, zh(LinkText::PortClosed));
    EXPECT_EQ(f.ui.model_line, zh(LinkText::Closed3));

    f.port_commands.release_or_reopen_port();
    f.clock.run_for(100);
    EXPECT_FALSE(f.link.port_released());
    EXPECT_TRUE(f.ui.port_label_enabled);
    EXPECT_TRUE(f.link.connected());

    // Reopening a port that cannot be opened says so, and the watchdog follows.
    f.port_commands.release_or_reopen_port();
    f.machine.set_openable(QStringLiteral("ttyUSB0"), false);
    // The third call tries to reopen a port that cannot be opened and shows OpenError.
    f.port_commands.release_or_reopen_port();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::OpenError));
    EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError));
    // The watchdog started by the failed reopen adds the second box once its 2 s pass.
    f.clock.run_for(2100);
    EXPECT_EQ(f.ui.messages.size(), 2u);
}

TEST(LinkPortCommands, ResetProgrammerRestartsTheBoard)
{
    LinkFixture f;
    f.connect();
    // The port is released before the reset, so reset_board has to reopen it.
    f.port_commands.release_or_reopen_port();
    f.machine.clear_transcript();
    f.ui.status_history.clear();
    f.port_commands.reset_board();
    f.clock.run_for(100);
    EXPECT_TRUE(f.link.connected());
    EXPECT_EQ(f.ui.status_history.mid(0, 2),
              (QStringList{zh(LinkText::StartExecute), zh(LinkText::Resetting)}));
    // The reset closes the port exactly once before reopening it.
    EXPECT_EQ(f.machine.transcript.count("close"), 1);

    // The port is released again and made unopenable, so the reset shows CannotOpen.
    f.machine.set_openable(QStringLiteral("ttyUSB0"), false);
    f.port_commands.release_or_reopen_port();
    f.port_commands.reset_board();
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::CannotOpen));
}

TEST(LinkPortCommands, SwitchingPortsFindsTheBoardThere)
{
    LinkFixture f;
    f.machine.add_port(QStringLiteral("ttyUSB1"), std::make_unique<SimBoard>(3));
    f.connect();
    // Switching renames the link and the port label at once, but the link is down until the new
    // board announces.
    f.port_commands.switch_port(QStringLiteral("ttyUSB1"));
    EXPECT_EQ(f.link.comm_name(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(f.ui.port_label, QStringLiteral("ttyUSB1"));
    // The link is down until the board on the new port announces and the handshake completes.
    EXPECT_FALSE(f.link.connected());
    f.clock.run_for(100);
    EXPECT_TRUE(f.link.connected());
    EXPECT_EQ(f.machine.open_name(), QStringLiteral("ttyUSB1"));
}

TEST(LinkPortCommands, PathNamesAreNeverOpened)
{
    LinkFixture f;
    // A board is attached at the path name, so the refusal does not come from a missing port.
    f.machine.add_port(QStringLiteral("/dev/sda"), std::make_unique<SimBoard>(3));
    f.port_commands.switch_port(QStringLiteral("/dev/sda"));
    EXPECT_FALSE(f.machine.is_open());
    EXPECT_FALSE(f.machine.transcript.join(' ').contains("open /dev/sda"));
}

TEST(LinkPortCommands, PulledCableLeavesAReleasedPortThatTheNextCommandReopens)
{
    LinkFixture f;
    f.connect();
    f.machine.unplug(QStringLiteral("ttyUSB0"));
    f.clock.run_for(100); // the port hears of it from its look at the line
    EXPECT_TRUE(f.link.port_released());
    // A send through the lost port has no box of its own: the exchange that
    // waits for its reply reports the receive error.
    LinkWire::send(f.link, QStringLiteral("04"));
    EXPECT_TRUE(f.ui.messages.empty());
    // No host byte reaches the transcript through the lost port.
    EXPECT_EQ(f.machine.transcript.filter(QStringLiteral("host")).size(), 0);

    // Still out: the command's reopening gives up, and the watchdog reports.
    f.ui.messages.clear();
    f.link.reconnect_released_port();
    EXPECT_FALSE(f.link.connected());
    f.clock.run_for(2100);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::NoBoard));

    // Put back in: the port switch brings it up again.
    f.machine.plug(QStringLiteral("ttyUSB0"));
    // Switching to the same name opens it again, and the board's announcement brings the link up.
    f.port_commands.switch_port(QStringLiteral("ttyUSB0"));
    f.clock.run_for(100);
    EXPECT_TRUE(f.link.connected());
}

// A port lost while no command runs is released as the idle release does,
// without a box: no watchdog waits for a board that cannot answer through it,
// unless the start-up's silent search is pending, which then still runs. The
// next command's port check reopens the port.
TEST(LinkPortCommands, APortLostWhileIdleIsReleasedWithoutABox)
{
    const struct {
        const char* what;
        std::function<void(LinkFixture&)> before;
        bool searches;
    } cases[] = {
        {"after the handshake", [](LinkFixture&) {}, false},
        {"while the board's announcement after a closing 01 is due",
         [](LinkFixture& f) {
             // A 300 ms delay keeps the board's announcement after the closing 01 still due when
             // the cable is pulled 5 ms later.
             f.board->announce_delay_ms = 300;
             LinkWire::send(f.link, QStringLiteral("01"));
             f.link.start_watchdog();
         },
         false},
        {"while the silent search is pending",
         [](LinkFixture& f) {
             f.link.set_auto_find_pending(true);
             f.link.start_watchdog();
         },
         true},
    };
    for (const auto& c : cases) {
        LinkFixture f;
        f.connect();
        int searches = 0;
        f.link.set_silent_search([&searches] { ++searches; });
        c.before(f);
        // The 5 ms let each setup take effect before the cable is pulled.
        f.clock.run_for(5);
        f.machine.unplug(QStringLiteral("ttyUSB0"));
        f.clock.run_for(100);
        EXPECT_TRUE(f.link.port_released()) << c.what;
        EXPECT_TRUE(f.link.port_lost()) << c.what;
        // The watchdog stays armed only when the silent search is pending, so that search still
        // runs.
        EXPECT_EQ(f.link.watchdog_armed(), c.searches) << c.what;
        f.clock.run_for(5000);
        EXPECT_TRUE(f.ui.messages.empty()) << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_EQ(searches, c.searches ? 1 : 0) << c.what;

        // The search flag and the board's default delay, read from a new SimBoard, are restored
        // before plugging back in.
        f.link.set_auto_find_pending(false);
        f.board->announce_delay_ms = SimBoard().announce_delay_ms;
        f.machine.plug(QStringLiteral("ttyUSB0"));
        f.link.reconnect_released_port();
        EXPECT_TRUE(f.link.connected()) << c.what;
        EXPECT_FALSE(f.link.port_released()) << c.what;
        EXPECT_FALSE(f.link.port_lost()) << c.what;
    }
}

// The adapter is pulled and the program's next write finds it gone before
// its message loop hears of it: the command's closing "01", or the idle
// handler's "50" to the board's announcement or to a chunk that begins with
// 51 (bytes read just before the pull). The loss is told as any other: no
// box for the write, and no watchdog box 2 s later for a board that cannot
// answer through a lost port.
TEST(LinkPortCommands, ALossFoundByAWriteIsToldOnce)
{
    const struct {
        const char* what;
        std::function<void(LinkFixture&)> write;
    } cases[] = {
        {"the closing 01",
         [](LinkFixture& f) {
             // The scope ends with the lambda, and its closing step writes 01 into the unplugged
             // port.
             CommandScope command(f.link, CommandScope::Command);
             command.collect();
             f.machine.unplug(QStringLiteral("ttyUSB0"));
         }},
        {"the 50 to the announcement",
         [](LinkFixture& f) {
             f.machine.unplug(QStringLiteral("ttyUSB0"));
             // on_receive hands the link bytes as if they had been read just before the pull; its
             // 50 answer then meets the lost port.
             f.machine.on_receive(QByteArray("\x42\x04", 2));
         }},
        {"the 50 to a chunk that begins with 51",
         [](LinkFixture& f) {
             f.machine.unplug(QStringLiteral("ttyUSB0"));
             f.machine.on_receive(QByteArray("\x51\x00", 2));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFixture f;
            f.connect();
        f.clock.run_for(5);
        c.write(f);
        EXPECT_TRUE(f.link.port_lost());
        EXPECT_TRUE(f.link.port_released());
        EXPECT_FALSE(f.link.watchdog_armed());
        f.clock.run_for(5000);
        EXPECT_TRUE(f.ui.messages.empty()) << f.ui.message_texts().join(" | ").toStdString();
        // Nothing reaches the transcript as written by the host; only the port's vanishing is
        // recorded.
        EXPECT_EQ(f.machine.transcript.filter(QStringLiteral("host")).size(), 0);
        EXPECT_TRUE(f.machine.transcript.contains(QStringLiteral("vanished ttyUSB0")));

        // Put back in, the next command's port check brings it up again.
        f.machine.plug(QStringLiteral("ttyUSB0"));
        // A running command lets reconnect_released_port reopen the port, as a command's port
        // check does.
        CommandScope next(f.link, CommandScope::Command);
        f.link.reconnect_released_port();
        EXPECT_FALSE(f.link.port_lost());
        EXPECT_TRUE(f.machine.is_open());
        EXPECT_TRUE(f.link.connected());
    }
}

TEST(LinkEditions, EnglishWatchdogRunsTheLoopOnceMoreBeforeTheLinkGoesDown)
{
    for (const Edition* ed : {&english_edition(), &chinese_edition()}) {
        LinkFixture f(*ed);
        f.connect();
        f.board->faults.silent = true;
        // Something that falls due right after the message: in the English
        // edition it runs before the link is marked down.
        bool connected_seen = false;
        // Each box schedules a check due at the current time, so it runs the next time the loop
        // processes events after the box.
        f.ui.on_message = [&](const RecordingUi::Message&) {
            f.clock.schedule_us(f.clock.now_us(), [&] { connected_seen = f.link.connected(); });
        };
        f.link.start_watchdog();
        f.clock.run_for(2100);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed->t(LinkText::NoBoard));
        // Only the English edition runs the loop before the link goes down, so only there the
        // check sees it still connected.
        EXPECT_EQ(connected_seen, ed == &english_edition());
        EXPECT_FALSE(f.link.connected());
        EXPECT_EQ(f.ui.status, ed->t(LinkText::CommFailed));
    }
    EXPECT_EQ(english_edition().t(LinkText::NoBoard), QStringLiteral("The board is not responding\r\nplease reset device..."));
}

TEST(LinkEditions, EnglishIdleHandlerSaysAlreadyConnect)
{
    LinkFixture f(english_edition());
    f.connect();
    EXPECT_EQ(f.ui.model_line, QStringLiteral("TORVA-PICSOLAN:already connect"));
    // Releasing the port in the English edition sets the model line to "Reset failed.".
    f.port_commands.release_or_reopen_port();
    EXPECT_EQ(f.ui.model_line, QStringLiteral("TORVA-PICSOLAN:Reset failed."));
}

} // namespace
