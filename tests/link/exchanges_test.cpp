/*
 * Checks the exchanges with the board against a simulated board: opening access, reading the
 * configuration block, sending chip parameters, plain requests, memory reads, the failure action
 * and the sound alerts. Each test builds an ExchangeFixture, usually starts it, spoils the reply
 * to one command code through the board's faults or command handlers, runs one exchange and then
 * compares the transcript, the receive buffer, the messages, the status, the board's resets and
 * the sound log. Times are read from the fixture's clock, so waits and timeouts can be checked to
 * the millisecond. The Seen record and watch capture resets and sounds at the moment the
 * communication error box appears, which shows the order of the failure path.
 */
#include "link/link_texts.h"
#include "support/exchange_fixture.h"
#include "support/link_wire.h"

#include <functional>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// The text of an id in each edition, so expected messages follow the editions instead of repeating
// their strings.
QString zh(LinkText id) { return chinese_edition().t(id); }
QString en(LinkText id) { return english_edition().t(id); }

// What the user saw, with the board resets and sounds counted at the moment
// of each message box.
struct Seen {
    // Stays -1 when no communication error box was shown, so a test that expects a count fails
    // rather than passing on a default.
    int resets_at_message = -1;
    qsizetype sounds_at_message = -1;
};

// Only messages whose caption is the fixture edition's communication error caption are recorded,
// so a sound-device message shown before it leaves Seen untouched. The hook keeps references to f
// and seen, so both must outlive the exchanges run afterwards.
void watch(ExchangeFixture& f, Seen& seen)
{
    f.ui.on_message = [&f, &seen](const RecordingUi::Message& m) {
        if (m.caption == f.ctx.ed.t(LinkText::CaptionCommError)) {
            seen.resets_at_message = f.board->resets;
            seen.sounds_at_message = f.sound.log.size();
        }
    };
}

// Upper-case hex of the bytes, in the form the transcript uses: bytes 0x0E 0x2B give "0E2B".
QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

// --- opening the access: a plain request ---

TEST(OpenAccess, ExactReplySucceedsWithoutSideEffects)
{
    ExchangeFixture f;
    f.start();
    EXPECT_TRUE(f.ex.open_access());
    // Command 04 answered by 56 is the whole exchange: nothing is left to drain, and no message is
    // shown.
    EXPECT_EQ(f.machine.transcript, (QStringList{"host 04", "board 56"}));
    EXPECT_TRUE(LinkWire::rx(f.link).isEmpty());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.board->access_open);
    EXPECT_EQ(f.board->resets, 1) << "only the reset of the start";
}

TEST(OpenAccess, FailuresResetThenSoundThenTellThenGoIdle)
{
    struct Case {
        Kind kind;
        const char* detail; // what the Chinese message carries behind the checklist
    } cases[] = {
        {Kind::NoReply, "\r\n04"},
        {Kind::Short, "\r\n04"},      // a one-byte reply cut short is no reply
        {Kind::Late, "\r\n04"},
        {Kind::Wrong, "\r\n044E"},    // the reply right behind the command
        {Kind::Long, "\r\n045600"},   // 56 00 is not 56: the whole text counts
        {Kind::Merged, "\r\n04"},
    };
    for (const auto& c : cases) {
        ExchangeFixture f;
        // Unmuted so that the error alert plays and the sound log can be counted at the message.
        f.ctx.controls.mute.checked = false;
        f.start();
        f.board->fault(0x04, c.kind, 1);
        Seen seen;
        watch(f, seen);
        // Taken after start, so the reset that start makes is left out of the count.
        const int resets_before = f.board->resets;

        EXPECT_FALSE(f.ex.open_access()) << int(c.kind);

        EXPECT_EQ(f.ui.messages.size(), 1u) << int(c.kind);
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError) + QString::fromLatin1(c.detail)) << int(c.kind);
        // A merged reply spoils the first reset's announcement; the second one succeeds.
        const int resets = c.kind == Kind::Merged ? 2 : 1;
        EXPECT_EQ(seen.resets_at_message - resets_before, resets) << int(c.kind);
        // All three entries of the error alert are already logged when the box appears.
        EXPECT_EQ(seen.sounds_at_message, 3) << "the error alert comes before the message";
        // The message is the second-to-last UI step and the Ready status the last, so the link
        // goes idle only after the user has been told.
        EXPECT_EQ(f.ui.log.mid(f.ui.log.size() - 2),
                  (QStringList{"message:" + f.ui.messages[0].text, "status:" + zh(LinkText::Ready)}));
    }
}

