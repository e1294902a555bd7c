/*
 * Tests the frame that wraps every chip command: `run(command, operation)` refuses at once when
 * busy, when the link is down, for a chip without EEPROM or for an unusable record. Otherwise it
 * sends the setup exchange (chip info block, "04", "0D", "05"), checks the device id, runs the
 * operation while holding image access, and reports the outcome. It always closes with "01" and an
 * armed watchdog. FrameFixture drives the frame alone against a simulated board, while ChipFixture
 * and ProgramFixture run whole commands on a simulated clock, port and file system. These fuller
 * tests cover a pulled USB adapter, the board's announcement after its restart, and reloading a
 * hex file changed while a command runs.
 */
#include "catalogue/chip_param.h"
#include "image/hex_fixture.h"
#include "link/link_texts.h"
#include "operations/operations_texts.h"
#include "support/app_fixture.h"
#include "support/chip_fixture.h"
#include "support/frame_fixture.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// Looks up a link text in the Chinese edition, which the ChipFixture tests below expect their
// boxes to be written in.
QString zh(LinkText id) { return chinese_edition().t(id); }

// An operation that counts its runs and ends as told.
struct FakeOperation {
    // What each run returns; it defaults to success, so a test sets it only to exercise the
    // failure endings.
    OpResult result = OpResult::success();
    // Counts calls of the returned operation; the refusal tests prove the operation never ran by
    // this staying 0.
    int runs = 0;
    Operation op()
    {
        // The lambda captures this, so the FakeOperation must outlive the run call; every test
        // keeps it alive across the call.
        return [this] {
            ++runs;
            return result;
        };
    }
};

// The closing step has run: collect mode off, watchdog armed, busy free.
void expect_closed(FrameFixture& f)
{
    // Busy cleared, collect mode off and watchdog armed together distinguish a closed command from
    // a refused one, where the watchdog stays unarmed.
    EXPECT_FALSE(f.ctx.busy);
    EXPECT_FALSE(f.link.collecting());
    EXPECT_TRUE(f.link.watchdog_armed());
    // Asserted first so that last() is never called on an empty list.
    ASSERT_FALSE(f.sent().isEmpty());
    EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
}

// A refusal before collect mode: busy free, nothing sent, watchdog untouched.
void expect_refused(FrameFixture& f, const FakeOperation& op)
{
    EXPECT_FALSE(f.ctx.busy);
    EXPECT_FALSE(f.link.collecting());
    // An unarmed watchdog and an empty wire show the refusal happened before any board traffic.
    EXPECT_FALSE(f.link.watchdog_armed());
    EXPECT_TRUE(f.sent().isEmpty());
    EXPECT_EQ(op.runs, 0);
}

// The whole wire of a command whose operation sends nothing: the setup exchange and the closing
// "01", with no reset handshake in between.
QStringList setup_and_close(const FrameFixture& f)
{
    return {f.ex.chip_info_block(), "04", "0D", "05", "01"};
}

TEST(CommandFrame, ReturnsAtOnceWhileACommandRuns)
{
    FrameFixture f;
    FakeOperation op;
    // With busy already set, run must return without clearing it, because the flag belongs to the
    // command already running.
    f.ctx.busy = true;
    f.frame.run(ChipCommand::Erase, op.op());
    EXPECT_TRUE(f.ctx.busy) << "the running command keeps it";
    EXPECT_EQ(op.runs, 0);
    EXPECT_TRUE(f.sent().isEmpty());
    EXPECT_TRUE(f.ui.log.isEmpty()) << "nothing shown";
}

TEST(CommandFrame, RefusesWhileTheLinkIsDown_VerifyWithItsOwnText)
{
    const struct {
        const Edition* ed;
        ChipCommand command;
        // A null Chinese text selects the single English text, which the English edition uses for
        // both Erase and Verify.
        const char* zh;
    } cases[] = {
        {&chinese_edition(), ChipCommand::Erase, "硬件没有连接,请重新复位硬件"},
        {&chinese_edition(), ChipCommand::WriteEeprom, "硬件没有连接,请重新复位硬件"},
        {&chinese_edition(), ChipCommand::Verify, "硬件未连接好,请先复位硬件"},
        {&english_edition(), ChipCommand::Erase, nullptr},
        {&english_edition(), ChipCommand::Verify, nullptr},
    };
    for (const auto& c : cases) {
        FrameFixture f(*c.ed);
        // Zero EEPROM would also refuse WriteEeprom, so getting the link message for that case
        // proves the link test runs first.
        f.chip.eeprom_size = 0; // the link test comes before the EEPROM refusal
        f.link_down();
        FakeOperation op;
        f.frame.run(c.command, op.op());
        expect_refused(f, op);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].caption, c.ed->t(LinkText::CaptionCommError));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        const QString expected = c.zh ? QString::fromUtf8(c.zh)
                                      : QStringLiteral("The board is not responding\r\nplease reset device...");
        EXPECT_EQ(f.ui.messages[0].text, expected);
    }
}

