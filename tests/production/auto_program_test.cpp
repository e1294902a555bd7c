#include "production/auto_program.h"

#include "image/hex_fixture.h"
#include "link/link_texts.h"
#include "production/production_texts.h"
#include "support/app_fixture.h"
#include "support/file_bytes.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The program started against a model-3 board with an empty socket, the
// automatic mode switched on. The chip's programming is the test's own step:
// it takes its time on the board's clock and passes unless told otherwise.
struct AutoFixture : AppFixture {
    // With `real_step`, the chips are programmed by the programming sequence.
    explicit AutoFixture(const Edition& ed = chinese_edition(), bool real_step = false,
                         const QByteArray& settings = "[COMSET]\nCOM=ttyUSB0\n")
        : AppFixture(ed)
    {
        write("torva-prog.ini", settings);
        core.start_up();
        clock.run_for(200);
        EXPECT_TRUE(core.link.connected());
        board->socket.reset();
        core.autoprog.toggle_automatic_mode();
        forget();
        if (real_step)
            return;
        core.autoprog.program_chip = [this](const ProgramOptions&) {
            ++programmed;
            images.push_back(core.image.rom_cell(0));
            clock.sleep_ms(300);
            if (during_chip)
                during_chip(programmed);
            return !failing_chips.contains(programmed);
        };
    }

    void forget()
    {
        ui.messages.clear();
        ui.log.clear();
        ui.status_history.clear();
        machine.clear_transcript();
        sound.log.clear();
    }

    // The operator puts chips in and takes them out at these times (ms from now).
    void chips(std::initializer_list<std::pair<int, int>> in_out)
    {
        const int64_t now = clock.now_ms();
        for (auto [in, out] : in_out) {
            board->insert_chip_at(now + in, SimChip{});
            board->remove_chip_at(now + out);
        }
    }
    // Something the operator does at a time (ms from now), handled in the run's waits.
    void at(int ms, std::function<void()> fn) { clock.schedule_us((clock.now_ms() + ms) * 1000, std::move(fn)); }
    void stop_at(int ms)
    {
        at(ms, [this] { core.autoprog.start_stop_automatic_run(); });
    }

    // The commands the host sent, by their first byte.
    QStringList commands() const
    {
        QStringList out;
        for (const QString& line : machine.transcript)
            if (line.startsWith(QLatin1String("host ")))
                out << line.mid(5, 2);
        return out;
    }
    // The board's resets (a DTR pulse each).
    int resets() const { return int(machine.transcript.count(QStringLiteral("dtr 0"))); }

    QString t(ProductionText id) const { return core.ctx.ed.t(id); }
    QString t(LinkText id) const { return core.ctx.ed.t(id); }

    // Every run ends the same way, whatever ended it.
    void expect_ended()
    {
        EXPECT_FALSE(core.autoprog.running());
        EXPECT_EQ(button10_caption(core.ctx.ed, core.production), t(ProductionText::AutoProgButton));
        EXPECT_FALSE(core.ctx.busy);
        EXPECT_FALSE(core.ctx.command_running) << "the chip, family and port boxes are enabled again";
        EXPECT_FALSE(core.ctx.image_access);
        EXPECT_FALSE(core.link.collecting());
        EXPECT_EQ(commands().last(), QStringLiteral("01"));
        EXPECT_TRUE(core.link.watchdog_armed());
        EXPECT_EQ(ui.status, t(LinkText::Ready));
        EXPECT_EQ(ui.progress, 0);
        EXPECT_EQ(ui.progress_max, 32);
        clock.run_for(5); // the "01" reaches the board
        EXPECT_TRUE(board->violations().isEmpty()) << board->violations().join('\n').toStdString();
    }

    // The operator pulls the USB adapter at a time (ms from now).
    void pull_at(int ms)
    {
        at(ms, [this] {
            lost_at = clock.now_ms();
            machine.unplug(QStringLiteral("ttyUSB0"));
        });
    }
    // The error alert plays its tones, and takes their time, before a box.
    void alerts_on()
    {
        ctx().controls.mute.checked = false;
        ctx().controls.speaker_tones.checked = true;
    }

    int64_t lost_at = -1;
    int programmed = 0;
    QStringList images;            // program location 0 as each chip was programmed
    QSet<int> failing_chips;       // by their number in the run, from 1
    std::function<void(int)> during_chip;
};

// What the host sent from the transcript line `from` on.
QStringList host_sent_after(const QStringList& transcript, qsizetype from)
{
    return transcript.mid(from).filter(QRegularExpression(QStringLiteral("^host ")));
}

