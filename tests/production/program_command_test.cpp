/*
 * Tests the Program command against a simulated board, from the click until the board is idle
 * again. ProgramFixture picks a small 14-bit test chip and seats a matching simulated chip. It
 * writes an image holding 0005 at location 0 and 0123 at location 9 to a HEX file, reads it back
 * and connects. Tests then call program() and check the messages, status, pass and fail labels,
 * the host's transcript, the chip's contents, and the image and file after the serial step.
 * fault() and the on_message and on_host hooks let a test act mid-command.
 */
#include "production/program_command.h"

#include "image/hex_export.h"
#include "image/hex_fixture.h"
#include "link/link_texts.h"
#include "production/production_texts.h"
#include "support/app_fixture.h"
#include "support/file_bytes.h"
#include "support/test_chip.h"
#include "support/wire_log.h"

#include <QRegularExpression>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// The program with a connected board, a small 14-bit chip in its socket and
// the image of a HEX file loaded; the serial number in location 0.
struct ProgramFixture : AppFixture {
    explicit ProgramFixture(const Edition& ed = chinese_edition()) : AppFixture(ed)
    {
        Tchip_param& rec = core.chip_selection.rec;
        rec.chip_id = QStringLiteral("FFFF");
        // The image's chip and the simulated socket chip are set up with the same 14-bit core and
        // the same sizes, 64 and 16.
        choose_test_chip(rec, core.image, 2, 64, 16);
        SimChip c = SimChip::of(SimCore::Bit14, 64, 16);
        c.calibration.reset();
        c.take_sizes(0, 0);
        c.take_sizes(64, 16);
        board->socket = c;
        core.image.set_rom_cell(0, QStringLiteral("0005"));
        core.image.set_rom_cell(9, QStringLiteral("0123"));
        // The image is written to disk and read back as the current file before the watch
        // restarts, so the file, the image and the watch agree. Later tests compare the saved file
        // against the image.
        EXPECT_TRUE(export_hex_file(core.image, path("image.hex")));
        core.files.hex_file_name = path("image.hex");
        EXPECT_TRUE(core.files.read_current_file().ok());
        core.files.restart_file_watch();

        connect_board();
        // Connecting leaves statuses behind; clearing them lets a test look only at the statuses
        // of its own command.
        ui.status_history.clear();
    }
    // Turns on serial advance in program memory and saving to the file, with range and step left
    // at their defaults. With these settings, location 0 moves from 0005 to 0006 after a passed
    // chip.
    void number_and_resave()
    {
        core.image.serial.inc_enabled = true;
        core.image.serial.inc_rom = true;
        core.image.serial.inc_save = true;
    }
    // Returns the host's transcript, one hex string per message. Tests pick out messages by their
    // leading characters.
    QStringList sent() const { return host_sent(machine); }
    // Back to the idle handshake before the next chip.
    void settle()
    {
        // Runs the virtual clock until the machine is idle again. It then drops the messages and
        // statuses, so the next program() is judged by its own output alone.
        settle_to_idle(clock, machine);
        ui.messages.clear();
        ui.status_history.clear();
    }
    ProductionState& counts() { return core.production; }
    QString t(ProductionText id) const { return core.ctx.ed.t(id); }
    QString t(LinkText id) const { return core.ctx.ed.t(id); }
};