// Only WriteEeprom looks at the EEPROM size: on the same chip, Erase afterwards runs its
// operation.
TEST(CommandFrame, WriteEepromRefusesAChipWithoutEeprom)
{
    FrameFixture f;
    f.chip.eeprom_size = 0;
    FakeOperation op;
    f.frame.run(ChipCommand::WriteEeprom, op.op());
    expect_refused(f, op);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("当前芯片没有内部EEPROM区"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
    // An informational refusal, so no error icon, unlike the link refusal above.
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);

    f.ui.messages.clear();
    f.frame.run(ChipCommand::Erase, op.op());
    EXPECT_EQ(op.runs, 1) << "the other commands go on";
}

// Each case spoils one field of the PIC16F877A record; the message names the field by the key
// given here, and Read is refused before any reset or byte reaches the board.
TEST(CommandFrame, RefusesARecordItCannotUseWithoutTouchingTheBoard)
{
    const struct {
        const char* key;
        std::function<void(Tchip_param&)> spoil;
    } cases[] = {
        {"ProgramDelay", [](Tchip_param& c) { c.program_delay = QStringLiteral("1"); }},
        {"CALword",
         [](Tchip_param& c) {
             c.chip_bit = 3;
             c.rom_blank_word = QStringLiteral("FFFF");
             c.cal_word = true;
         }},
        {"FUSEblank",
         [](Tchip_param& c) {
             c.cal_word = true;
             c.fuse_blank[1] = -1;
         }},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        c.spoil(f.chip);
        // Snapshot of the reset count, so any reset caused by the refused command would show as a
        // difference.
        const int resets = f.board->resets;
        FakeOperation op;
        f.frame.run(ChipCommand::Read, op.op());
        expect_refused(f, op);
        EXPECT_EQ(f.board->resets, resets);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("器件库中PIC16F877A的参数%1有误，无法编程").arg(c.key));
        EXPECT_EQ(f.ui.status, QStringLiteral("等待用户命令"));
    }
}

// Each case makes the simulated board fail once on one command code: no reply or a wrong reply to
// the chip info block (0x03), or a short reply to "0D" after "04".
TEST(CommandFrame, AFailedSetUpRecoversTheBoardAndCloses)
{
    const struct {
        uint8_t code;
        Kind kind;
        QStringList sent_before_close;
    } cases[] = {
        {0x03, Kind::NoReply, {"BLOCK"}},
        {0x03, Kind::Wrong, {"BLOCK"}},
        {0x0D, Kind::Short, {"BLOCK", "04", "0D"}},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        // The fault is limited to a single occurrence, so the recovery afterwards meets a normal
        // board.
        f.board->fault(c.code, c.kind, 1);
        const int resets = f.board->resets;
        FakeOperation op;
        f.frame.run(ChipCommand::Erase, op.op());
        EXPECT_EQ(op.runs, 0);
        QStringList expected = c.sent_before_close;
        // "BLOCK" only marks the place of the chip info block, whose hex depends on the fixture's
        // chip.
        expected[0] = f.ex.chip_info_block();
        // Each reset: the host's handshake 50 after the board's announcement.
        expected << "50" << "50" << "01";
        EXPECT_EQ(f.sent(), expected) << c.code;
        EXPECT_EQ(f.board->resets - resets, 2) << "the exchange's failure action, then the frame's recovery";
        // The frame adds no box of its own to the one already shown for the failed exchange.
        ASSERT_EQ(f.ui.messages.size(), 1u) << "only the exchange's message";
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("通信出错"));
        expect_closed(f);
    }
}

// Each case must pass the check without a question: the operation runs once, no extra reset
// happens and the wire is the plain setup and close.
TEST(DeviceIdCheck, RevisionBitsDoNotCount_FFFFAndTheSwitchSkipIt)
{
    const struct {
        const char* name;
        uint16_t device_id;
        QString chip_id;
        bool skip_id_check;
    } cases[] = {
        {"same part, another revision", 0x0E2B, "200E", false},
        {"FFFF accepts any chip", 0x1234, "FFFF", false},
        {"FFFF whatever the switch says", 0x1234, "FFFF", true},
        {"the check switched off", 0x1234, "200E", true},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        // The device id the simulated socket reports, checked against the record's chip id.
        f.board->socket->device_id = c.device_id;
        f.chip.chip_id = c.chip_id;
        f.ctx.controls.skip_device_id_check.checked = c.skip_id_check;
        const int resets = f.board->resets;
        FakeOperation op;
        f.frame.run(ChipCommand::Read, op.op());
        EXPECT_EQ(op.runs, 1) << c.name;
        EXPECT_TRUE(f.ui.questions.empty()) << c.name;
        EXPECT_EQ(f.board->resets, resets) << c.name;
        EXPECT_EQ(f.sent(), setup_and_close(f)) << c.name;
    }
}