// One chip's exchange: insertion, ID block, its access ended, removal.
const QStringList kChip = {"12", "50", "04", "0D", "05", "05", "13", "50"};

QStringList repeated(const QStringList& part, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << part;
    return out;
}

} // namespace

TEST(AutoProgram, ThreeChipsInARowAreProgrammedCountedAndNumbered)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        AutoFixture f(*ed);
        f.core.image.serial.inc_enabled = true;
        f.core.image.serial.inc_rom = true;
        f.chips({{1000, 3000}, {5000, 7000}, {9000, 11000}});
        f.stop_at(13000);
        f.core.autoprog.start_stop_automatic_run();

        EXPECT_EQ(f.programmed, 3);
        EXPECT_EQ(f.core.production.lab_pass, f.t(ProductionText::PassPrefix) + "0003");
        EXPECT_EQ(f.core.production.lab_error, f.t(ProductionText::FailPrefix) + "0000");
        EXPECT_EQ(f.images, QStringList({"3FFF", "0000", "0001"})) << "the serial number advanced after each chip";
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0002"));
        EXPECT_TRUE(f.ui.messages.empty()) << "no success box";

        // The parameter block once at the start; after the stop, the reset
        // that ends the board's watch and the block again.
        const QStringList want = QStringList{"03"} + repeated(kChip, 3) + QStringList{"12", "50", "03", "01"};
        EXPECT_EQ(f.commands(), want);
        EXPECT_EQ(f.resets(), 1);
        EXPECT_EQ(f.ui.status_history.count(f.t(ProductionText::AutoWaitRemove)), 3);
        f.expect_ended();
    }
}

TEST(AutoProgram, ChipsProgrammedByTheSequenceEachGetTheirSerialNumberAndABadOneFails)
{
    AutoFixture f(chinese_edition(), true, "[START]\nchip_type=16F84A\n[COMSET]\nCOM=ttyUSB0\n");
    ASSERT_EQ(f.core.chip_selection.rec.rom_size, 1024);
    BufferImage& image = f.core.image;
    image.set_rom_cell(0, QStringLiteral("0005"));
    image.set_rom_cell(1, QStringLiteral("2ABC"));
    image.set_eeprom_cell(0, QStringLiteral("5A"));
    image.serial.inc_enabled = true;
    image.serial.inc_rom = true;

    // Used chips: everything programmed to 0. The third has a bit of
    // location 1 that stays 0 whatever is written.
    SimChip used = SimChip::of(SimCore::Bit14, 1024, 64);
    used.calibration.reset();
    used.rom.assign(1024, 0x0000);
    used.eeprom.assign(64, 0x00);
    SimChip bad = used;
    bad.stuck_low[1] = 0x0800;
    QStringList taken_out;
    const int64_t now = f.clock.now_ms();
    for (int k = 0; k < 4; ++k) {
        const int in = 1000 + 7000 * k;
        f.board->insert_chip_at(now + in, k == 2 ? bad : used);
        f.at(in + 5999, [&] {
            ASSERT_TRUE(f.board->socket.has_value());
            const SimChip& c = *f.board->socket;
            taken_out << QStringLiteral("%1 %2 %3 %4")
                             .arg(c.rom[0], 4, 16, QLatin1Char('0'))
                             .arg(c.rom[1], 4, 16, QLatin1Char('0'))
                             .arg(c.rom[2], 4, 16, QLatin1Char('0'))
                             .arg(c.eeprom[0], 2, 16, QLatin1Char('0'));
        });
        f.board->remove_chip_at(now + in + 6000);
    }
    f.stop_at(29000);
    f.core.autoprog.start_stop_automatic_run();

    // The bad chip's read-back difference is reported; it keeps no number.
    EXPECT_EQ(f.ui.messages.size(), 1u) << f.ui.message_texts().join('\n').toStdString();
    EXPECT_EQ(taken_out,
              QStringList({"0005 2abc 3fff 5a", "0006 2abc 3fff 5a", "0007 22bc 3fff 5a", "0007 2abc 3fff 5a"}));
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0003"));
    EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0001"));
    f.expect_ended();
}