TEST(ProgramCommand, APassedChipIsCountedWithItsBoxAndTheSerialNumberAdvances)
{
    ProgramFixture f;
    // Unmuted, so the pass sound is played and logged.
    f.ctx().controls.mute.checked = false;
    f.number_and_resave();
    bool image_held_at_box = false;
    // Records whether the image is still held at the moment the success box is shown.
    f.ui.on_message = [&](const RecordingUi::Message&) { image_held_at_box = f.ctx().image_access; };

    f.core.program.program();

    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧你，编程成功！"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("恭禧"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
    EXPECT_TRUE(image_held_at_box) << "nothing else changes the image until the serial step has run";
    EXPECT_FALSE(f.ctx().image_access);
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0001"));
    EXPECT_EQ(f.counts().lab_error, QStringLiteral("失败:0000"));
    EXPECT_EQ(f.board->socket->rom[0], 0x0005) << "the chip got the number before the advance";
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0006"));
    // The file is read into a fresh copy of the image to show that the advanced number was saved,
    // not only set in memory.
    BufferImage back(f.core.image);
    back.clrbuffer();
    ASSERT_TRUE(read_image_file(back, f.path("image.hex")).ok());
    EXPECT_EQ(back.buffer_rom(), f.core.image.buffer_rom()) << "the saved file read back equals the image";
    EXPECT_EQ(f.sound.log.size(), 1) << "the pass sound";
    EXPECT_TRUE(f.ui.status_history.contains(QStringLiteral("编程成功")));
    EXPECT_EQ(f.ui.status, QStringLiteral("编程成功,等待命令"));
    EXPECT_EQ(f.ui.progress, 0);
    EXPECT_EQ(f.ui.progress_max, 32);
    // The command ends by sending 01, arming the link watchdog and clearing busy.
    EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
    EXPECT_TRUE(f.core.link.watchdog_armed());
    EXPECT_FALSE(f.ctx().busy);
    // Letting 100 ms pass after the command gives the board time to report any rule the traffic
    // broke.
    f.clock.run_for(100);
    EXPECT_TRUE(f.board->violations().isEmpty()) << f.board->violations().join(QStringLiteral("; ")).toStdString();
}

TEST(ProgramCommand, AFailedChipIsCountedAndTheBoardReset)
{
    // Runs in both editions, because the labels are built from each edition's prefixes and the
    // final status text differs.
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ProgramFixture f(*ed);
        f.number_and_resave();
        // Step 07 gets no reply once, which fails the chip partway through the command.
        f.board->fault(0x07, Kind::NoReply, 1);
        const int resets = f.board->resets;
        f.core.program.program();
        EXPECT_EQ(f.counts().lab_error, f.t(ProductionText::FailPrefix) + QStringLiteral("0001"));
        EXPECT_EQ(f.counts().lab_pass, f.t(ProductionText::PassPrefix) + QStringLiteral("0000"));
        ASSERT_EQ(f.ui.messages.size(), 1u) << "only the failed step's message";
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(f.t(LinkText::ReceiveError)));
        EXPECT_EQ(f.board->resets - resets, 2) << "the failure action's reset, then the command's";
        EXPECT_EQ(f.ui.status, ed == &chinese_edition() ? QStringLiteral("编程失败,等待命令")
                                                         : QStringLiteral("Programming fail..."));
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0005")) << "no serial step";
        EXPECT_EQ(f.ui.progress_max, 32);
        EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
        EXPECT_FALSE(f.ctx().busy);
    }
}

// The chip is programmed by the options ticked when the command started:
// unticked during its blank check, they change nothing for it.
TEST(ProgramCommand, OptionsUntickedDuringTheBlankCheckChangeNothingForThatChip)
{
    ProgramFixture f;
    // Unticks every option as soon as the host sends a message starting with 0F, which falls
    // inside the blank check.
    f.machine.on_host = [&f](const QString& hex) {
        if (hex.startsWith(QLatin1String("0F"))) {
            Controls& c = f.ctx().controls;
            c.CheckBox_blank.checked = c.CheckBox_erase.checked = c.CheckBox_wr_ee.checked =
                c.CheckBox_wr_rom.checked = c.CheckBox_wr_id.checked = false;
        }
    };
    // A non-blank EEPROM byte gives the EEPROM write something that can be checked on the chip
    // afterwards.
    f.core.image.set_eeprom_cell(0, QStringLiteral("5A"));
    f.core.program.program();

    ASSERT_EQ(f.ui.messages.size(), 1u) << f.ui.message_texts().join(" | ").toStdString();
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧你，编程成功！"));
    EXPECT_EQ(f.board->socket->rom[0], 0x0005) << "program memory written";
    EXPECT_EQ(f.board->socket->rom[9], 0x0123);
    EXPECT_EQ(f.board->socket->eeprom[0], 0x5A) << "data EEPROM written";
    // Each of these steps is sent exactly once, so unticking the options mid-command neither
    // dropped nor repeated a step.
    for (const char* step : {"0E", "07", "08", "09"})
        EXPECT_EQ(f.sent().filter(QRegularExpression(QStringLiteral("^") + step)).size(), 1) << step;
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0001")) << "counted once";
    EXPECT_EQ(f.counts().lab_error, QStringLiteral("失败:0000"));
}