TEST(DeviceIdCheck, AMismatchAnsweredNoEndsWithTheRecoveryAndNoMessage)
{
    FrameFixture f;
    // Mute off, so the failure action's error alert is recorded in the sound log.
    f.ctx.controls.mute.checked = false;
    // Gives a read id that matches neither the record's id nor any revision of it.
    f.board->socket->device_id = 0xFFFF;
    const int resets = f.board->resets;
    FakeOperation op;
    // The recording UI answers the single question with No.
    f.ui.answers = {false};
    f.frame.run(ChipCommand::Erase, op.op());

    EXPECT_EQ(op.runs, 0);
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(f.ui.questions[0].text,
              QStringLiteral("没有找到芯片PIC16F877A\r\n器件ID值应为:200E读出的值是:E03F\r\n请问是否要继续编程?"));
    EXPECT_TRUE(f.ui.messages.empty());
    // The status stays at the setup text, since neither the operation nor a success ending ran.
    EXPECT_EQ(f.ui.status, QStringLiteral("正在传送芯片信息....."));
    EXPECT_EQ(f.board->resets - resets, 2) << "the failure action's, then the recovery's";
    EXPECT_EQ(f.sound.log.size(), 3) << "the error alert of the failure action";
    // No block resend after No: the id read "05" is followed only by the two reset handshakes and
    // the closing "01".
    EXPECT_EQ(f.sent(), (QStringList{f.ex.chip_info_block(), "04", "0D", "05", "50", "50", "01"}));
    expect_closed(f);
}

TEST(DeviceIdCheck, AMismatchAnsweredYesSendsTheBlockAgainAndGoesOn)
{
    FrameFixture f;
    f.board->socket->device_id = 0x1234;
    FakeOperation op;
    f.ui.answers = {true};
    f.frame.run(ChipCommand::WriteEeprom, op.op());
    EXPECT_EQ(op.runs, 1);
    // After Yes, one reset handshake, then the chip info block once more before the operation and
    // the close.
    EXPECT_EQ(f.sent(), (QStringList{f.ex.chip_info_block(), "04", "0D", "05", "50", f.ex.chip_info_block(), "01"}))
        << "the reset may have cost the board its parameters";
    EXPECT_EQ(f.ui.messages.size(), 1u) << "the success box";
    // The board's stored parameters equal the resent block, proving the resend reached the board
    // after its reset.
    EXPECT_EQ(f.board->chip_params.toHex().toUpper(), f.ex.chip_info_block().toLatin1());
    expect_closed(f);
}

TEST(DeviceIdCheck, AFailedResendAfterYesIsAFailedSetUp)
{
    FrameFixture f;
    f.board->socket->device_id = 0x1234;
    f.ui.answers = {true};
    int blocks = 0;
    // Replaces the block handler: it stores the parameters every time but replies only to the
    // first block, so the resend after Yes goes unanswered.
    f.board->commands[0x03] = [&blocks](SimBoard& b, const QByteArray& m) {
        b.chip_params = m;
        if (++blocks == 1)
            b.send(QByteArray(1, char(0x49)));
    };
    FakeOperation op;
    f.frame.run(ChipCommand::Erase, op.op());
    EXPECT_EQ(op.runs, 0);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("通信出错"));
    expect_closed(f);
}

TEST(DeviceIdCheck, TheDevelopmentBoardsQuestionCarriesTheChecklist)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        FrameFixture f(*ed);
        // Model 4 on the board and programmer type 4 on the link together select the development
        // board's question text.
        f.board->model = 4;
        f.link.set_prog_type(4);
        f.board->socket->device_id = 0x1234;
        FakeOperation op;
        f.frame.run(ChipCommand::Erase, op.op());
        ASSERT_EQ(f.ui.questions.size(), 1u);
        const QString& q = f.ui.questions[0].text;
        EXPECT_TRUE(q.endsWith(ed->t(OpsText::DevBoardChecklist))) << qPrintable(q);
        // Counts the checklist's line breaks minus one; the two editions' checklists differ in
        // length.
        const int lines = int(ed->t(OpsText::DevBoardChecklist).count(QStringLiteral("\r\n"))) - 1;
        EXPECT_EQ(lines, ed == &chinese_edition() ? 4 : 3);
        // Only the Chinese question names the chip.
        EXPECT_EQ(ed == &chinese_edition(), q.contains(QStringLiteral("PIC16F877A")));
    }
}