TEST(OpenAccess, EnglishMessageCarriesNoCommandOrReply)
{
    // The English edition's message is the bare receive error, without the "\r\n" command and
    // reply the Chinese detail carries.
    ExchangeFixture f(english_edition());
    f.start();
    f.board->fault(0x04, Kind::Wrong, 1);
    EXPECT_FALSE(f.ex.open_access());
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, en(LinkText::ReceiveError));
    EXPECT_EQ(f.ui.messages[0].caption, en(LinkText::CaptionCommError));
    EXPECT_EQ(f.ui.status, en(LinkText::Ready));
}

TEST(OpenAccess, ALateReplyIsDrainedByTheNextExchange)
{
    ExchangeFixture f;
    f.start();
    f.board->fault(0x04, Kind::Late, 1);
    EXPECT_FALSE(f.ex.open_access());
    // Running the clock on lets the late 56 arrive after the failed exchange has given up.
    f.clock.run_for(1000);
    EXPECT_TRUE(LinkWire::rx(f.link).endsWith(QLatin1String("56"))) << "the late reply lands in collect mode";
    f.ui.messages.clear();
    // Closing succeeds with no message, so the stray 56 in the buffer is cleared before the
    // close's own reply is read.
    EXPECT_TRUE(f.ex.close_access());
    EXPECT_TRUE(f.ui.messages.empty());
}

// --- the configuration block ---

TEST(ReadConfigBlock, ReadsTheBlockOfTheChipInTheSocket)
{
    ExchangeFixture f;
    f.start();
    SimChip& chip = *f.board->socket;
    chip.device_id = 0x0E2B;
    chip.id = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF};
    chip.config[0] = 0x3F71;
    chip.config_mask[1] = 0x0FFF;
    chip.config[1] = 0xFFFF;
    chip.rom.back() = 0x3456; // the calibration word

    // An empty text stands in for a failed read, so a missing block shows up as a mismatch.
    const QString block = f.ex.read_config_block().value_or(ConfigBlock{}).text;

    // Words go low byte first: device id 0x0E2B gives "2B0E", config 0x3F71 gives "713F", and
    // 0xFFFF under mask 0x0FFF gives "FF0F". The eight ID bytes follow in order, and unset config
    // words read as "0000".
    EXPECT_EQ(block, QStringLiteral("43" "2B0E" "01020304FFFFFFFF" "713F" "FF0F" "0000" "0000" "0000" "0000" "0000"
                                    "56" "00"));
    // The read opens access (04/56), asks for the block (0D) and closes access again (05/76), so
    // access is closed afterwards.
    EXPECT_EQ(f.machine.transcript,
              (QStringList{"host 04", "board 56", "host 0D", "board " + block, "host 05", "board 76"}));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(f.board->access_open);
}

TEST(ReadConfigBlock, SplitReplySucceedsAndExtraDigitsAreDropped)
{
    struct Case {
        Kind kind;
        int chunk_bytes;
        bool waits_the_timeout;
    } cases[] = {
        {Kind::Split, 1, false},
        {Kind::Split, 10, false},
        {Kind::Long, 1, true}, // 56 digits in one chunk: the wait ends only by its timeout
    };
    for (const auto& c : cases) {
        ExchangeFixture f;
        f.start();
        // The 0D reply is spoiled as the case's kind, with AA BB as the extra bytes and the case's
        // chunk size.
        f.board->reply_faults[0x0D] = {c.kind, QByteArray("\xAA\xBB", 2), c.chunk_bytes};
        // The expected text is the chip's own readback, so only the spoiling of its delivery is
        // under test.
        const QString expected = hex(f.board->socket->fuse_readback());
        const int64_t t0 = f.clock.now_ms();

        const std::optional<ConfigBlock> block = f.ex.read_config_block();
        EXPECT_TRUE(block) << int(c.kind) << " " << c.chunk_bytes;
        if (block) {
            EXPECT_EQ(block->text, expected) << int(c.kind) << " " << c.chunk_bytes;
        }

        EXPECT_TRUE(f.ui.messages.empty());
        // A split reply is taken once its full length is in; an over-long one keeps the wait going
        // until the 1000 ms timeout, and only the expected digits are kept.
        EXPECT_EQ(f.clock.now_ms() - t0 >= 1000, c.waits_the_timeout);
    }
}