TEST(AutoProgram, EachEditionSaysWhatTheRunWaitsFor)
{
    struct Case {
        const Edition* ed;
        const char* starting;
        const char* insert;
        const char* remove;
        const char* button;
    } cases[] = {
        {&chinese_edition(), "正在传送芯片信息.....", "等待用户放入芯片", "等待用户移开芯片", "停止"},
        {&english_edition(), "Waiting for chip insertion...", "Waiting for chip insertion...",
         "Waiting for chip removal...", "Stop"},
    };
    for (const Case& c : cases) {
        AutoFixture f(*c.ed);
        QStringList captions;
        f.during_chip = [&](int) { captions << button10_caption(*c.ed, f.core.production); };
        f.chips({{500, 2000}});
        f.stop_at(3000);
        f.core.autoprog.start_stop_automatic_run();
        EXPECT_EQ(f.ui.status_history.mid(0, 2), QStringList({c.starting, c.insert}));
        EXPECT_TRUE(f.ui.status_history.contains(c.remove));
        EXPECT_EQ(captions, QStringList{c.button});
    }
}

TEST(AutoProgram, AFailedChipIsCountedTheBoardRecoveredAndTheRunGoesOn)
{
    AutoFixture f;
    f.ctx().controls.mute.checked = false; // sounds on
    f.failing_chips = {2};
    f.chips({{1000, 3000}, {5000, 16000}, {18000, 20000}});
    f.stop_at(22000);
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.programmed, 3);
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0002"));
    EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0001"));
    // The failed chip: recovery (a reset with its handshake, and the block),
    // then "05" and the removal prompt as for a passed one.
    const QStringList failed = {"12", "50", "04", "0D", "05", "50", "03", "05", "13", "50"};
    const QStringList end = {"12", "50", "03", "01"};
    EXPECT_EQ(f.commands(), QStringList{"03"} + kChip + failed + kChip + end);
    EXPECT_EQ(f.resets(), 2);
    EXPECT_EQ(f.ui.status_history.count(QStringLiteral("等待用户移开芯片")), 3);
    EXPECT_EQ(f.sound.log.size(), 3) << "the removal prompt's pass sound after each chip";
    f.expect_ended();
}

TEST(AutoProgram, AStopWhileAChipIsProgrammedFinishesCountsAndEndsTheChip)
{
    AutoFixture f;
    f.ctx().controls.mute.checked = false;
    f.during_chip = [&](int) { f.core.autoprog.start_stop_automatic_run(); };
    f.chips({{1000, 60000}});
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.programmed, 1);
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0001"));
    // "05", the removal prompt and its sound; the removal watch returns after
    // its acknowledge; the board is reset and given the block; the end.
    const QStringList want = {"03", "12", "50", "04", "0D", "05", "05", "13", "50", "03", "01"};
    EXPECT_EQ(f.commands(), want);
    EXPECT_EQ(f.resets(), 1);
    EXPECT_TRUE(f.ui.status_history.contains(QStringLiteral("等待用户移开芯片")));
    EXPECT_EQ(f.sound.log.size(), 1);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_LT(f.clock.now_ms(), 10000) << "the chip was never taken out";
    f.expect_ended();
}

TEST(AutoProgram, AStopWhileWaitingForAChipResetsGivesTheBlockAndEnds)
{
    AutoFixture f;
    f.stop_at(5000);
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.programmed, 0);
    EXPECT_EQ(f.commands(), QStringList({"03", "12", "50", "03", "01"})) << "a reset (its handshake), the block";
    EXPECT_EQ(f.resets(), 1);
    EXPECT_TRUE(f.ui.messages.empty()) << "the wait returns without a message";
    f.expect_ended();
}

TEST(AutoProgram, ABoardThatNeverReportsTheChipWaitsUntilTheStop)
{
    AutoFixture f;
    f.board->faults.socket_blind = true;
    f.board->socket = SimChip{};
    f.stop_at(600000);
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_GE(f.clock.now_ms(), 600000);
    EXPECT_EQ(f.programmed, 0);
    EXPECT_TRUE(f.ui.messages.empty());
    f.expect_ended();
}

TEST(AutoProgram, ClosingTheWindowWhileWaitingEndsTheRunWithoutResets)
{
    AutoFixture f;
    f.core.production.chip_in_time = 4;
    f.at(5000, [&] { f.core.FormCloseQuery(); });
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.commands(), QStringList({"03", "12", "01"})) << "no reset starts once the window closes";
    EXPECT_EQ(f.resets(), 0);
    EXPECT_FALSE(f.core.ctx.busy);
    EXPECT_EQ(f.commands().last(), QStringLiteral("01"));

    // The settings are written after the run has returned, with its values.
    f.core.FormDestroy();
    EXPECT_EQ(f.saved_settings(chinese_edition()).chip_in_time, 4);
}