TEST(CommandFrame, EachCommandsSuccessEnding)
{
    const struct {
        ChipCommand command;
        const char* status_zh;
        const char* box_zh;
        const char* caption_zh;
        const char* status_en;
        const char* box_en;
        bool sound;
        // A zero leaves the 99 seeded below, showing that the command did not touch the maximum.
        int progress_max_after; // 0: as the command left it
    } cases[] = {
        {ChipCommand::Erase, "擦除成功", "芯片擦除成功", "恭喜", "Erase result...", "Chip erase complete.", true, 0},
        {ChipCommand::BlankCheck, "查空结果", "REPORT", "查空结果", "Blank Result...", "REPORT", false, 0},
        {ChipCommand::WriteEeprom, "写EEPROM成功", "写芯片EEPROM区并校验成功", "恭喜", "Programming EEPROM result...",
         "Programming EEPROM complete.", true, 0},
        {ChipCommand::WriteFuses, "写ID及配置字成功", "写芯片ID与配置字并校验成功", "恭喜",
         "Programming ID/FUSES result...", "Programming ID and FUSES complete.", true, 32},
        {ChipCommand::WriteRom, "写ROM成功", "写芯片ROM区并校验成功", "恭喜", "Writing ROM result...",
         "Write to ROM complete.", true, 32},
        {ChipCommand::Verify, "芯片校验成功", "恭禧您，芯片校验成功！", "恭禧", "Verify result...",
         "Data verification complete", true, 32},
    };
    for (const auto& c : cases)
        for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
            const bool zh = ed == &chinese_edition();
            FrameFixture f(*ed);
            f.ctx.controls.mute.checked = false;
            // Seeded progress values that no command sets, so that any reset of the bar shows.
            f.ui.progress = 17;
            f.ui.progress_max = 99;
            FakeOperation op;
            // BlankCheck's report travels in the success result and becomes the box text, so it is
            // checked as "REPORT".
            op.result = OpResult::success(c.command == ChipCommand::BlankCheck ? QStringLiteral("REPORT") : QString());
            int progress_at_box = -1;
            // Records the progress at the moment the box appears, telling a bar reset before the
            // box from one after it.
            f.ui.on_message = [&](const RecordingUi::Message&) { progress_at_box = f.ui.progress; };
            f.frame.run(c.command, op.op());

            const QString status = QString::fromUtf8(zh ? c.status_zh : c.status_en);
            const QString box = QString::fromUtf8(zh ? c.box_zh : c.box_en);
            const QString caption = zh ? QString::fromUtf8(c.caption_zh) : QStringLiteral("Information");
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, box);
            EXPECT_EQ(f.ui.messages[0].caption, caption);
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
            // The last two status texts: the command's result, then the ready text.
            EXPECT_EQ(f.ui.status_history.mid(f.ui.status_history.size() - 2),
                      (QStringList{status, ed->t(LinkText::Ready)}));
            // Each command but BlankCheck plays its success sound with mute off.
            EXPECT_EQ(f.sound.log.size(), c.sound ? 1 : 0) << qPrintable(status);
            // WriteRom and Verify zero the bar before their box, and WriteFuses zeroes it after;
            // all three leave a maximum of 32.
            const bool zero_first = c.command == ChipCommand::WriteRom || c.command == ChipCommand::Verify;
            EXPECT_EQ(progress_at_box, zero_first ? 0 : 17) << qPrintable(status);
            EXPECT_EQ(f.ui.progress_max, c.progress_max_after ? c.progress_max_after : 99) << qPrintable(status);
            EXPECT_EQ(f.ui.progress, c.command == ChipCommand::WriteFuses || zero_first ? 0 : 17) << qPrintable(status);
            EXPECT_EQ(f.sent(), setup_and_close(f));
            expect_closed(f);
        }
}

// Read has no success box or sound even with mute off.
TEST(CommandFrame, ReadEndsWithoutAnyReport)
{
    FrameFixture f;
    f.ctx.controls.mute.checked = false;
    FakeOperation op;
    f.frame.run(ChipCommand::Read, op.op());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.sound.log.isEmpty());
    // The frame writes no status of its own after Read, so the setup text remains.
    EXPECT_EQ(f.ui.status, QStringLiteral("正在传送芯片信息.....")) << "the operation leaves the status line";
    expect_closed(f);
}

// A plain failure costs one recovery reset, seen as one "50" handshake before the "01"; a failure
// the operation handled itself costs none.
TEST(CommandFrame, AFailedOperationIsRecoveredUnlessItEndedItself)
{
    const struct {
        ChipCommand command;
        OpResult result;
        int recovery_resets;
    } cases[] = {
        {ChipCommand::Verify, OpResult::failure(), 1},
        {ChipCommand::WriteRom, OpResult::failure(), 1},
        {ChipCommand::Erase, OpResult::failure_handled(), 0},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        const int resets = f.board->resets;
        FakeOperation op;
        op.result = c.result;
        f.frame.run(c.command, op.op());
        EXPECT_EQ(op.runs, 1);
        EXPECT_TRUE(f.ui.messages.empty()) << "the frame adds no message";
        EXPECT_EQ(f.board->resets - resets, c.recovery_resets);
        QStringList expected{f.ex.chip_info_block(), "04", "0D", "05"};
        for (int i = 0; i < c.recovery_resets; ++i)
            expected << "50";
        expected << "01";
        EXPECT_EQ(f.sent(), expected);
        expect_closed(f);
    }
}

// WriteRom resets the bar to 0 of 32 even after a failure, while Verify leaves the seeded 17 of
// 99.
TEST(CommandFrame, WriteRomResetsTheProgressBarAfterAFailure)
{
    for (const ChipCommand command : {ChipCommand::WriteRom, ChipCommand::Verify}) {
        FrameFixture f;
        f.ui.progress = 17;
        f.ui.progress_max = 99;
        f.frame.run(command, [&f] {
            // Setting app_closing inside the operation keeps any board reset from touching the
            // bar, so only the frame's own reset of it shows.
            f.ctx.app_closing = true; // no board reset touches the bar
            return OpResult::failure();
        });
        const bool rom = command == ChipCommand::WriteRom;
        EXPECT_EQ(f.ui.progress, rom ? 0 : 17);
        EXPECT_EQ(f.ui.progress_max, rom ? 32 : 99);
    }
}

TEST(CommandFrame, AnErrorEscapingTheOperationEndsTheCommandCleanly)
{
    FrameFixture f;
    // A thrown exception is caught by the frame: its what() text goes to the error report, image
    // access is released and the command still closes.
    f.frame.run(ChipCommand::Read, [] () -> OpResult { throw std::runtime_error("disk full"); });
    EXPECT_EQ(f.ui.error_reports, QStringList{"disk full"});
    EXPECT_FALSE(f.ctx.image_access);
    expect_closed(f);
}