TEST(ProgramCommand, AFailedSetUpCountsNothing)
{
    ProgramFixture f;
    // A device ID other than the fixture's makes the command ask whether to go on. The queued No
    // ends it during set-up, before any chip is counted, and the board still gets 01.
    f.core.chip_selection.rec.chip_id = QStringLiteral("1234");
    f.ui.answers = {false}; // No to the device-ID question
    f.core.program.program();
    EXPECT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.counts().lab_error, QStringLiteral("失败:0000"));
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0000"));
    EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
    EXPECT_FALSE(f.ctx().busy);
}

TEST(ProgramCommand, DecliningTheNotBlankQuestionCountsAFailedChip)
{
    ProgramFixture f;
    // With erase unticked, a programmed word (0000 at location 3) makes the chip not blank, so the
    // command asks a question. The question is declined, and the chip counts as failed.
    f.ctx().controls.CheckBox_erase.checked = false;
    f.board->socket->rom[3] = 0x0000;
    f.core.program.program();
    EXPECT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.counts().lab_error, QStringLiteral("失败:0001"));
}

// A 16-bit chip with only the ID box ticked counts as passed only when its ID
// and configuration were written and read back.
TEST(ProgramCommand, SixteenBitChipWithOnlyTheIdBox_PassedOnlyWhenWritten)
{
    // Runs once with a board that answers and once with a board that misses step 09 one time.
    for (const bool board_takes_it : {true, false}) {
        ProgramFixture f;
        Tchip_param& rec = f.core.chip_selection.rec;
        // Blank and erased fuse values are all FFFF, and every fuse but the first is enabled. This
        // gives the 16-bit chip a configuration to write along with its ID.
        rec.fuse_blank.fill(0xFFFF);
        rec.fuse_erased = rec.fuse_blank;
        rec.fuse_enabled.fill(true);
        rec.fuse_enabled[0] = false;
        choose_test_chip(rec, f.core.image, 3, 64, 16);
        SimChip c = SimChip::of(SimCore::Bit16, 64, 16);
        c.take_sizes(0, 0);
        c.take_sizes(64, 16);
        f.board->socket = c;
        // Eight ID bytes running from 11 to 88; once written, the chip must read back 0x11 first
        // and 0x88 last.
        f.core.image.set_lab_id1(QStringLiteral("0x1122334455667788"));
        Controls& o = f.ctx().controls;
        o.CheckBox_blank.checked = o.CheckBox_erase.checked = o.CheckBox_wr_ee.checked = o.CheckBox_wr_rom.checked = false;
        o.CheckBox_wr_id.checked = true;
        if (!board_takes_it)
            f.board->fault(0x09, Kind::NoReply, 1);
        f.core.program.program();

        EXPECT_EQ(f.counts().lab_pass, board_takes_it ? QStringLiteral("成功:0001") : QStringLiteral("成功:0000"));
        EXPECT_EQ(f.counts().lab_error, board_takes_it ? QStringLiteral("失败:0000") : QStringLiteral("失败:0001"));
        // The 09 message is sent either way; 110000 follows only when 09 was answered.
        EXPECT_TRUE(f.sent().contains(QStringLiteral("093030")));
        EXPECT_EQ(f.sent().contains(QStringLiteral("110000")), board_takes_it) << "the first pass went unanswered";
        if (board_takes_it) {
            EXPECT_EQ(f.board->socket->id[0], 0x11);
            EXPECT_EQ(f.board->socket->id[7], 0x88);
        }
    }
}