TEST(AutoProgram, BoardFaultsAreReportedAndTheRunGoesOn)
{
    using Kind = SimBoard::Kind;
    struct Case {
        const char* name;
        std::function<void(SimBoard&)> fault;
        QStringList head; // the commands from the start
        size_t messages;
    } cases[] = {
        // The receive failure's reset, the recovery's reset and block; the
        // chip still in the socket is found again. Nothing was counted.
        {"an unreadable ID block", [](SimBoard& b) { b.fault(0x0D, Kind::NoReply, 1); },
         {"03", "12", "50", "04", "0D", "50", "50", "03", "12", "50", "04"}, 1},
        // A detection error resets the board: the next cycle gives the block
        // before it waits again.
        {"the watch not accepted", [](SimBoard& b) { b.fault(0x12, Kind::Wrong, 1); },
         {"03", "12", "50", "03", "12", "50", "04"}, 1},
        {"a wrong detection report", [](SimBoard& b) { b.fault(0x12, Kind::Wrong, 1, 1); },
         {"03", "12", "50", "03", "12", "50", "04"}, 1},
        // That block refused too: reported, and the recovery gives it again.
        {"the block refused after a detection error",
         [](SimBoard& b) {
             b.fault(0x12, Kind::Wrong, 1);
             b.fault(0x03, Kind::NoReply, 1, 1);
         },
         {"03", "12", "50", "03", "50", "50", "03", "12", "50", "04"}, 2},
        // A failed "05" after the chip: the chip stays counted, the removal is
        // waited for, and the next cycle gives the block first.
        {"the chip's closing 05 unanswered", [](SimBoard& b) { b.fault(0x05, Kind::NoReply, 1, 1); },
         {"03", "12", "50", "04", "0D", "05", "05", "50", "13", "50", "03", "12"}, 1},
    };
    for (const Case& c : cases) {
        AutoFixture f;
        c.fault(*f.board);
        f.chips({{1000, 20000}});
        f.stop_at(25000);
        f.core.autoprog.start_stop_automatic_run();

        EXPECT_EQ(f.ui.messages.size(), c.messages) << c.name;
        for (const auto& m : f.ui.messages)
            EXPECT_EQ(m.caption, QStringLiteral("通信出错")) << c.name;
        EXPECT_EQ(f.commands().mid(0, c.head.size()), c.head) << c.name;
        EXPECT_EQ(f.programmed, 1) << c.name;
        EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0001")) << c.name;
        EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0000")) << c.name;
        f.expect_ended();
    }
}

// The removal watch fails while the chip is still seated: the next cycle gives
// the board its block and waits for that chip to go before it looks for one.
TEST(AutoProgram, ALostRemovalReportNeverProgramsTheSeatedChipTwice)
{
    using Kind = SimBoard::Kind;
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"the 13's 41 lost", Kind::NoReply}, {"the 13's 41 wrong", Kind::Wrong}};
    for (const auto& c : cases) {
        AutoFixture f;
        f.core.image.serial.inc_enabled = true;
        f.core.image.serial.inc_rom = true;
        f.board->fault(0x13, c.kind, 1);
        f.chips({{1000, 8000}, {10000, 12000}});
        f.stop_at(14000);
        f.core.autoprog.start_stop_automatic_run();

        EXPECT_EQ(f.programmed, 2) << c.name;
        EXPECT_EQ(f.images, QStringList({"3FFF", "0000"})) << c.name << ": one serial number a chip";
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0001")) << c.name;
        EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0002")) << c.name;
        EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0000")) << c.name;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("通信出错")) << c.name;
        // The failure's reset, the block, the removal again; then chip 2.
        const QStringList first = {"03", "12", "50", "04", "0D", "05", "05", "13", "50", "03", "13", "50"};
        EXPECT_EQ(f.commands(), first + kChip + QStringList({"12", "50", "03", "01"})) << c.name;
        EXPECT_EQ(f.ui.status_history.count(QStringLiteral("等待用户移开芯片")), 3) << c.name;
        f.expect_ended();
    }

    // A stop while the run waits for that removal again ends it as usual.
    AutoFixture f;
    f.board->fault(0x13, Kind::NoReply, 1);
    f.chips({{1000, 60000}});
    f.stop_at(8000);
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_EQ(f.programmed, 1);
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0001"));
    EXPECT_EQ(f.commands().mid(9), QStringList({"03", "13", "50", "03", "01"}));
    EXPECT_LT(f.clock.now_ms(), 20000);
    f.expect_ended();
}