TEST(CommandFrame, CommandsOneAfterAnotherAndNoStrayBytes)
{
    FrameFixture f;
    FakeOperation op;
    for (int i = 0; i < 3; ++i) {
        f.frame.run(ChipCommand::Read, op.op());
        EXPECT_EQ(f.sent(), setup_and_close(f)) << i;
        // Lets the board, restarted by the closing "01", announce itself and reconnect before the
        // next Read.
        f.settle();
        EXPECT_TRUE(f.link.connected());
    }
    EXPECT_EQ(op.runs, 3);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(CommandFrame, ACommandRightAfterTheClosingOneWaitsForTheBoardsAnnouncement)
{
    // A function key held down: Read ends without a box, and the next starts
    // while the board, restarted by the "01", has yet to announce itself.
    for (const int gap_ms : {0, 5, 15, 25}) {
        ChipFixture f;
        const int resets = f.board->resets;
        // Each gap runs two Reads with no settle between them: the second starts 0, 5, 15 or 25 ms
        // after the first one's "01".
        f.commands.read();
        ASSERT_EQ(f.sent().last(), QStringLiteral("01"));
        f.clock.run_for(gap_ms);
        f.machine.clear_transcript();

        f.commands.read();

        EXPECT_TRUE(f.ui.messages.empty()) << gap_ms;
        const QStringList wire = f.machine.transcript;
        f.clock.run_for(100);
        // Two resets in total means the waiting second Read caused no reset of its own.
        EXPECT_EQ(f.board->resets, resets + 2) << "only the two closing 01s restart it: " << gap_ms;
        // indexOf gives -1 when the block never went out, which the ASSERT below catches.
        const qsizetype block = wire.indexOf(QStringLiteral("host ") + f.ex.chip_info_block());
        ASSERT_GE(block, 0) << gap_ms;
        // Only for gaps under 20 ms does the test pin the exchange down to the announcement and
        // handshake ahead of the block.
        if (gap_ms < 20) {
            EXPECT_EQ(wire.mid(0, block), (QStringList{"board 4204", "host 50", "board 50"}))
                << "the idle handshake answers the announcement first: " << wire.join(' ').toStdString();
        }
        EXPECT_TRUE(f.link.connected()) << gap_ms;
    }
}

TEST(CommandFrame, TheWaitForTheAnnouncementIsBounded)
{
    ChipFixture f;
    f.commands.read();
    // The moment the first Read closed, from which the second one's wait is measured.
    const int64_t closed_at = f.clock.now_ms();
    f.board->faults.silent = true; // the board does not come back after its "01"
    f.clock.run_for(5);
    f.machine.clear_transcript();

    f.commands.read();

    // It goes ahead after its bound and meets the silence as any command does.
    ASSERT_FALSE(f.machine.transcript.isEmpty());
    EXPECT_TRUE(f.machine.transcript_with_time.first().endsWith(f.ex.chip_info_block()));
    // Each timed transcript entry begins with its time in milliseconds, taken here as the first
    // space-separated field.
    const int64_t sent_at = f.machine.transcript_with_time.first().section(' ', 0, 0).toLongLong();
    // The second Read waits between 1000 and 1010 ms for the announcement, then sends its block
    // anyway.
    EXPECT_GE(sent_at - closed_at, 1000);
    EXPECT_LE(sent_at - closed_at, 1010);
    EXPECT_TRUE(f.ui.message_texts().contains(zh(LinkText::ReceiveError)));
    // Restored so the fixture tears down against a board that answers.
    f.board->faults.silent = false;
}

TEST(CommandFrame, ACommandWhosePortWasLostEndsWithTheReceiveErrorAlone)
{
    // The USB adapter is pulled while the command waits for the board.
    const struct {
        const char* what;
        std::function<void(ChipFixture&)> slow;
        std::function<void(ChipCommands&)> run;
    } cases[] = {
        {"Write program memory", [](ChipFixture& f) { f.board->writes.block_ms = 50; },
         [](ChipCommands& c) { c.write_rom(); }},
        {"Read", [](ChipFixture& f) { f.board->read_pacing = {64, 20, -1}; }, [](ChipCommands& c) { c.read(); }},
        {"Blank check", [](ChipFixture& f) { f.board->faults.endless_blank_ms = 5; },
         [](ChipCommands& c) { c.blank_check(); }},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        c.slow(f);
        // The unplug is scheduled 200 ms in; schedule_us takes microseconds, hence the factor of
        // 1000. The case's slowing keeps the command waiting for the board at that moment.
        f.clock.schedule_us((f.clock.now_ms() + 200) * 1000, [&f] { f.machine.unplug(QStringLiteral("ttyUSB0")); });

        c.run(f.commands);
        f.clock.run_for(5000);

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << c.what;
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError)) << c.what;
        const QStringList& wire = f.machine.transcript;
        const qsizetype lost = wire.indexOf(QStringLiteral("vanished ttyUSB0"));
        ASSERT_GE(lost, 0) << c.what;
        // After the loss, no closing "01" is sent, since there is no port left to write it to.
        EXPECT_FALSE(wire.mid(lost).contains(QStringLiteral("host 01"))) << c.what;
        EXPECT_FALSE(f.link.watchdog_armed()) << c.what;
        EXPECT_FALSE(f.link.collecting()) << c.what;
        EXPECT_FALSE(f.ctx.busy) << c.what;
        // The lost port is released rather than kept, so a later command opens it afresh.
        EXPECT_TRUE(f.link.port_released()) << "the next command reopens it: " << c.what;
    }
}

