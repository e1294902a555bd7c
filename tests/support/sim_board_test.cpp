/*
 * These tests drive a simulated programmer board on a virtual clock, in two ways. SimBoardTest
 * connects the link, opens a command in collect mode and trades hex text with the board. Other
 * tests build a SimMachine and SimBoard by hand to time single messages on the wire. Together they
 * check wire timing, message order and pacing, write streams whose blocks are split across writes,
 * injected faults, the recorded protocol breaches, chip kinds and sizes, erase and blank checks,
 * one-time-programmable writes, the socket watch and the boot loader.
 */
#include "link/command_scope.h"
#include "support/link_fixture.h"
#include "support/link_wire.h"

#include <optional>

#include <utility>
#include <vector>

namespace {

using Kind = SimBoard::Kind;

// A connected board in collect mode; the host's side is the link.
struct SimBoardTest : LinkFixture {
    // The command is emplaced only after connect(), so every exchange of a test runs inside that
    // one command.
    SimBoardTest()
    {
        connect();
        command.emplace(link, CommandScope::Command);
        command->collect();
    }
    // Sends hex text and waits up to `limit_ms` for `digits` reply digits.
    QString exchange(const QString& text, int digits = 2, int limit_ms = 2000)
    {
        // Clearing rx first makes the returned text this reply alone; digits counts hex
        // characters, so the default 2 is one byte.
        LinkWire::clear_rx(link);
        LinkWire::send(link, text);
        // The wait ends once enough digits have come or when limit_ms runs out. On a timeout
        // whatever arrived is returned, possibly empty, which is how the tests see a lost reply.
        clock.run_until([&] { return LinkWire::rx(link).size() >= digits; }, limit_ms);
        return LinkWire::take_rx(link);
    }
    // The parameter block for these sizes.
    static QString params(int rom, int eeprom)
    {
        // Each size becomes four uppercase hex digits, so 8192 gives "2000" and 128 gives "0080";
        // the bytes after the sizes stay the same in every test.
        const auto four = [](int n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper(); };
        return QStringLiteral("03") + four(rom) + four(eeprom) + QStringLiteral("0A401902071903");
    }
    // Held in an optional so it can be built in the constructor body, after connect().
    std::optional<CommandScope> command; // the command the exchanges run in
};

TEST(SimBoardWire, ALongReplyTakesItsWireTimeAndArrivesInPieces)
{
    SimBoardTest f;
    // Sizes 8192 words and no EEPROM, so the 0B below reads 16384 bytes.
    EXPECT_EQ(f.exchange(SimBoardTest::params(8192, 0)), QStringLiteral("49"));
    EXPECT_EQ(f.exchange(QStringLiteral("04")), QStringLiteral("56"));
    int events = 0;
    // Counts each piece handed to the host, then passes it on to the link as usual.
    f.machine.on_receive = [&](const QByteArray& chunk) {
        ++events;
        f.link.receive(chunk);
    };
    LinkWire::clear_rx(f.link);
    const int64_t t0 = f.clock.now_us();
    LinkWire::send(f.link, QStringLiteral("0B"));
    f.clock.run_for(2000);
    // About half of the 16384 bytes after 2 s: 38400 baud, 10 bits a byte.
    EXPECT_NEAR(LinkWire::rx(f.link).size() / 2, 7680, SimMachine::read_chunk);
    // rx holds two hex digits a byte, so 4 * 8192 digits is all 16384 bytes of the 8192 words.
    f.clock.run_until([&] { return LinkWire::rx(f.link).size() >= 4 * 8192; }, 10000);
    const int64_t took_us = f.clock.now_us() - t0;
    // One byte's wire time for the 0B itself, 1000 µs before the board answers, then 16384 bytes
    // on the wire. At 10 bits a byte and 38400 baud that is 16385 * 10 / 38400 s, about 4267 ms,
    // plus 1 ms, which gives the 4268 checked next.
    EXPECT_EQ(took_us, SimMachine::wire_us(1) + 1000 + SimMachine::wire_us(16384));
    EXPECT_NEAR(took_us / 1000, 4268, 2);
    // Each receive event carries one read_chunk of bytes.
    EXPECT_EQ(events, 16384 / SimMachine::read_chunk);
    EXPECT_EQ(LinkWire::rx(f.link), QStringLiteral("3FFF").repeated(8191) + QStringLiteral("3480"))
        << "an erased 14-bit chip with its calibration word last";
}

TEST(SimBoardWire, MessagesOfOneDirectionFollowEachOther)
{
    VirtualClock clock;
    SimMachine machine(clock);
    SimBoard* board = machine.add_port(QStringLiteral("p"), std::make_unique<SimBoard>(3));
    std::vector<int64_t> seen_by_board;
    // The 15 handler only records arrival times and sends nothing, so the host sees only the two
    // sends below.
    board->commands[0x15] = [&](SimBoard&, const QByteArray&) { seen_by_board.push_back(clock.now_us()); };
    std::vector<std::pair<int64_t, QByteArray>> seen_by_host;
    machine.on_receive = [&](const QByteArray& chunk) { seen_by_host.emplace_back(clock.now_us(), chunk); };
    ASSERT_TRUE(machine.open(QStringLiteral("p")));
    // Lets the opening finish; what it brought to the host is then cleared.
    clock.run_for(100);
    seen_by_host.clear();

    const int64_t t0 = clock.now_us();
    machine.write(QByteArray(1, char(0x15)));
    machine.write(QByteArray(1, char(0x15)));
    board->send(QByteArray(100, 'a'));
    board->send(QByteArray(10, 'b'));
    clock.run_for(100);

    // The second one-byte write reaches the board one byte time after the first, not together with
    // it.
    EXPECT_EQ(seen_by_board, (std::vector<int64_t>{t0 + SimMachine::wire_us(1), t0 + 2 * SimMachine::wire_us(1)}));
    ASSERT_EQ(seen_by_host.size(), 3u);
    // The 100 bytes come as 64 and then 36, each piece handed on when its last byte has crossed
    // the wire.
    EXPECT_EQ(seen_by_host[0], std::make_pair(t0 + 1000 + SimMachine::wire_us(64), QByteArray(64, 'a')));
    EXPECT_EQ(seen_by_host[1], std::make_pair(t0 + 1000 + SimMachine::wire_us(100), QByteArray(36, 'a')));
    // The 'b' message starts on the wire only after the last 'a' byte, so it lands w(10) after
    // that.
    EXPECT_EQ(seen_by_host[2], std::make_pair(t0 + 1000 + SimMachine::wire_us(100) + SimMachine::wire_us(10), QByteArray(10, 'b')))
        << "the second message waits for the first";
}

// How the line hands one 6-byte message over: its pieces (bytes, and the
// time each is handed on after the message's first byte left the board).
TEST(SimBoardWire, ThePacingPartsAMessageAndTheWholePieceModeGathersWhatComesClose)
{
    using Delivery = SerialPort::Delivery;
    // w(n) is the wire time of n bytes, so a piece handed on at w(k) comes when its k-th byte is
    // through.
    const auto w = [](int bytes) { return SimMachine::wire_us(bytes); };
    struct Case {
        const char* name;
        // Going by the case names, a pacing reads {byte by byte, boundary after which byte,
        // boundary length in ms}; {false, 2, 1} gives 2 bytes at w(2) and the other 4 at w(6) plus
        // 1000 µs.
        SimMachine::Pacing pacing;
        Delivery delivery;
        std::vector<std::pair<int, int64_t>> pieces;
    } cases[] = {
        {"as it stands", {}, Delivery::AtOnce, {{6, w(6)}}},
        {"byte by byte, at once", {true, 0, 0}, Delivery::AtOnce,
         {{1, w(1)}, {1, w(2)}, {1, w(3)}, {1, w(4)}, {1, w(5)}, {1, w(6)}}},
        {"byte by byte, whole pieces", {true, 0, 0}, Delivery::WholePieces, {{6, w(6)}}},
        {"1 ms boundary after byte 2, at once", {false, 2, 1}, Delivery::AtOnce,
         {{2, w(2)}, {4, w(6) + 1000}}},
        {"1 ms boundary after byte 2, whole pieces", {true, 2, 1}, Delivery::WholePieces,
         {{2, w(2)}, {4, w(6) + 1000}}},
        {"16 ms boundary after byte 5, whole pieces", {true, 5, 16}, Delivery::WholePieces,
         {{5, w(5)}, {1, w(6) + 16000}}},
        {"16 ms boundary after byte 1, byte by byte, at once", {true, 1, 16}, Delivery::AtOnce,
         {{1, w(1)},
          {1, w(2) + 16000},
          {1, w(3) + 16000},
          {1, w(4) + 16000},
          {1, w(5) + 16000},
          {1, w(6) + 16000}}},
    };
    // Each case gets a fresh clock, machine and board, so nothing one pacing holds back can reach
    // the next case.
    for (const auto& c : cases) {
        VirtualClock clock;
        SimMachine machine(clock);
        SimBoard* board = machine.add_port(QStringLiteral("p"), std::make_unique<SimBoard>(3));
        ASSERT_TRUE(machine.open(QStringLiteral("p")));
        clock.run_for(100);
        machine.pacing = c.pacing;
        machine.set_delivery(c.delivery);
        std::vector<std::pair<int, int64_t>> pieces;
        const int64_t t0 = clock.now_us();
        machine.on_receive = [&](const QByteArray& chunk) { pieces.emplace_back(int(chunk.size()), clock.now_us() - t0); };
        machine.clear_transcript();
        // A delay of 0 makes t0 the moment the first byte leaves, so the timings in the table are
        // pure wire time plus boundaries.
        board->send(QByteArray("V2.37A"), 0);
        clock.run_for(100);
        EXPECT_EQ(pieces, c.pieces) << c.name;
        // The transcript holds the message once, whole, however the line split it.
        EXPECT_EQ(machine.transcript, QStringList{QStringLiteral("board 56322E333741")}) << c.name;

        // What the adapter holds back stays in front of the next message.
        pieces.clear();
        // How these split differs from case to case, so only the byte total and the transcript
        // order are checked.
        board->send(QByteArray("ab"), 0);
        board->send(QByteArray("c"), 0);
        clock.run_for(100);
        int bytes = 0;
        for (const auto& p : pieces)
            bytes += p.first;
        EXPECT_EQ(bytes, 3) << c.name;
        EXPECT_EQ(machine.transcript.mid(1), (QStringList{QStringLiteral("board 6162"), QStringLiteral("board 63")}))
            << c.name;
    }
}

TEST(SimBoardStream, BytesAfterAHeaderAreDataHoweverTheWritesSplitThem)
{
    SimBoardTest f;
    EXPECT_EQ(f.exchange(SimBoardTest::params(64, 16)), QStringLiteral("49"));
    EXPECT_EQ(f.exchange(QStringLiteral("04")), QStringLiteral("56"));
    // The header in two writes; the first block begins with 50, the second with 01.
    LinkWire::send(f.link, QStringLiteral("07"));
    // The header's count arrives separately: 0x40 is 64 units, four blocks of 16 words.
    EXPECT_EQ(f.exchange(QStringLiteral("0040")), QStringLiteral("59"));
    // 50 01 would be a command at the top level; inside the stream it is data.
    EXPECT_EQ(f.exchange(QStringLiteral("5001") + QStringLiteral("0000").repeated(15)), QStringLiteral("59"));
    EXPECT_EQ(f.exchange(QStringLiteral("0123") + QStringLiteral("0000").repeated(15)), QStringLiteral("59"));
    EXPECT_EQ(f.exchange(QStringLiteral("3FFF").repeated(16)), QStringLiteral("59"));
    // This fourth block reaches unit 64, so the board ends the stream with 50 instead of asking
    // for more.
    EXPECT_EQ(f.exchange(QStringLiteral("3FFF").repeated(16)), QStringLiteral("50"));
    // Header and block in one write.
    EXPECT_EQ(f.exchange(QStringLiteral("093030") + QStringLiteral("0102030405060708") + QStringLiteral("FF3F")
                         + QStringLiteral("0000").repeated(6)),
              QStringLiteral("59"));
    // Closes chip access; the 03 sent earlier still has no 01, which the breach check below
    // records.
    EXPECT_EQ(f.exchange(QStringLiteral("05")), QStringLiteral("76"));

    const SimChip& chip = *f.board->socket;
    EXPECT_EQ(chip.rom[0], 0x1001) << "50 01 masked to 14 bits";
    EXPECT_EQ(chip.rom[16], 0x0123);
    EXPECT_EQ(chip.rom[63], 0x3480) << "a word that was not erased (the calibration word) only loses bits";
    // The 09 block's first eight bytes are the ID.
    EXPECT_EQ(chip.id, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The block carries FF 3F low byte first, which gives 0x3FFF.
    EXPECT_EQ(chip.config[0], 0x3FFF);
    EXPECT_EQ(f.board->resets, 1) << "no 01 or 50 in the data was taken as a command";
    EXPECT_EQ(f.board->violations(), QStringList{"a command that began with 03 did not end with 01"});
}

TEST(SimBoardStream, AFaultSpoilsTheKthReplyOfAStream)
{
    SimBoardTest f;
    f.exchange(SimBoardTest::params(64, 16));
    f.exchange(QStringLiteral("04"));
    // As the exchanges show, the third reply of the 07 stream (counting the 59 to the header) is
    // withheld.
    f.board->fault(0x07, Kind::NoReply, 1, 2);
    EXPECT_EQ(f.exchange(QStringLiteral("070040")), QStringLiteral("59"));
    EXPECT_EQ(f.exchange(QStringLiteral("3FFF").repeated(16)), QStringLiteral("59"));
    // The exchange waits the full 2000 ms and returns nothing.
    EXPECT_EQ(f.exchange(QStringLiteral("3FFF").repeated(16)), QString()) << "the third reply is lost";
    // The stream goes on: the lost reply did not stop the block from being taken.
    EXPECT_EQ(f.exchange(QStringLiteral("3FFF").repeated(16)), QStringLiteral("59"));
}

TEST(SimBoardProtocol, EachBreachIsRecorded)
{
    const QString outside = QStringLiteral(" outside an open 04");
    const QString open_03 = QStringLiteral("a command that began with 03 did not end with 01");
    struct Case {
        QStringList sent;
        QStringList violations;
    } cases[] = {
        {{"0B"}, {"0B" + outside}},
        {{"0D", "04", "0D", "05", "10"}, {"0D" + outside, "10" + outside}},
        {{"04", "05", "05"}, {}}, // an unmatched 05 is allowed
        {{"0E"}, {"0E" + outside}},
        {{SimBoardTest::params(16, 0), "04", "05"}, {open_03}},
        {{SimBoardTest::params(16, 0), "04", "05", "01"}, {}},
        {{"99"}, {"unknown command 99"}},
        {{"55", "072000", "0B", "99"}, {}}, // nothing counts in the boot loader
    };
    // A fresh board for each case; 20 ms after each send lets the board handle it before the next.
    for (const auto& c : cases) {
        SimBoardTest f;
        for (const QString& m : c.sent) {
            LinkWire::send(f.link, m);
            f.clock.run_for(20);
        }
        EXPECT_EQ(f.board->violations(), c.violations) << c.sent.join(' ').toStdString();
    }
}

TEST(SimBoardChip, KindsAndSizesComeFromTheBlockAndAResetCanForgetIt)
{
    struct Case {
        SimCore core;
        int rom;
        QString read; // 0B after the block
    } cases[] = {
        {SimCore::Bit12, 4, "0FFF0FFF0FFF0C80"},
        {SimCore::Bit14, 2, "3FFF3480"},
        {SimCore::Bit16, 2, "FFFFFFFF"},
        {SimCore::Bytes, 3, "FFFFFF"},
        {SimCore::Words, 2, "FFFFFFFF"},
    };
    for (const auto& c : cases) {
        SimBoardTest f;
        // The chip goes in before the block, so the 03 resizes it to the case's sizes.
        f.board->socket = SimChip::of(c.core);
        f.exchange(SimBoardTest::params(c.rom, 2));
        f.exchange(QStringLiteral("04"));
        // Waits for exactly the expected number of digits, which differs by core: one byte a unit
        // for Bytes, two for the rest.
        EXPECT_EQ(f.exchange(QStringLiteral("0B"), c.read.size()), c.read) << int(c.core);
        // The block asks for two EEPROM bytes, both erased to FF.
        EXPECT_EQ(f.exchange(QStringLiteral("0C"), 4), QStringLiteral("FFFF"));
    }

    SimBoardTest f;
    // With this fault a reset clears chip_params, so no sizes remain and 0B has nothing to send.
    f.board->faults.forget_params_on_reset = true;
    f.exchange(SimBoardTest::params(2, 0));
    f.link.reset_and_identify();
    EXPECT_TRUE(f.board->chip_params.isEmpty());
    f.exchange(QStringLiteral("04"));
    // A short 100 ms limit, since no reply is expected.
    EXPECT_EQ(f.exchange(QStringLiteral("0B"), 2, 100), QString()) << "no sizes, nothing to read";
}

TEST(SimBoardChip, EraseRestoreAndBlankChecks)
{
    SimBoardTest f;
    SimChip chip = SimChip::of(SimCore::Bit14, 2048, 128);
    chip.band_gap = true;
    chip.config[0] = 0x1FE4; // factory bandgap bits 01
    chip.rom[5] = 0x0123;
    chip.eeprom[3] = 0x00;
    f.board->socket = chip;
    f.exchange(SimBoardTest::params(2048, 128));
    f.exchange(QStringLiteral("04"));
    // 2048 words at one progress byte per 1024 give two 42 bytes before the result; rom[5] is not
    // blank, so the result is 4E.
    EXPECT_EQ(f.exchange(QStringLiteral("0F3F")), QStringLiteral("42")) << "progress first";
    f.clock.run_for(50);
    EXPECT_TRUE(LinkWire::rx(f.link).endsWith(QLatin1String("4E"))) << LinkWire::rx(f.link).toStdString();
    // eeprom[3] was set to 00, so EEPROM is not blank.
    EXPECT_EQ(f.exchange(QStringLiteral("10")), QStringLiteral("4E"));
    EXPECT_EQ(f.exchange(QStringLiteral("0E")), QStringLiteral("59"));
    EXPECT_EQ(f.board->socket->rom.back(), 0x3FFF) << "the erase takes the calibration word";
    EXPECT_EQ(f.board->socket->config[0], 0x3FFF);
    // Calibration word 0x3480 and configuration word 0x1FFF; the board answers 59 and writes them
    // back to the last address and to configuration word 0.
    EXPECT_EQ(f.exchange(QStringLiteral("0A34801FFF")), QStringLiteral("59"));
    EXPECT_EQ(f.board->socket->rom.back(), 0x3480);
    EXPECT_EQ(f.board->socket->config[0], 0x1FFF);
    // Two progress bytes, then 59: the check covers 2047 words and leaves out the restored
    // calibration word.
    EXPECT_EQ(f.exchange(QStringLiteral("0F3F"), 6, 100), QStringLiteral("4242") + QStringLiteral("59"))
        << "the calibration word is no part of the check";
    EXPECT_EQ(f.exchange(QStringLiteral("10")), QStringLiteral("59"));
}

TEST(SimBoardChip, OneTimeProgrammableCellsOnlyClearBitsAndReportTheAddress)
{
    SimBoardTest f;
    SimChip chip = SimChip::of(SimCore::Bit12, 32, 0);
    // Without flash the cells only clear bits, so unit 17, already 0, cannot take 0FFF.
    chip.flash = false;
    chip.rom[17] = 0x0000;
    f.board->socket = chip;
    f.exchange(SimBoardTest::params(32, 0));
    f.exchange(QStringLiteral("04"));
    // 0x20 is 32 units, two blocks of 16 words.
    EXPECT_EQ(f.exchange(QStringLiteral("070020")), QStringLiteral("59"));
    EXPECT_EQ(f.exchange(QStringLiteral("0FFF").repeated(16)), QStringLiteral("59"));
    // The second block covers units 16 to 31; unit 17 fails and the error names 18, hex 0012, as
    // 4E 00 12 3F 3F.
    EXPECT_EQ(f.exchange(QStringLiteral("0FFF").repeated(16), 10), QStringLiteral("4E00123F3F"))
        << "the unit after the failing one";
}

TEST(SimBoardSocket, TheWatchReportsInsertionAndRemoval)
{
    SimBoardTest f;
    // With an empty socket the 12 watch is accepted with 41 but reports nothing yet.
    f.board->socket.reset();
    EXPECT_EQ(f.exchange(QStringLiteral("12")), QStringLiteral("41"));
    f.clock.run_for(500);
    EXPECT_TRUE(LinkWire::rx(f.link).isEmpty());
    // A chip put in while the watch is armed brings the 59 after the reply delay.
    f.board->insert_chip(SimChip{});
    f.clock.run_for(5);
    EXPECT_EQ(LinkWire::take_rx(f.link), QStringLiteral("59"));
    // A chip is now present, so 13 waits for it to be taken out.
    EXPECT_EQ(f.exchange(QStringLiteral("13")), QStringLiteral("41"));
    f.board->remove_chip();
    f.clock.run_for(5);
    EXPECT_EQ(LinkWire::rx(f.link), QStringLiteral("59"));
}

TEST(SimBoardBoot, TheBootLoaderTakesAndReturnsTheFirmware)
{
    SimBoardTest f;
    EXPECT_EQ(f.exchange(QStringLiteral("55")), QStringLiteral("55"));
    // In the boot loader, 07 asks for 0x2000 units.
    EXPECT_EQ(f.exchange(QStringLiteral("072000")), QStringLiteral("59"));
    QString reply;
    int blocks = 0;
    // Block n fills its 16 words with n; the loop stops at the first reply that is not 59.
    for (; blocks < 400; ++blocks) {
        reply = f.exchange(QStringLiteral("%1").arg(blocks, 4, 16, QLatin1Char('0')).toUpper().repeated(16));
        if (reply != QLatin1String("59"))
            break;
    }
    EXPECT_EQ(reply, QStringLiteral("50"));
    EXPECT_EQ(blocks + 1, 384);
    // Block 1 covers units 16 to 31.
    EXPECT_EQ(f.board->boot.area[16], 0x0001);
    // 384 blocks of 16 words at four digits a word give 24576 digits.
    const QString back = f.exchange(QStringLiteral("0B"), 24576, 5000);
    EXPECT_EQ(back.size(), 24576);
    // Each block takes 64 digits, so block 383 begins at digit 64 * 383 and holds 383, hex 017F.
    EXPECT_EQ(back.mid(64 * 383, 4), QStringLiteral("017F"));
    EXPECT_TRUE(f.board->violations().isEmpty());
}

} // namespace