// The option boxes stay usable during the run; a chip found with none ticked
// is not programmed or counted, and the run ends with the no-option box.
TEST(AutoProgram, OptionsUntickedBetweenChipsEndTheRunAtTheNextChip)
{
    auto untick = [](AutoFixture& f) {
        Controls& c = f.ctx().controls;
        c.CheckBox_blank.checked = c.CheckBox_erase.checked = c.CheckBox_wr_ee.checked = c.CheckBox_wr_rom.checked =
            c.CheckBox_wr_id.checked = false;
    };
    const struct {
        const char* name;
        std::function<void(AutoFixture&)> when;
    } cases[] = {
        {"while the first chip is programmed", [&](AutoFixture& f) { f.during_chip = [&f, &untick](int) { untick(f); }; }},
        {"while the first chip waits for removal", [&](AutoFixture& f) { f.at(2000, [&f, &untick] { untick(f); }); }},
        {"while the run waits for the second", [&](AutoFixture& f) { f.at(4000, [&f, &untick] { untick(f); }); }},
    };
    for (const auto& c : cases) {
        AutoFixture f;
        f.core.image.serial.inc_enabled = true;
        f.core.image.serial.inc_rom = true;
        c.when(f);
        f.chips({{1000, 3000}, {5000, 7000}});
        f.stop_at(60000);
        f.core.autoprog.start_stop_automatic_run();

        EXPECT_EQ(f.programmed, 1) << c.name;
        EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0001")) << c.name;
        EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0000")) << c.name;
        EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("0000")) << c.name << ": one serial number used";
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("您还没有选择要编程的选项")) << c.name;
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错")) << c.name;
        EXPECT_EQ(f.commands().count(QStringLiteral("0D")), 1) << c.name << ": nothing sent to the second chip";
        EXPECT_LT(f.clock.now_ms(), 10000) << c.name << ": ended at the second chip";
        f.expect_ended();
    }
}

// A USB adapter may hand over the watch's 41 and the chip report 59 in one
// read; that is the acknowledge and the report, not a receive error.
TEST(AutoProgram, TheAcknowledgeAndTheReportInOnePieceAreBothTaken)
{
    const struct {
        const char* name;
        uint8_t code;
        bool seated; // the chip in the socket when the run starts, else put in at 1000 ms
        int out_ms;  // and taken out
    } cases[] = {
        {"12 with the chip already seated", 0x12, true, 3000},
        {"13 with the chip already taken out", 0x13, false, 1100},
    };
    for (const auto& c : cases) {
        AutoFixture f;
        const int64_t now = f.clock.now_ms();
        if (c.seated)
            f.board->socket = SimChip{};
        else
            f.board->insert_chip_at(now + 1000, SimChip{});
        f.board->remove_chip_at(now + c.out_ms);
        f.board->fault(c.code, SimBoard::Kind::Merged, 1);
        f.stop_at(5000);
        f.core.autoprog.start_stop_automatic_run();

        EXPECT_TRUE(f.machine.transcript.contains(QStringLiteral("board 4159"))) << c.name;
        EXPECT_TRUE(f.ui.messages.empty()) << c.name;
        EXPECT_EQ(f.programmed, 1) << c.name;
        EXPECT_EQ(f.commands(), QStringList{"03"} + kChip + QStringList({"12", "50", "03", "01"})) << c.name;
        EXPECT_EQ(f.resets(), 1) << c.name << ": the stop's alone";
        f.expect_ended();
    }
}

TEST(AutoProgram, AChipCountsAsInsertedAfterEveryDetection)
{
    AutoFixture f;
    f.core.production.chip_in_time = 3;
    f.chips({{1000, 3000}});
    f.stop_at(5000);
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_EQ(f.programmed, 1);
    EXPECT_EQ(f.commands().mid(0, 8), QStringList({"03", "12", "50", "12", "50", "12", "50", "04"}));
    EXPECT_EQ(f.machine.transcript.count(QStringLiteral("board 41")), 5)
        << "three insertions, one removal, the wait the stop ends";
}

TEST(AutoProgram, TheTargetBoxComesWithItsSoundAndTheRunCountsOn)
{
    AutoFixture f;
    f.ctx().controls.mute.checked = false;
    f.core.production.Lab_aim = QStringLiteral("目标:0002");
    QStringList order;
    f.ui.on_message = [&](const RecordingUi::Message& m) {
        order << QStringLiteral("box %1 after %2 sounds").arg(m.text).arg(f.sound.log.size());
    };
    f.chips({{1000, 3000}, {5000, 7000}, {9000, 11000}});
    f.stop_at(13000);
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(order, QStringList{QStringLiteral("box 恭禧你，你已编程完成芯片数量0002颗！ after 2 sounds")});
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("恭禧"));
    EXPECT_EQ(f.sound.log.size(), 4) << "three removal prompts and the target";
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0003"));
}