// A pulled adapter costs no resets: the box comes within 2 s of the loss,
// after the error alert, and the command is over once the box is closed, so
// the next one, with the adapter back, reaches the board.
TEST(CommandFrame, APulledAdapterIsReportedAtOnceAndTheNextCommandRuns)
{
    const struct {
        const char* what;
        std::function<void(ChipFixture&)> slow;
        std::function<void(ChipCommands&)> run;
        // The hex prefix that opens the command's stream; the unplug is tied to it.
        QLatin1String stream;
    } cases[] = {
        {"Read", [](ChipFixture& f) { f.board->read_pacing = {64, 20, -1}; }, [](ChipCommands& c) { c.read(); },
         QLatin1String("0B")},
        {"Write program memory", [](ChipFixture& f) { f.board->writes.block_ms = 50; },
         [](ChipCommands& c) { c.write_rom(); }, QLatin1String("07")},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.ctx.controls.mute.checked = false;
        // Speaker tones make the error alert take time, which the 2 s bound must allow for.
        f.ctx.controls.speaker_tones.checked = true; // the error alert's tones take their time
        c.slow(f);
        int64_t lost_at = -1;
        int64_t box_at = -1;
        f.machine.on_host = [&](const QString& hex) {
            // The unplug comes 100 ms after the stream's first write, while the board is still
            // working through it.
            if (hex.startsWith(c.stream))
                f.clock.schedule_us((f.clock.now_ms() + 100) * 1000, [&] {
                    lost_at = f.clock.now_ms();
                    f.machine.unplug(QStringLiteral("ttyUSB0"));
                });
        };
        f.ui.on_message = [&](const RecordingUi::Message&) { box_at = f.clock.now_ms(); };
        c.run(f.commands);

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << c.what;
        ASSERT_GE(lost_at, 0) << c.what;
        EXPECT_LT(box_at - lost_at, 2000) << c.what;
        // The command ends under 100 ms after the box, so nothing is left waiting once the box is
        // closed.
        EXPECT_LT(f.clock.now_ms() - box_at, 100) << c.what << ": over once the box is closed";
        EXPECT_FALSE(f.ctx.busy) << c.what;

        // The adapter back in, the command again at once: it reopens the port
        // and runs its stream.
        f.machine.on_host = nullptr;
        f.machine.plug(QStringLiteral("ttyUSB0"));
        f.ui.messages.clear();
        f.machine.clear_transcript();
        c.run(f.commands);
        // The rerun sends its stream exactly once and closes with "01", so the reopened port
        // works.
        EXPECT_EQ(f.sent().filter(QRegularExpression(QStringLiteral("^") + c.stream)).size(), 1) << c.what;
        EXPECT_FALSE(f.ui.message_texts().join(' ').contains(zh(LinkText::ReceiveError))) << c.what;
        EXPECT_EQ(f.sent().last(), QStringLiteral("01")) << c.what;
        EXPECT_FALSE(f.ctx.busy) << c.what;
    }
}