TEST(ReadConfigBlock, FailuresGiveNoBlock)
{
    struct Case {
        uint8_t code;
        Kind kind;
        QString message; // Chinese edition
        bool sends_0d;
    } cases[] = {
        {0x04, Kind::NoReply, zh(LinkText::ReceiveError) + "\r\n04", false},
        {0x0D, Kind::NoReply, zh(LinkText::ReceiveError), true},
        {0x0D, Kind::Short, zh(LinkText::ReceiveError), true},
        {0x0D, Kind::Wrong, zh(LinkText::ReceiveError), true}, // first byte not 43
        {0x05, Kind::Wrong, zh(LinkText::ReceiveError) + "\r\n054E", true},
    };
    for (const auto& c : cases) {
        ExchangeFixture f;
        f.start();
        f.board->fault(c.code, c.kind, 1);
        EXPECT_FALSE(f.ex.read_config_block());
        EXPECT_EQ(f.ui.messages.size(), 1u) << int(c.code) << " " << int(c.kind);
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_EQ(f.ui.messages[0].text, c.message) << int(c.code) << " " << int(c.kind);
        EXPECT_EQ(f.machine.transcript.contains("host 0D"), c.sends_0d);
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready));
    }
}

// --- the chip parameters ---

TEST(SendChipParams, SendsTheBlockOfTheRecordAndExpects49)
{
    ExchangeFixture f;
    f.start();
    f.chip.rom_size = 8192;
    f.chip.eeprom_size = 256;
    f.chip.core_type = QStringLiteral("0A");
    f.chip.program_flags = QStringLiteral("40");
    f.chip.program_delay = QStringLiteral("19");
    f.chip.power_sequence = QStringLiteral("02");
    f.chip.erase_mode = QStringLiteral("07");
    f.chip.program_tries = QStringLiteral("19");
    f.chip.over_program = QStringLiteral("03");

    EXPECT_TRUE(f.ex.send_chip_params());

    // Behind command 03 the block is: ROM 8192 = 0x2000 as "2000", EEPROM 256 = 0x0100 as "0100",
    // high byte first, then core type, flags, delay, power sequence, erase mode, tries and
    // over-program as given: 0A 40 19 02 07 19 03. The board acknowledges with 49.
    EXPECT_EQ(f.machine.transcript, (QStringList{"host 03200001000A4019020719" "03", "board 49"}));
    // The board keeps the whole line it received, command byte included.
    EXPECT_EQ(hex(f.board->chip_params), QStringLiteral("03200001000A401902071903"));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(SendChipParams, FailedReplyTakesTheFailurePath)
{
    for (Kind kind : {Kind::NoReply, Kind::Wrong, Kind::Long, Kind::Late}) {
        ExchangeFixture f;
        f.start();
        f.board->fault(0x03, kind, 1);
        const int resets_before = f.board->resets;
        EXPECT_FALSE(f.ex.send_chip_params()) << int(kind);
        // One reset for each failure, since a reset that succeeds ends the failure action.
        EXPECT_EQ(f.board->resets - resets_before, 1) << int(kind);
        EXPECT_EQ(f.ui.messages.size(), 1u);
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError)) << "only the plain requests add the command";
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready));
    }
}