TEST(AutoProgram, TheEnglishTargetBox)
{
    AutoFixture f(english_edition());
    f.core.production.Lab_aim = QStringLiteral("Target:0001");
    f.chips({{1000, 3000}});
    f.stop_at(5000);
    f.core.autoprog.start_stop_automatic_run();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Programming complete0001pcs."));
}

TEST(AutoProgram, AFileChangedDuringTheRunIsTakenByTheNextChip)
{
    AutoFixture f;
    f.ctx().controls.reload_changed_file.checked = true;
    write_bytes(f.path("image.hex"), data_record(0, {0x11, 0x01}) + kEndRecord);
    f.core.files.hex_file_name = f.path("image.hex");
    ASSERT_TRUE(f.core.files.read_current_file().ok());
    f.core.files.restart_file_watch();

    // Changed while the first chip waits for removal, and again while the
    // second is programmed: that one waits for the chip after.
    f.at(2500, [&] { write_bytes(f.path("image.hex"), data_record(0, {0x22, 0x02, 0, 0}) + kEndRecord); });
    f.during_chip = [&](int n) {
        if (n == 2)
            write_bytes(f.path("image.hex"), data_record(0, {0x33, 0x03, 0, 0, 0, 0}) + kEndRecord);
    };
    f.chips({{1000, 4000}, {6000, 8000}, {10000, 12000}});
    f.stop_at(14000);
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.images, QStringList({"0111", "0222", "0333"}));
    EXPECT_TRUE(f.ui.messages.empty());
    f.expect_ended();
}

TEST(AutoProgram, AnErrorInAStepEndsTheRunWithItsEndSteps)
{
    AutoFixture f;
    f.during_chip = [](int) { throw std::runtime_error("disk full"); };
    f.chips({{1000, 3000}});
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_EQ(f.ui.error_reports, QStringList{QStringLiteral("disk full")});
    f.expect_ended();
}

// A pulled USB adapter ends the run with one box, the receive error, after
// no resets: nothing more goes to the port, and busy comes free at once.
TEST(AutoProgram, APulledAdapterEndsTheRunWithOneBoxAndNothingMoreSent)
{
    const struct {
        const char* name;
        bool real_step; // the chip programmed by the sequence, on the board
        std::function<void(AutoFixture&)> pull;
        const char* pass; // the counts after it
        const char* fail;
    } cases[] = {
        {"while the run waits for a chip", true, [](AutoFixture& f) { f.pull_at(1500); }, "成功:0000", "失败:0000"},
        {"while a chip is written", true,
         [](AutoFixture& f) {
             f.board->insert_chip_at(f.clock.now_ms() + 1000, SimChip::of(SimCore::Bit14, 1024, 64));
             f.board->writes.block_ms = 20;
             f.machine.on_host = [&f](const QString& hex) {
                 if (hex.startsWith(QLatin1String("07")))
                     f.pull_at(100);
             };
         },
         "成功:0000", "失败:0001"},
        {"after a chip's last exchange", false,
         [](AutoFixture& f) {
             f.chips({{1000, 9000}});
             f.during_chip = [&f](int) { f.pull_at(0); };
         },
         "成功:0001", "失败:0000"},
    };
    for (const auto& c : cases) {
        AutoFixture f(chinese_edition(), c.real_step, "[START]\nchip_type=16F84A\n[COMSET]\nCOM=ttyUSB0\n");
        f.alerts_on();
        int64_t box_at = -1;
        f.ui.on_message = [&](const RecordingUi::Message&) { box_at = f.clock.now_ms(); };
        c.pull(f);
        f.stop_at(60000);
        f.core.autoprog.start_stop_automatic_run();

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name << ": " << f.ui.message_texts().join(" | ").toStdString();
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(f.t(LinkText::ReceiveError))) << c.name;
        EXPECT_EQ(f.ui.messages[0].caption, f.t(LinkText::CaptionCommError)) << c.name;
        const QStringList& wire = f.machine.transcript;
        const qsizetype lost = wire.indexOf(QStringLiteral("vanished ttyUSB0"));
        ASSERT_GE(lost, 0) << c.name;
        EXPECT_TRUE(host_sent_after(wire, lost).isEmpty()) << c.name << ": " << wire.mid(lost).join(' ').toStdString();
        EXPECT_LT(box_at - f.lost_at, 2000) << c.name;
        EXPECT_LT(f.clock.now_ms() - box_at, 1000) << c.name << ": the run over soon after the box";
        EXPECT_LT(f.clock.now_ms(), 10000) << c.name << ": ended without the stop";
        EXPECT_EQ(f.core.production.lab_pass, QString::fromUtf8(c.pass)) << c.name;
        EXPECT_EQ(f.core.production.lab_error, QString::fromUtf8(c.fail)) << c.name;
        EXPECT_FALSE(f.core.autoprog.running()) << c.name;
        EXPECT_FALSE(f.core.ctx.busy) << c.name;
        EXPECT_FALSE(f.core.ctx.command_running) << c.name;
        EXPECT_FALSE(f.core.link.collecting()) << c.name;
        EXPECT_FALSE(f.core.link.watchdog_armed()) << c.name << ": no board to wait for";
        EXPECT_EQ(f.ui.status, f.t(LinkText::Ready)) << c.name;
        EXPECT_TRUE(f.core.link.port_released()) << c.name << ": the next command reopens it";
    }
}