// The adapter is pulled just before the calibration read (keep policy), once
// the step before it has its reply: the read does not reopen the port the
// command lost, so the user gets the receive error alone, neither the link
// test's "not connected" nor the watchdog's box. The next command reopens it.
TEST(CommandFrame, APortLostJustBeforeTheCalibrationReadIsNotReopenedByIt)
{
    const struct {
        const char* what;
        std::function<void(ChipCommands&)> run;
    } cases[] = {
        {"Erase", [](ChipCommands& c) { c.erase(); }},
        {"Write program memory", [](ChipCommands& c) { c.write_rom(); }},
    };
    for (const auto& c : cases) {
        // Declared before the fixture so that it is destroyed after the fixture whose callbacks
        // refer to it.
        bool pull_on_reply = false; // outlives the fixture that refers to it
        ChipFixture f;
        // Chooses a chip for which the calibration switch is set, which the next line asserts, so
        // that the command performs a calibration read.
        f.choose(SimCore::Bit14, 1024, 128, true);
        ASSERT_TRUE(f.ctx.controls.n_calchip.checked);
        // The chip message's access ends with "05": the adapter goes as its
        // "76" reaches the host, which then has the whole reply in hand.
        f.machine.on_host = [&](const QString& hex) { pull_on_reply = hex == QLatin1String("05"); };
        // Wraps the fixture's own receive handler: the piece is delivered first, so the host
        // already holds the whole reply when the unplug is scheduled.
        f.machine.on_receive = [&f, &pull_on_reply, deliver = f.machine.on_receive](const QByteArray& piece) {
            deliver(piece);
            if (!pull_on_reply || piece != QByteArray("\x76", 1))
                return;
            pull_on_reply = false;
            f.machine.on_host = nullptr;
            // Scheduling at the current time defers the unplug until after this callback returns,
            // ahead of the next host write.
            f.clock.schedule_us(f.clock.now_us(), [&f] { f.machine.unplug(QStringLiteral("ttyUSB0")); });
        };

        c.run(f.commands);
        f.clock.run_for(5000);

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << c.what;
        const QStringList& wire = f.machine.transcript;
        const qsizetype lost = wire.indexOf(QStringLiteral("vanished ttyUSB0"));
        ASSERT_GE(lost, 0) << c.what;
        // The last host write before the loss is the "05" whose reply triggered it.
        EXPECT_EQ(wire.mid(0, lost).filter(QStringLiteral("host ")).last(), QStringLiteral("host 05")) << c.what;
        // Nothing follows the loss on the wire, so the calibration read did not reopen the port.
        EXPECT_EQ(wire.mid(lost).join(' '), QStringLiteral("vanished ttyUSB0")) << c.what << ": no reopening";
        EXPECT_FALSE(f.link.watchdog_armed()) << c.what;
        EXPECT_FALSE(f.ctx.busy) << c.what;
        EXPECT_TRUE(f.link.port_released()) << c.what;

        // The adapter back in: the next command reopens the port and reads
        // the calibration word.
        f.machine.plug(QStringLiteral("ttyUSB0"));
        f.ui.messages.clear();
        f.machine.clear_transcript();
        c.run(f.commands);
        // The next command's first wire event is reopening the port.
        EXPECT_EQ(f.machine.transcript.first(), QStringLiteral("open ttyUSB0")) << c.what;
        EXPECT_FALSE(f.ui.message_texts().join(' ').contains(zh(LinkText::ReceiveError)))
            << c.what << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_TRUE(f.link.connected()) << c.what;
        EXPECT_EQ(f.sent().last(), QStringLiteral("01")) << c.what;
    }
}

// The adapter is pulled as the command's last reply reaches the host, and
// its closing "01" is the write that finds it gone: the user gets the
// command's own box alone, and no watchdog box 2 s later for a board that
// cannot answer through a lost port.
TEST(CommandFrame, ALossFoundByTheClosingWriteAddsNoBox)
{
    // A dry run of Erase counts its "05"s, so that the live run can pull the adapter on the reply
    // to the last one.
    qsizetype closes = 0; // the command's "05"s, the last one before its "01"
    {
        ChipFixture dry;
        dry.commands.erase();
        closes = dry.sent().count(QStringLiteral("05"));
        ASSERT_EQ(dry.sent().last(), QStringLiteral("01"));
    }
    qsizetype seen = 0;
    bool pull_on_reply = false; // outlive the fixture that refers to them
    ChipFixture f;
    f.machine.on_host = [&](const QString& hex) {
        // Armed only by the last "05"; any other host write disarms it again.
        pull_on_reply = hex == QLatin1String("05") && ++seen == closes;
    };
    f.machine.on_receive = [&f, &pull_on_reply, deliver = f.machine.on_receive](const QByteArray& piece) {
        deliver(piece);
        // The unplug runs right after the "76" reply is delivered, so the closing "01" is the
        // first write to meet the missing port.
        if (pull_on_reply && piece == QByteArray("\x76", 1))
            f.machine.unplug(QStringLiteral("ttyUSB0"));
    };
    f.commands.erase();
    // The boxes as the command ends, compared after five more seconds to catch any later box from
    // the watchdog.
    const QStringList boxes = f.ui.message_texts();
    f.clock.run_for(5000);

    ASSERT_EQ(f.ui.messages.size(), 1u) << f.ui.message_texts().join(" | ").toStdString();
    EXPECT_EQ(f.ui.message_texts(), boxes) << "a box after the command";
    EXPECT_FALSE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError)));
    EXPECT_NE(f.ui.messages[0].text, zh(LinkText::NoBoard));
    const QStringList& wire = f.machine.transcript;
    // The wire ends with the reply and the loss: the "01" never reached the port.
    EXPECT_EQ(wire.mid(wire.size() - 2).join(' '), QStringLiteral("board 76 vanished ttyUSB0"));
    EXPECT_FALSE(f.link.watchdog_armed());
    EXPECT_TRUE(f.link.port_released());
    EXPECT_FALSE(f.ctx.busy);
}

TEST(CommandFrame, HoldsTheImageOnlyWhileTheOperationRuns)
{
    FrameFixture f;
    bool held_in_op = false;
    f.frame.run(ChipCommand::Read, [&] {
        // Read inside the operation, so it shows the frame holding image access while the
        // operation runs.
        held_in_op = f.ctx.image_access;
        return OpResult::success();
    });
    EXPECT_TRUE(held_in_op);
    EXPECT_FALSE(f.ctx.image_access);

    {
        // A hold around the whole chip (Program) outlives the operation's.
        ImageAccess outer(f.ctx);
        f.settle();
        f.frame.run(ChipCommand::Read, [] { return OpResult::failure(); });
        EXPECT_TRUE(f.ctx.image_access);
    }
    EXPECT_FALSE(f.ctx.image_access);
}