// Each exchange has its own reply timeout: 1000 ms for 04 and 0D, 500 ms for 03 and 2000 ms for
// 10. A reply 60 ms inside it is taken, one 20 ms beyond it fails.
TEST(Exchanges, EachWaitsItsOwnTimeout)
{
    struct Case {
        const char* name;
        uint8_t code;
        int interval_ms;
        std::function<bool(Exchanges&)> run;
    } cases[] = {
        {"open_access", 0x04, 1000, [](Exchanges& e) { return e.open_access(); }},
        {"read_config_block", 0x0D, 1000, [](Exchanges& e) { return e.read_config_block().has_value(); }},
        {"send_chip_params", 0x03, 500, [](Exchanges& e) { return e.send_chip_params(); }},
        {"eeprom_blank", 0x10, 2000, [](Exchanges& e) { return e.eeprom_blank() == true; }},
    };
    for (const auto& c : cases) {
        for (int late : {c.interval_ms - 60, c.interval_ms + 20}) {
            ExchangeFixture f;
            f.start();
            // Command 10 gets a handler that answers 59, so eeprom_blank has a reply that can be
            // made late.
            f.board->commands[0x10] = [](SimBoard& b, const QByteArray&) { b.reply(0x10, QByteArray(1, char(0x59))); };
            f.board->reply_faults[c.code] = {Kind::Late, {}, 1, late, 1};
            EXPECT_EQ(c.run(f.ex), late < c.interval_ms) << c.name << " " << late;
        }
    }
}

// Only a reply whose form may go on waits for the line to fall quiet: the
// write stream's reply once no more blocks are due. A plain reply waits only
// briefly, counted from when it came, so one that comes during the settle
// pause is taken when the pause ends. A 59 that asks for a block the stream's
// count says is due is taken as soon as it is in.
TEST(Exchanges, OnlyTheFormsThatMayGoOnWaitForAQuietLine)
{
    ExchangeFixture f;
    f.start();
    // Measures a step on the fixture's clock, so the pauses and quiet waits can be read in
    // microseconds.
    const auto took_us = [&f](const std::function<void()>& step) {
        const int64_t from = f.clock.now_us();
        step();
        return f.clock.now_us() - from;
    };
    const auto took_ms = [&took_us](const std::function<void()>& step) { return took_us(step) / 1000; };
    const int64_t pause_us = board::plain.settle_ms * 1000;
    // The 56 comes during the settle pause, so the exchange lasts the pause plus less than one
    // brief quiet.
    const int64_t in_pause = took_us([&f] { EXPECT_TRUE(f.ex.open_access()); });
    EXPECT_GE(in_pause, pause_us);
    EXPECT_LT(in_pause, pause_us + board::brief_quiet_us) << "a plain reply that came during the pause";
    // An 8 ms reply delay puts the reply after the pause: the wait is then at least 8 ms plus the
    // brief quiet, yet below the full quiet.
    f.board->reply_delay_ms = 8;
    const int64_t after_pause = took_us([&f] { EXPECT_TRUE(f.ex.close_access()); });
    EXPECT_GE(after_pause, 8000 + board::brief_quiet_us);
    EXPECT_LT(after_pause, 8000 + board::quiet_ms * 1000) << "a plain reply that came after the pause";
    f.board->reply_delay_ms = 1;

    // Sixteen words of 3FFF; two such blocks make up the 32 passed to begin_program_write, so a
    // block is still due after the first and none after the second.
    const QString block = QStringLiteral("3FFF").repeated(16);
    EXPECT_LT(took_ms([&f, &block] {
                  f.ex.begin_program_write(32);
                  EXPECT_EQ(f.ex.next_program_write_reply(true).kind, WriteReply::Kind::More);
                  f.ex.send_block(block);
                  EXPECT_EQ(f.ex.next_program_write_reply(true).kind, WriteReply::Kind::More);
              }),
              board::quiet_ms)
        << "59 while blocks are due";
    EXPECT_GE(took_ms([&f, &block] {
                  f.ex.send_block(block);
                  EXPECT_EQ(f.ex.next_program_write_reply(false).kind, WriteReply::Kind::Done);
              }),
              board::quiet_ms)
        << "the done reply";
}