// Each chip is programmed by the options ticked when it starts: unticked
// during its blank check, they change nothing for that chip.
TEST(AutoProgram, OptionsUntickedDuringAChipsBlankCheckChangeNothingForThatChip)
{
    AutoFixture f(chinese_edition(), true, "[START]\nchip_type=16F84A\n[COMSET]\nCOM=ttyUSB0\n");
    f.core.image.set_rom_cell(0, QStringLiteral("0005"));
    f.core.image.set_eeprom_cell(0, QStringLiteral("5A"));
    f.board->insert_chip_at(f.clock.now_ms() + 1000, SimChip::of(SimCore::Bit14, 1024, 64));
    f.machine.on_host = [&f](const QString& hex) {
        if (hex.startsWith(QLatin1String("0F"))) {
            Controls& c = f.ctx().controls;
            c.CheckBox_blank.checked = c.CheckBox_erase.checked = c.CheckBox_wr_ee.checked =
                c.CheckBox_wr_rom.checked = c.CheckBox_wr_id.checked = false;
        }
    };
    f.stop_at(15000);
    f.core.autoprog.start_stop_automatic_run();

    ASSERT_TRUE(f.board->socket.has_value());
    EXPECT_EQ(f.board->socket->rom[0], 0x0005) << "program memory written";
    EXPECT_EQ(f.board->socket->eeprom[0], 0x5A) << "data EEPROM written";
    EXPECT_EQ(f.commands().count(QStringLiteral("07")), 1);
    EXPECT_EQ(f.commands().count(QStringLiteral("08")), 1);
    EXPECT_EQ(f.commands().count(QStringLiteral("09")), 1);
    EXPECT_EQ(f.core.production.lab_pass, QStringLiteral("成功:0001")) << "counted once";
    EXPECT_EQ(f.core.production.lab_error, QStringLiteral("失败:0000"));
    EXPECT_TRUE(f.ui.messages.empty()) << f.ui.message_texts().join(" | ").toStdString();
    f.expect_ended();
}

TEST(AutoProgramStart, RefusalsStartNothing)
{
    struct Case {
        const char* name;
        std::function<void(AutoFixture&)> set_up;
        QString text;
        bool resets;
    } cases[] = {
        {"no option ticked",
         [](AutoFixture& f) {
             Controls& c = f.ctx().controls;
             c.CheckBox_blank.checked = c.CheckBox_erase.checked = c.CheckBox_wr_ee.checked =
                 c.CheckBox_wr_rom.checked = c.CheckBox_wr_id.checked = false;
         },
         QStringLiteral("您还没有选择要编程的选项"), true},
        {"link down",
         [](AutoFixture& f) {
             f.board->faults.silent = true;
             f.core.link.watchdog_expired();
             f.forget();
         },
         QStringLiteral("硬件没有连接,请重新复位硬件"), true},
        {"a record no command can use",
         [](AutoFixture& f) { f.core.chip_selection.rec.chip_bit = 9; },
         QString(), false},
    };
    for (const Case& c : cases) {
        AutoFixture f;
        c.set_up(f);
        f.core.autoprog.start_stop_automatic_run();
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(f.ui.messages[0].text, c.text) << c.name;
        }
        EXPECT_EQ(f.resets() > 0, c.resets) << c.name;
        EXPECT_FALSE(f.commands().contains(QStringLiteral("03"))) << c.name;
        EXPECT_FALSE(f.commands().contains(QStringLiteral("01"))) << c.name;
        EXPECT_FALSE(f.core.ctx.busy) << c.name;
        EXPECT_FALSE(f.core.autoprog.running()) << c.name;
    }
}