TEST(ProgramCommand, TheTargetBoxComesAlsoWithN33_TheSuccessBoxOnlyWithout)
{
    // Runs with and without the option that suppresses the success box.
    for (const bool no_box : {false, true}) {
        ProgramFixture f;
        f.ctx().controls.no_success_box.checked = no_box;
        // A pass count of 0099 against a target of 0100 means the next pass reaches the target.
        // The target box then appears whatever the option says.
        f.counts().Lab_aim = QStringLiteral("目标:0100");
        f.counts().lab_pass = QStringLiteral("成功:0099");
        f.core.program.program();
        ASSERT_EQ(f.ui.messages.size(), 1u) << no_box;
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧你,你已编程完成芯片数量0100颗！"));
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("恭禧"));
        EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0100"));
        // The next pass, 0101, is past the target. Only the ordinary success box may appear, and
        // only when the option is off.
        f.settle();
        f.core.program.program();
        EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0101"));
        if (no_box) {
            EXPECT_TRUE(f.ui.messages.empty());
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧你，编程成功！"));
        }
    }
    // In English the target box has a different text and caption; a target of 0001 is met by the
    // first pass from 0000.
    ProgramFixture en(english_edition());
    en.counts().Lab_aim = QStringLiteral("Target:0001");
    en.core.program.program();
    ASSERT_EQ(en.ui.messages.size(), 1u);
    EXPECT_EQ(en.ui.messages[0].text, QStringLiteral("Programming complete0001pcs."));
    EXPECT_EQ(en.ui.messages[0].caption, QStringLiteral("Information"));
}

TEST(ProgramCommand, ThePassCountRunsPast9999To10000ThenTo0001)
{
    ProgramFixture f;
    f.ctx().controls.no_success_box.checked = true;
    // From 9999 a pass writes 10000, five digits. The pass after that writes 0001, so the label
    // restarts instead of reaching 10001.
    f.counts().lab_pass = QStringLiteral("成功:9999");
    f.core.program.program();
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:10000"));
    f.settle();
    f.core.program.program();
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0001"));
}

TEST(ProgramCommand, NoOptionTickedIsRefusedWithNothingSent)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ProgramFixture f(*ed);
        Controls& c = f.ctx().controls;
        // Unticking all five program options must stop the command before anything is sent or the
        // watchdog is armed.
        for (Switch* s : {&c.CheckBox_blank, &c.CheckBox_erase, &c.CheckBox_wr_ee, &c.CheckBox_wr_rom, &c.CheckBox_wr_id})
            s->checked = false;
        f.core.program.program();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition() ? QStringLiteral("您还没有选择要编程的选项")
                                                                   : QStringLiteral("No Program Options"));
        EXPECT_EQ(f.ui.messages[0].caption,
                  ed == &chinese_edition() ? QStringLiteral("出错") : QStringLiteral("Information"));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
        EXPECT_TRUE(f.sent().isEmpty());
        EXPECT_FALSE(f.core.link.watchdog_armed());
        EXPECT_FALSE(f.ctx().busy);

        // One ticked box is enough.
        c.CheckBox_wr_id.checked = true;
        f.ui.messages.clear();
        f.core.program.program();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, f.t(ProductionText::ProgramPassedText));
        EXPECT_EQ(f.counts().lab_pass, f.t(ProductionText::PassPrefix) + QStringLiteral("0001"));
    }
}