// Once the board's chip report has begun to come, the watch waits for the
// rest of it on a quiet line, and a stop asked for meanwhile does not lose it.
TEST(Exchanges, TheSocketWatchTakesTheWholeReportEvenWhenAStopComesMeanwhile)
{
    ExchangeFixture f;
    f.start();
    // The 12 reply is spoiled to the two bytes 5900, which form the chip report.
    f.board->fault(0x12, Kind::Wrong, 1, 1);
    f.board->reply_faults[0x12].bytes = QByteArray::fromHex("5900");
    // The report comes 200 ms after the watch has begun, so it arrives while the watch is already
    // waiting.
    f.board->socket_detect_ms = 200; // well after the watch has begun to wait
    f.machine.pacing = {false, 1, 16};
    // The stop becomes true as soon as any byte is in the receive buffer, that is, while the
    // report may still be arriving.
    const auto stop_once_the_report_comes = [&f] { return !LinkWire::rx(f.link).isEmpty(); };
    EXPECT_EQ(f.ex.watch_socket(Socket::Insertion, stop_once_the_report_comes), Exchanges::Watch::Seen);
    // The whole 5900 appears as one board line before the host's stop command 50, so the stop did
    // not cut the report short.
    EXPECT_EQ(f.machine.transcript, (QStringList{QStringLiteral("host 12"), QStringLiteral("board 41"),
                                                 QStringLiteral("board 5900"), QStringLiteral("host 50"),
                                                 QStringLiteral("board 50")}));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(SendChipParams, InvalidRecordIsRefusedBeforeAnythingIsSent)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ExchangeFixture f(*ed);
        f.ctx.controls.mute.checked = false;
        f.start();
        f.chip.rom_size = 8200; // beyond the 14-bit layout's program memory
        const int resets_before = f.board->resets;

        EXPECT_FALSE(f.ex.send_chip_params());

        // The record is checked before anything goes out: no transcript, no sound, and a plain
        // error caption instead of the communication one.
        EXPECT_TRUE(f.machine.transcript.isEmpty());
        EXPECT_EQ(f.board->resets, resets_before) << "nothing is wrong with the board";
        EXPECT_TRUE(f.sound.log.isEmpty());
        EXPECT_EQ(f.ui.messages.size(), 1u);
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_EQ(f.ui.messages[0].caption, ed->t(LinkText::CaptionError));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        // The message names the offending key ROMsize and the fixture's chip, in each edition's
        // own wording.
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition()
                                             ? QStringLiteral("器件库中PIC16F877A的参数ROMsize有误，无法编程")
                                             : QStringLiteral("Invalid value of ROMsize for chip PIC16F877A in the device list"));
        EXPECT_EQ(f.ui.log.last(), "status:" + ed->t(LinkText::Ready));
    }
}

TEST(SendChipParams, MenuSwitchesAndIcspChipsEnterThePowerCode)
{
    struct Case {
        bool icsp_only, n_icsp, vpp_first;
        const char* power_code;
    } cases[] = {
        {false, false, false, "02"}, {false, false, true, "04"}, {false, true, false, "01"},
        {false, true, true, "03"},   {true, false, false, "01"}, {true, false, true, "03"},
    };
    for (const auto& c : cases) {
        ExchangeFixture f;
        f.chip.power_sequence = QStringLiteral("02");
        f.chip.icsp_only = c.icsp_only;
        f.ctx.controls.N_ICSP.checked = c.n_icsp;
        f.ctx.controls.UseVPPFirstProgramEntry1.checked = c.vpp_first;
        // The power code is digits 16 and 17 of the chip block, after 03, ROM, EEPROM, core, flags
        // and delay. Without ICSP the code is 02, or 04 with VPP first; with N_ICSP or an
        // ICSP-only chip it is 01, or 03 with VPP first. No start is needed, since only the block
        // is built.
        EXPECT_EQ(f.ex.chip_info_block().mid(16, 2), QString::fromLatin1(c.power_code))
            << c.icsp_only << c.n_icsp << c.vpp_first;
    }
}

// --- the primitive with any reply of n bytes ---