TEST(AutoProgramStart, ABlockTheBoardRefusesEndsTheStart)
{
    AutoFixture f;
    f.board->fault(0x03, SimBoard::Kind::NoReply);
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.commands().count(QStringLiteral("12")), 0);
    EXPECT_TRUE(f.core.production.auto_stop);
    EXPECT_FALSE(f.core.autoprog.running());
    EXPECT_FALSE(f.core.ctx.busy);
    EXPECT_FALSE(f.core.ctx.command_running);
    EXPECT_EQ(f.commands().last(), QStringLiteral("01"));
}

// The start waits for the board's announcement after the last command's
// "01"; a Stop clicked then ends the run before it sends anything.
TEST(AutoProgramStart, AStopWhileTheStartWaitsForTheBoardEndsTheRun)
{
    AutoFixture f;
    f.core.board_search.show_firmware_version(); // ends with "01"
    f.forget();
    const int64_t start = f.clock.now_ms();
    f.chips({{100, 3000}});
    f.stop_at(1);
    f.stop_at(20000); // only if the first was lost
    f.core.autoprog.start_stop_automatic_run();

    EXPECT_EQ(f.machine.transcript.mid(0, 2), QStringList({"board 4204", "host 50"})) << "the wait ran";
    EXPECT_EQ(f.programmed, 0);
    EXPECT_FALSE(f.commands().contains(QStringLiteral("03")));
    EXPECT_FALSE(f.commands().contains(QStringLiteral("12")));
    EXPECT_LT(f.clock.now_ms() - start, 1000);
    EXPECT_TRUE(f.ui.messages.empty());
    f.expect_ended();
}

TEST(AutoProgramStart, AClickWhileAnotherCommandRunsDoesNothing)
{
    AutoFixture f;
    f.core.ctx.busy = true;
    f.core.autoprog.start_stop_automatic_run();
    EXPECT_TRUE(f.machine.transcript.isEmpty());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(f.core.autoprog.running());
}

TEST(AutoProgramMode, TheSwitchWarnsNotesAndIsRefusedWhileARunGoes)
{
    AutoFixture f;
    Controls& c = f.ctx().controls;
    f.core.autoprog.toggle_automatic_mode();
    EXPECT_FALSE(c.N_autoprog.checked);
    EXPECT_FALSE(c.automatic_run.enabled);
    EXPECT_TRUE(f.ui.messages.empty());

    f.core.autoprog.toggle_automatic_mode();
    ASSERT_EQ(f.ui.messages.size(), 1u) << "a flash chip: the ICSP note alone";
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示："));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("请注意!在ICSP在线下载模式下自动编程不能正常使用"));
    EXPECT_TRUE(c.N_autoprog.checked);
    EXPECT_TRUE(c.automatic_run.enabled);

    f.core.autoprog.toggle_automatic_mode();
    f.forget();
    f.core.chip_selection.rec.flash_chip = false;
    f.core.autoprog.toggle_automatic_mode();
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("警告："));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("为了减少您的损失,OTP的芯片请尽量不要用自动编程,"));
    EXPECT_EQ(f.ui.messages[1].caption, QStringLiteral("提示："));

    // While the run goes the switch stays as it is.
    f.forget();
    f.during_chip = [&](int) { f.core.autoprog.toggle_automatic_mode(); };
    f.chips({{1000, 3000}});
    f.stop_at(5000);
    f.core.autoprog.start_stop_automatic_run();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("请先停止正在进行的自动编程,"));
    EXPECT_TRUE(c.N_autoprog.checked);
}

TEST(AutoProgramMode, TheEnglishBoxes)
{
    AutoFixture f(english_edition());
    f.core.autoprog.toggle_automatic_mode();
    f.core.chip_selection.rec.flash_chip = false;
    f.core.autoprog.toggle_automatic_mode();
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("OTP chip cannot work in Auto Program Mode"));
    EXPECT_EQ(f.ui.messages[1].text, QStringLiteral("Auto Program Mode may not work correctly when ICSP is enabled"));
    EXPECT_EQ(f.ui.messages[1].caption, QStringLiteral("Information"));
}