// The whole program, started on a board that answers on the remembered port.
struct ProgramFixture : AppFixture {
    ProgramFixture()
    {
        // Remembers ttyUSB0 as the port, so start-up connects to the simulated board within the
        // 200 ms run below.
        write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n");
        core.start_up();
        clock.run_for(200);
        EXPECT_TRUE(core.link.connected());
        ctx().controls.reload_changed_file.checked = true;
        // A single data record with bytes 34 12 at address 0 loads as ROM cell 0 reading "1234",
        // as the next lines check.
        write("w.hex", data_record(0, {0x34, 0x12}) + kEndRecord);
        // Queued answer for the file dialog that open_file shows.
        ui.open_answers.push_back(path("w.hex"));
        core.files.open_file();
        EXPECT_EQ(core.image.rom_cell(0), QStringLiteral("1234"));
    }
    // Replaces the word with bytes 45 23, which loads as "2345".
    void change_file() { write("w.hex", data_record(0, {0x45, 0x23}) + kEndRecord); }
};

TEST(CommandFrame, AFileChangedDuringACommandIsReloadedWhenItEnds)
{
    ProgramFixture f;
    QString during;
    f.core.chip_commands.frame.run(ChipCommand::Read, [&] {
        f.change_file();
        // Three seconds of clock inside the operation let the file watch see the change, yet the
        // image must not change while the command holds it.
        f.clock.run_for(3000);
        during = f.core.image.rom_cell(0);
        return OpResult::success();
    });
    EXPECT_EQ(during, QStringLiteral("1234"));
    // Once the command ends, the pending reload is applied.
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("2345"));
}

TEST(CommandFrame, AFileChangedDuringReadIsDroppedAndTheImageIsTheChips)
{
    const struct {
        const char* what;
        // The true case changes the file in the board's reply to the "05" that follows the read
        // stream "0B", just before the command closes.
        bool at_the_last_close; // else a watch tick sees the change while the chip is read
    } cases[] = {
        {"while the chip is read", false},
        {"as the read ends, before the watch ticks", true},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        // Another size than the loaded file, so that the change is seen at once.
        const auto change = [&f] { f.write("w.hex", data_record(0, {0x45, 0x23, 0x67, 0x01}) + kEndRecord); };
        if (c.at_the_last_close) {
            // Replaces the close handler: it changes the file only when the command before this
            // "05" was "0B", then ends the access and replies 76.
            f.board->commands[0x05] = [change](SimBoard& b, const QByteArray&) {
                if (b.commands_seen.size() >= 2 && b.commands_seen[b.commands_seen.size() - 2] == QLatin1String("0B"))
                    change();
                b.access_open = false;
                b.reply(0x05, QByteArray(1, char(0x76)));
            };
        } else {
            // Slows the read so that the change scheduled 300 ms in falls inside it.
            f.board->read_pacing = {64, 100, -1};
            f.clock.schedule_us((f.clock.now_ms() + 300) * 1000, change);
        }

        f.core.chip_commands.read();

        ASSERT_TRUE(f.ui.messages.empty()) << c.what;
        // Formats the chip's first word as four uppercase hex digits, the form in which image
        // cells are compared.
        const QString chip_word = QStringLiteral("%1").arg(f.board->socket->rom[0], 4, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(f.core.image.rom_cell(0), chip_word) << c.what;
        // Read drops the pending reload, since the image now holds the chip's contents.
        EXPECT_FALSE(f.core.files.reload_pending) << c.what;
        f.clock.run_for(3000);
        EXPECT_EQ(f.core.image.rom_cell(0), chip_word) << "the file as it was then counts as seen: " << c.what;
        EXPECT_EQ(f.core.image.rom_cell(1), QStringLiteral("%1").arg(f.board->socket->rom[1], 4, 16, QLatin1Char('0')).toUpper())
            << c.what;

        // The watch goes on: a later change is reloaded as ever.
        f.write("w.hex", data_record(0, {0x11, 0x00, 0x22, 0x00, 0x33, 0x00}) + kEndRecord);
        f.clock.run_for(1500);
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0011")) << c.what;
    }
}

TEST(CommandFrame, AFileChangedDuringACommandThatReadsNoImageIsStillReloaded)
{
    ProgramFixture f;
    // A Read first, then 200 ms for the board to come back, before the Verify during which the
    // file changes.
    f.core.chip_commands.read();
    f.clock.run_for(200);
    // Verify reads the chip but leaves the image alone.
    f.board->read_pacing = {64, 100, -1};
    // The file changes 300 ms into the slowed Verify; because Verify leaves the image alone, the
    // reload is kept and applied when the command ends.
    f.clock.schedule_us((f.clock.now_ms() + 300) * 1000, [&f] { f.write("w.hex", data_record(0, {0x45, 0x23, 0x67, 0x01}) + kEndRecord); });
    f.core.chip_commands.verify();
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("2345"));
}

TEST(ImageAccessFlag, HoldsTheReloadOutsideACommandToo)
{
    ProgramFixture f;
    {
        // A hold taken outside any command also defers the reload and leaves it pending; it is
        // applied when the hold goes out of scope.
        ImageAccess hold(f.ctx());
        f.change_file();
        f.clock.run_for(3000);
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("1234"));
        EXPECT_TRUE(f.core.files.reload_pending);
    }
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("2345"));
}

} // namespace