TEST(RequestAnyReply, TakesAnyReplyOfAtLeastNBytes)
{
    struct Case {
        QByteArray reply; // empty: none
        int n;
        const char* result; // null: the wait failed
        bool message;
    } cases[] = {
        {QByteArray(1, char(0x59)), 1, "59", false},
        {QByteArray(1, char(0x4E)), 1, "4E", false},
        {QByteArray(1, char(0x00)), 1, "00", false}, // the board's 00, told apart from a failed wait
        {QByteArray("\x01\x02\x03", 3), 2, "010203", false},
        {QByteArray(1, char(0x59)), 2, nullptr, true},
        {QByteArray(), 1, nullptr, true},
    };
    for (const auto& c : cases) {
        ExchangeFixture f;
        f.start();
        const QByteArray reply = c.reply;
        f.board->commands[0x10] = [reply](SimBoard& b, const QByteArray&) {
            if (!reply.isEmpty())
                b.reply(0x10, reply);
        };
        const std::optional<QString> expected =
            c.result ? std::optional<QString>(QString::fromLatin1(c.result)) : std::nullopt;
        // A raw request for command 10 whose reply may be any bytes; drain_first clears the
        // receive buffer before sending.
        Request request;
        request.command = QStringLiteral("10");
        request.timing = board::with_reply_bytes;
        // The expected length counts hex digits, two per byte: n = 2 gives 4 digits.
        request.expect.digits = 2 * c.n;
        request.drain_first = true;
        const Reply got = f.ex.request(request);
        // A reply longer than n bytes is taken whole (010203 for n = 2), and a board reply of 00
        // is a result, not a failed wait; too few bytes or none fail with the bare receive error.
        EXPECT_EQ(got ? std::optional<QString>(got.text) : std::nullopt, expected) << hex(c.reply).toStdString();
        EXPECT_EQ(!f.ui.messages.empty(), c.message) << hex(c.reply).toStdString();
        if (c.message) {
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError));
        }
    }
}

// --- memory reads ---