TEST(ProgramCommand, WithTheLinkDownOnlyTheNotConnectedMessage)
{
    ProgramFixture f;
    // A silent board lets the watchdog expiry mark the link down. Silence is then lifted and the
    // transcript and messages cleared, so only what program() does is seen.
    f.board->faults.silent = true;
    f.core.link.watchdog_expired();
    f.board->faults.silent = false;
    f.machine.clear_transcript();
    f.ui.messages.clear();
    f.core.program.program();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("硬件没有连接,请重新复位硬件"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("通信出错"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(f.sent().isEmpty());
    EXPECT_EQ(f.counts().lab_error, QStringLiteral("失败:0000"));
    EXPECT_FALSE(f.ctx().busy);
}

TEST(ProgramCommand, ASecondClickWhileItRunsDoesNothing)
{
    ProgramFixture f;
    // A second program() call from inside the success box finds the command still running and
    // returns. The test expects one message and one count.
    f.ui.on_message = [&](const RecordingUi::Message&) { f.core.program.program(); };
    f.core.program.program();
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0001"));
}

// Another program rewrites the file while the chip is programmed: location 0
// holds 0010 and location 1 0777.
void change_outside(ProgramFixture& f)
{
    // Each word is stored low byte first: 10 00 reads as 0010, and 77 07 reads as 0777.
    write_bytes(f.path("image.hex"),
                data_record(0, {0x10, 0x00, 0x77, 0x07}) + data_record(0x20, {0, 0}) + kEndRecord);
}

TEST(ProgramCommand, AFileChangedDuringTheCommand_ReadAndNumberedWithAutomaticUpdate)
{
    ProgramFixture f;
    f.number_and_resave();
    // With automatic update on, the changed file is read before the serial step. 0010 then
    // advances to 0011, 0777 is kept, and the result is saved.
    f.ctx().controls.reload_changed_file.checked = true;
    // The file is changed while a message box is up, which is still inside the command.
    f.ui.on_message = [&](const RecordingUi::Message&) { change_outside(f); };
    f.core.program.program();
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0011"));
    EXPECT_EQ(f.core.image.rom_cell(1), QStringLiteral("0777"));
    BufferImage back(f.core.image);
    back.clrbuffer();
    ASSERT_TRUE(read_image_file(back, f.path("image.hex")).ok());
    EXPECT_EQ(back.buffer_rom(), f.core.image.buffer_rom());
    // Running the clock for 3000 ms lets the file watch run; the file now holds what was saved, so
    // the watch reloads nothing.
    f.clock.run_for(3000);
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0011")) << "the watch does not reload what was saved";
}

TEST(ProgramCommand, AFileChangedDuringTheCommand_LeftAloneWithoutAutomaticUpdate)
{
    ProgramFixture f;
    f.number_and_resave();
    // The file is changed only at the success box, so the serial step meets a file it did not
    // write.
    f.ui.on_message = [&](const RecordingUi::Message& m) {
        if (m.caption == QStringLiteral("恭禧"))
            change_outside(f);
    };
    f.core.program.program();
    const QByteArray outside = read_bytes(f.path("image.hex"));
    // The image keeps its own number, advanced from 0005 to 0006, and location 1 keeps its blank
    // 3FFF. The outside file is neither read nor overwritten.
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0006"));
    EXPECT_EQ(f.core.image.rom_cell(1), QStringLiteral("3FFF"));
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[1].text, QStringLiteral("文件%1已在程序外被修改，序号没有保存到文件").arg(f.path("image.hex")));
    EXPECT_EQ(read_bytes(f.path("image.hex")), outside);
    EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
}

TEST(ProgramCommand, ANonHexFileAndNoFile_TheNumberAdvancesInTheImageAndTheCommandEndsAsUsual)
{
    {
        ProgramFixture f;
        f.number_and_resave();
        // Makes a 64-byte non-HEX file the current file. The number still advances in the image,
        // the file keeps its bytes, and a second message explains why.
        write_bytes(f.path("image.bin"), QByteArray(64, '\x01'));
        f.core.files.hex_file_name = f.path("image.bin");
        f.core.program.program();
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0006"));
        EXPECT_EQ(read_bytes(f.path("image.bin")), QByteArray(64, '\x01'));
        ASSERT_EQ(f.ui.messages.size(), 2u);
        EXPECT_EQ(f.ui.messages[1].text, QStringLiteral("当前文件不是HEX文件，序号没有保存到文件"));
        EXPECT_EQ(f.ui.status, QStringLiteral("编程成功,等待命令"));
    }
    {
        ProgramFixture f;
        f.number_and_resave();
        // With no file name the save fails with one error report. The pass is still counted, and
        // the command ends with 01 and busy cleared.
        f.core.files.hex_file_name.clear();
        f.core.program.program();
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0006"));
        EXPECT_EQ(f.ui.error_reports.size(), 1);
        EXPECT_EQ(f.counts().lab_pass, QStringLiteral("成功:0001"));
        EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
        EXPECT_FALSE(f.ctx().busy);
    }
}

} // namespace