// A byte that comes within the brief quiet after a read's last byte makes the
// read one byte too many: the read itself fails and its message carries what
// it got, rather than handing on the data and leaving the stray byte to fail
// whatever comes next. A byte that comes after the quiet is no part of it.
TEST(MemoryRead, AByteRightBehindTheLastIsTheReadsOwnFailure)
{
    // The data leaves after the read's settle pause, so that the read waits
    // for it, and is 1.04 ms on the wire.
    const QByteArray data = QByteArray::fromHex("01020304");
    // The data leaves 5 ms after the read's settle pause.
    const int data_ms = board::read_eeprom.settle_ms + 5;
    const struct {
        const char* what;
        int stray_ms; // when the stray 00 leaves the board, after the data; -1: with the data
        bool read_fails;
    } cases[] = {
        {"in the data's own piece", -1, true},
        {"1.2 ms behind the last byte", 2, true},
        {"2.2 ms behind the last byte", 3, true},
        {"4.2 ms behind the last byte", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeFixture f;
        f.start();
        f.board->commands[0x0C] = [&c, &data, data_ms](SimBoard& b, const QByteArray&) {
            if (c.stray_ms < 0) {
                // The stray 00 leaves in the same send as the data.
                b.send(data + QByteArray(1, char(0x00)), data_ms);
            } else {
                b.send(data, data_ms);
                b.send(QByteArray(1, char(0x00)), data_ms + c.stray_ms);
            }
        };
        // Eight digits, the four data bytes.
        const std::optional<QString> read = f.ex.read_eeprom(2 * data.size(), {});
        if (c.read_fails) {
            EXPECT_FALSE(read.has_value());
            // The failure message carries all that came, the four data bytes and the stray 00,
            // without a line break.
            EXPECT_EQ(f.ui.message_texts(), QStringList{zh(LinkText::ReceiveError) + QStringLiteral("0102030400")});
        } else {
            EXPECT_EQ(read, std::optional<QString>(QStringLiteral("01020304")));
            EXPECT_TRUE(f.ui.messages.empty());
        }
    }
}

// --- failure action and alerts ---

TEST(FailureAction, ResetsUntilOneSucceedsAtMostNine)
{
    // A working board stops the resets after the first; a silent one takes the limit of nine;
    // while the app is closing, no reset is made. The alert sounds in every case.
    struct Case {
        bool silent;
        bool closing;
        int resets;
    } cases[] = {{false, false, 1}, {true, false, 9}, {false, true, 0}};
    for (const auto& c : cases) {
        ExchangeFixture f;
        f.ctx.controls.mute.checked = false;
        f.start();
        f.board->faults.silent = c.silent;
        f.ctx.app_closing = c.closing;
        const int before = f.board->resets;
        f.ex.failure_action();
        EXPECT_EQ(f.board->resets - before, c.resets);
        EXPECT_EQ(f.sound.log.size(), 3) << "the alert sounds whatever the resets gave";
        EXPECT_TRUE(f.ui.messages.empty()) << "the resets are not reported";
    }
}

TEST(FailureAction, MuteKeepsTheResetsAndSilencesTheAlert)
{
    ExchangeFixture f;
    f.ctx.controls.mute.checked = true;
    f.start();
    const int before = f.board->resets;
    f.ex.failure_action();
    // Muting silences both the error and the pass alert, yet the reset still goes to the board.
    f.ex.sound_pass();
    EXPECT_EQ(f.board->resets - before, 1);
    EXPECT_TRUE(f.sound.log.isEmpty());
}

TEST(Alerts, PatternsByEditionAndSoundChoice)
{
    // The error alert is three 200 ms tones of 1000 Hz at 0, 400 and 800 ms; the pass alert is one
    // 500 ms tone.
    const QStringList tones = {"0 tone 1000 200", "400 tone 1000 200", "800 tone 1000 200"};
    const QStringList pass_tone = {"0 tone 1000 500"};
    struct Case {
        const Edition* ed;
        bool speaker_tones;
        QStringList error;
        QStringList pass;
    } cases[] = {
        {&chinese_edition(), true, tones, pass_tone},
        {&chinese_edition(), false, {"0 wave /opt/picsolan/error.wav"}, {"0 wave /opt/picsolan/pass.wav"}},
        {&english_edition(), true, tones, pass_tone},
        {&english_edition(), false, tones, pass_tone}, // no wave files in this edition
    };
    for (const auto& c : cases) {
        ExchangeFixture f(*c.ed);
        f.ctx.controls.mute.checked = false;
        f.ctx.controls.speaker_tones.checked = c.speaker_tones;
        f.ctx.controls.sound_card_waves.checked = !c.speaker_tones;
        const int64_t t0 = f.clock.now_ms();
        f.ex.sound_error();
        EXPECT_EQ(f.sound.pattern(), c.error) << c.speaker_tones;
        if (c.error.size() == 3) {
            // The last tone begins at 800 ms and lasts 200 ms, so the alert holds the clock for
            // 1000 ms.
            EXPECT_EQ(f.clock.now_ms() - t0, 1000) << "the alert holds until it has played";
        }
        f.sound.log.clear();
        f.ex.sound_pass();
        EXPECT_EQ(f.sound.pattern(), c.pass) << c.speaker_tones;
        EXPECT_TRUE(f.ui.messages.empty());
    }
}

TEST(Alerts, FailingSoundDeviceIsReportedOncePerAlert)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ExchangeFixture f(*ed);
        f.ctx.controls.mute.checked = false;
        f.sound.failing = true;
        f.ex.sound_error();
        // The error pattern stops at its first tone, and each alert shows one information message,
        // two for the two alerts.
        EXPECT_EQ(f.sound.log.size(), 1) << "the pattern stops at the failing tone";
        f.ex.sound_pass();
        EXPECT_EQ(f.ui.messages.size(), 2u);
        for (const auto& m : f.ui.messages) {
            EXPECT_EQ(m.caption, ed->t(LinkText::CaptionInformation));
            EXPECT_EQ(m.text, ed->t(LinkText::SoundError));
            EXPECT_EQ(m.icon, MsgIcon::Information);
        }
    }
}

TEST(Alerts, SoundErrorComesBetweenTheResetsAndTheReceiveError)
{
    ExchangeFixture f;
    f.ctx.controls.mute.checked = false;
    f.start();
    f.sound.failing = true;
    f.board->fault(0x04, Kind::NoReply, 1);
    EXPECT_FALSE(f.ex.open_access());
    // The sound device's message comes first, because the alert plays before the receive error is
    // told.
    EXPECT_EQ(f.ui.message_texts(), (QStringList{zh(LinkText::SoundError), zh(LinkText::ReceiveError) + "\r\n04"}));
}

TEST(Alerts, ToneOfFrequencyZeroPlaysNothing)
{
    ExchangeFixture f;
    const int64_t t0 = f.clock.now_ms();
    f.sound.failing = true;
    // A zero-frequency tone returns success at once, logging nothing and taking no time even with
    // a failing device.
    EXPECT_TRUE(f.ex.play_tone(0, 500));
    EXPECT_TRUE(f.sound.log.isEmpty());
    EXPECT_EQ(f.clock.now_ms(), t0);
}

} // namespace
