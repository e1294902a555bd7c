/*
 * Drives AppCore through AppFixture, which supplies a settings folder, a simulated machine with
 * ports and boards, a virtual clock and a recording UI. The tests cover start-up, shut-down, a
 * running command, the ICSP switch and when the socket picture shows. Start-up reads
 * torva-prog.ini, or takes the edition's defaults when it is absent, fills the chip selection,
 * opens the remembered port and arms the board search. FormCloseQuery then FormDestroy stop
 * production and write the settings back. Time moves only inside f.clock.run_for, so board replies
 * and timers fire in a fixed order within those calls.
 */
#include "app/settings.h"
#include "link/command_scope.h"
#include "link/link_texts.h"
#include "support/app_fixture.h"

#include <cstring>

namespace {

TEST(StartUp, FirstRunUsesTheDefaultsAndWritesThemAtExit)
{
    // Both editions run the same checks; only the family's shown text differs between them.
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        AppFixture f(*ed);
        f.core.start_up();
        const AppCore& c = f.core;
        EXPECT_EQ(c.chip_selection.chip_text, QStringLiteral("16F877A"));
        EXPECT_EQ(c.chip_selection.family_text, ed == &chinese_edition() ? QStringLiteral("所有芯片") : QStringLiteral("All Chip"));
        EXPECT_EQ(c.chip_selection.family_index, 4);
        EXPECT_FALSE(c.chip_selection.chip_items.isEmpty());
        EXPECT_EQ(c.board_search.port_text, QStringLiteral("COM1"));
        EXPECT_EQ(c.link.prog_type(), 3);
        EXPECT_TRUE(c.ctx.controls.mute.checked);
        EXPECT_FALSE(c.ctx.controls.no_success_box.checked);
        EXPECT_FALSE(c.ctx.controls.reload_changed_file.checked);
        EXPECT_EQ(c.production.chip_in_time, 1);
        EXPECT_TRUE(c.image.serial.inc_rom);
        EXPECT_FALSE(c.image.serial.inc_enabled);
        EXPECT_EQ(c.image.serial.inc_step, 1);
        EXPECT_TRUE(c.image.serial.inc_16bit);
        EXPECT_EQ(c.caption(), QStringLiteral("TORVA-PROG V2.37  "));
        EXPECT_EQ(c.chip_selection.rec.rom_size, 8192) << "16F877A from the shipped catalogue";
        // Rows of eight cells: 8192 program words give 1024 rows and 256 EEPROM bytes give 32
        // more, plus 2, so 1024 + 32 + 2 = 1058.
        EXPECT_EQ(c.image.row_count(), 8192 / 8 + 256 / 8 + 2);

        // Close query first, then destroy, in the window's order; with no settings file at start,
        // the file written must read back equal to the edition's defaults.
        f.core.FormCloseQuery();
        f.core.FormDestroy();
        const Settings back = read_settings(settings_path(f.dir.path()), *ed);
        EXPECT_EQ(back, default_settings(*ed));
        // A first run with defaults raises neither a message nor an error report.
        EXPECT_TRUE(f.ui.messages.empty());
        EXPECT_TRUE(f.ui.error_reports.isEmpty());
    }
}

TEST(StartUp, RestoresEveryRememberedValue)
{
    AppFixture f;
    // Every key start-up restores, across the START, COMSET and INC sections; going by the
    // asserts, fast=1 ticks no_success_box and n35=1 ticks reload_changed_file.
    f.write("torva-prog.ini", "[START]\nchip_type=12F675\nchip_mode=PIC 14位单片机\nfilename=\nprog_type=2\n"
                              "mute=0\nfast=1\nn35=1\nchip_in_time=4\n[COMSET]\nCOM=ttyUSB0\n"
                              "[INC]\ninc_start_add=16\ninc_end_add=17\ninc_step=2\ninc_enabled=1\ninc_rom=0\n"
                              "inc_eeprom=1\ninc_hiadd=1\ninc_nohigh=1\ninc_16bit=0\ninc_save=1\n");
    f.core.start_up();
    const AppCore& c = f.core;
    EXPECT_EQ(c.chip_selection.chip_text, QStringLiteral("12F675"));
    // The family read from chip_mode sits at index 1 and lists the chip's relatives.
    EXPECT_EQ(c.chip_selection.family_index, 1);
    EXPECT_TRUE(c.chip_selection.chip_items.contains(QStringLiteral("12F629")));
    EXPECT_EQ(c.chip_selection.rec.rom_size, 1024);
    EXPECT_EQ(c.link.prog_type(), 2);
    // The port name is used as written, without a device path in front.
    EXPECT_EQ(c.link.comm_name(), QStringLiteral("ttyUSB0"));
    EXPECT_FALSE(c.ctx.controls.mute.checked);
    EXPECT_TRUE(c.ctx.controls.no_success_box.checked);
    EXPECT_TRUE(c.ctx.controls.reload_changed_file.checked);
    EXPECT_EQ(c.production.chip_in_time, 4);
    EXPECT_EQ(c.image.serial.inc_start_add, 16);
    EXPECT_EQ(c.image.serial.inc_end_add, 17);
    EXPECT_EQ(c.image.serial.inc_step, 2);
    EXPECT_FALSE(c.image.serial.inc_enabled) << "laying out the chip's image switches numbering off";
    EXPECT_FALSE(c.image.serial.inc_rom);
    EXPECT_TRUE(c.image.serial.inc_eeprom);
    EXPECT_TRUE(c.image.serial.inc_hiadd);
    EXPECT_TRUE(c.image.serial.inc_nohigh);
    EXPECT_FALSE(c.image.serial.inc_16bit);
    EXPECT_TRUE(c.image.serial.inc_save);
    EXPECT_EQ(f.pictures, 0) << "no socket picture at start-up, though model 2 shows one on a choice";
    // Choosing a chip by hand, as the chip box does, is what shows the picture for model 2.
    f.core.chip_selection.chip_text = QStringLiteral("12F629");
    f.core.chip_selection.select_chip();
    EXPECT_EQ(f.pictures, 1);
}

TEST(StartUp, OtherEditionsFamilyAndAnUnknownModel)
{
    AppFixture f;
    // The family name is not one of this edition's, and model 7 has no catalogue.
    f.write("torva-prog.ini", "[START]\nchip_mode=All Chip\nchip_type=12F629\nprog_type=7\n");
    f.core.start_up();
    // An unknown family lists no chips.
    EXPECT_TRUE(f.core.chip_selection.chip_items.isEmpty());
    EXPECT_EQ(f.core.chip_selection.rec.rom_size, 8192) << "model 7 has no catalogue: the defaults";
    EXPECT_EQ(f.core.link.board_id_text(), QString());
    // Unknown values are kept as they were read and written back unchanged, not replaced by
    // defaults.
    f.core.FormDestroy();
    const Settings back = read_settings(settings_path(f.dir.path()), chinese_edition());
    EXPECT_EQ(back.chip_mode, QStringLiteral("All Chip"));
    EXPECT_EQ(back.prog_type, 7);
}

TEST(StartUp, PortOpensWithDtrLowAndTheBoardIsResetLast)
{
    AppFixture f;
    // Only the port is remembered, so the default model applies; the fixture's board answers on
    // ttyUSB0.
    f.write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n");
    f.core.start_up();
    // Opening the port and setting DTR happen inside start_up itself; nothing goes to the board
    // until the clock runs.
    EXPECT_EQ(f.machine.transcript, (QStringList{"open ttyUSB0", "dtr 1"}));
    EXPECT_TRUE(f.core.link.auto_find_pending());
    EXPECT_TRUE(f.core.link.watchdog_armed());
    // 200 ms of virtual time is enough for the handshake to connect and to clear the pending
    // automatic search.
    f.clock.run_for(200);
    EXPECT_TRUE(f.core.link.connected());
    EXPECT_FALSE(f.core.link.auto_find_pending());
    // Five more seconds with the watchdog armed and a live board raise no message.
    f.clock.run_for(5000);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(StartUp, SilentBoardOnTheRememberedPortLeadsToTheSilentSearch)
{
    AppFixture f;
    // ttyS0 exists but carries no board, so the remembered port never answers.
    f.machine.add_port(QStringLiteral("ttyS0")); // remembered, nothing on it
    f.write("torva-prog.ini", "[COMSET]\nCOM=ttyS0\n[START]\nprog_type=1\n");
    f.core.start_up();
    // Five seconds in all lets the remembered port go quiet and the silent search reach the board
    // on ttyUSB0.
    f.clock.run_for(2000 + 3000);
    EXPECT_EQ(f.core.link.comm_name(), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(f.core.board_search.port_text, QStringLiteral("ttyUSB0"));
    EXPECT_EQ(f.core.link.prog_type(), 3) << "the model of the board found";
    EXPECT_TRUE(f.core.link.connected());
    // The search is silent: success is shown through the port box, not a message.
    EXPECT_TRUE(f.ui.messages.empty());
    // The port and model that were found replace the remembered ones in the written settings.
    f.core.FormDestroy();
    const Settings back = read_settings(settings_path(f.dir.path()), chinese_edition());
    EXPECT_EQ(back.com, QStringLiteral("ttyUSB0"));
    EXPECT_EQ(back.prog_type, 3);
}

TEST(StartUp, APortNameThatIsAPathIsNeverOpened)
{
    AppFixture f;
    // A working board sits behind the path-like name, so the absence of an "open" line shows the
    // name was refused, not that the port was silent.
    f.machine.add_port(QStringLiteral("/dev/sda"), std::make_unique<SimBoard>(3));
    f.write("torva-prog.ini", "[COMSET]\nCOM=/dev/sda\n");
    f.core.start_up();
    EXPECT_FALSE(f.machine.transcript.contains(QStringLiteral("open /dev/sda")));
    EXPECT_EQ(f.core.board_search.port_text, QStringLiteral("/dev/sda")) << "the text still shows";
}

TEST(ShutDown, ClosingStopsResetsAndAFailedWriteIsReported)
{
    AppFixture f;
    f.core.start_up();
    // Connect first, so the close has a live link to stop.
    f.clock.run_for(200);
    // The close query sets auto_stop and leaves the link refusing to reset and identify the board.
    f.core.FormCloseQuery();
    EXPECT_TRUE(f.core.production.auto_stop);
    // With the transcript cleared, reset_and_identify returns false and sends nothing.
    f.machine.clear_transcript();
    EXPECT_FALSE(f.core.link.reset_and_identify());
    EXPECT_TRUE(f.machine.transcript.isEmpty());

    // A settings path that cannot be written: reported with the file's name.
    QDir(f.dir.path()).mkdir(QStringLiteral("torva-prog.ini"));
    // A folder with the settings file's name makes the write fail; FormDestroy reports it exactly
    // once, naming the file.
    f.core.FormDestroy();
    ASSERT_EQ(f.ui.error_reports.size(), 1);
    EXPECT_TRUE(f.ui.error_reports[0].contains(QStringLiteral("torva-prog.ini")));
}

TEST(RunningCommand, ChipPortAndModelChangesReachNeitherTheImageNorTheLink)
{
    AppFixture f;
    // A second board of model 1 on ttyUSB1, so a port or model change that got through would show
    // in the link.
    f.machine.add_port(QStringLiteral("ttyUSB1"), std::make_unique<SimBoard>(1));
    f.write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n");
    f.core.start_up();
    f.clock.run_for(200);
    ASSERT_TRUE(f.core.link.connected());
    auto& sel = f.core.chip_selection;
    int layouts = 0;
    // Wraps clrbuffer to count image layouts while still running the original layout.
    const auto layout = sel.clrbuffer;
    sel.clrbuffer = [&] {
        ++layouts;
        layout();
    };
    const QString family = sel.family_text;
    const int family_index = sel.family_index;
    const QStringList chips = sel.chip_items;
    // Snapshot of the controls, compared byte for byte after the command.
    const Controls before = f.ctx().controls;
    f.machine.clear_transcript();
    {
        // While this scope lives, ctx.command_running stays true and the user actions below must
        // be refused.
        CommandScope command(f.core.link, CommandScope::Command);
        command.collect();
        EXPECT_TRUE(f.ctx().command_running);
        // What the user does while the command waits for the board.
        const int64_t t = f.clock.now_us();
        // The actions are 10 ms apart in virtual time, all within the 100 ms run_for covers, so
        // each fires while the command holds the link.
        f.clock.schedule_us(t + 10000, [&] {
            const QStringList families = sel.family_items();
            // (family_index + 1) % size picks the next family and wraps at the end; for example,
            // index 4 of 5 families gives 0.
            sel.family_text = families[(family_index + 1) % families.size()]; // another family
            sel.select_family();
        });
        f.clock.schedule_us(t + 20000, [&] { sel.select_chip(); });
        f.clock.schedule_us(t + 30000, [&] { f.core.port_commands.switch_port(QStringLiteral("ttyUSB1")); });
        f.clock.schedule_us(t + 40000, [&] { f.core.board_search.choose_model(1); });
        f.clock.schedule_us(t + 50000, [&] { f.core.port_commands.reset_board(); });
        f.clock.schedule_us(t + 60000, [&] { f.core.port_commands.release_or_reopen_port(); });
        f.clock.schedule_us(t + 70000, [&] { f.core.toggle_icsp(); });
        f.clock.run_for(100);
        // The transcript stays empty while the command waits, so none of the actions reached the
        // board.
        EXPECT_EQ(f.machine.transcript, QStringList{}) << "the link was not touched";
    }
    // Leaving the scope clears the running flag.
    EXPECT_FALSE(f.ctx().command_running);
    EXPECT_EQ(layouts, 0) << "the image was not laid out again";
    EXPECT_EQ(sel.family_index, family_index);
    EXPECT_EQ(sel.chip_items, chips);
    EXPECT_EQ(f.core.link.comm_name(), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(f.core.link.prog_type(), 3);
    EXPECT_FALSE(f.core.link.port_released());
    // Plain flags only: the controls are as the selection had set them.
    EXPECT_EQ(std::memcmp(&before, &f.ctx().controls, sizeof(Controls)), 0);
    // The first traffic after the scope ends is the "host 01" line, so the link resumes only once
    // the command is over.
    EXPECT_EQ(f.machine.transcript.first(), QStringLiteral("host 01"));
    f.clock.run_for(200);
    EXPECT_TRUE(f.core.link.connected()) << "the board shakes hands again after the command";
    // The refused choice left another family's name in family_text; the original is put back.
    sel.family_text = family;
}

TEST(RunningCommand, TheBusyOnlyHoldsLockNothing)
{
    AppFixture f;
    f.core.start_up();
    // A BusyOnly scope does not set command_running, so chip choices still lay out the image.
    CommandScope release(f.core.link, CommandScope::BusyOnly);
    EXPECT_FALSE(f.ctx().command_running);
    int layouts = 0;
    // A bare counter replaces the layout, so only the call is observed.
    f.core.chip_selection.clrbuffer = [&] { ++layouts; };
    f.core.chip_selection.select_chip();
    EXPECT_EQ(layouts, 1) << "typing in the chip box goes on during an idle release";
}

} // namespace

namespace {

TEST(IcspSwitch, OnWithThePictureOffAtOnceRefusedForSerialMemories)
{
    AppFixture f;
    f.core.start_up();
    // Switching on shows the socket picture once; switching off does not show it again.
    f.core.toggle_icsp();
    EXPECT_TRUE(f.core.ctx.controls.N_ICSP.checked);
    EXPECT_EQ(f.pictures, 1);
    f.core.toggle_icsp();
    EXPECT_FALSE(f.core.ctx.controls.N_ICSP.checked);
    EXPECT_EQ(f.pictures, 1);
    EXPECT_TRUE(f.ui.messages.empty());

    // A serial-EEPROM chip: the switch stays off and exactly one message explains why.
    f.core.chip_selection.chip_text = QStringLiteral("24xx01");
    f.core.chip_selection.select_chip();
    f.core.toggle_icsp();
    EXPECT_FALSE(f.core.ctx.controls.N_ICSP.checked);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("该芯片不支持ICSP在线下载"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
}

} // namespace

namespace {

TEST(SocketPictureTimes, OnceOnAModelChoiceNeverAfterASearch)
{
    AppFixture f;
    f.write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n[START]\nprog_type=2\n");
    // The fixture's board reports model 2, matching the remembered model.
    f.board->model = 2;
    f.core.start_up();
    f.clock.run_for(200);
    EXPECT_EQ(f.pictures, 0) << "not at start-up";
    // A search that finds the same model leaves the model as it is and shows no picture.
    f.core.board_search.find_board();
    EXPECT_EQ(f.core.link.prog_type(), 2);
    EXPECT_EQ(f.pictures, 0) << "not after a board search";
    // Only choose_model shows the picture, and only for models that have one; model 3 does not.
    f.core.board_search.choose_model(1);
    EXPECT_EQ(f.pictures, 1) << "once on a model choice";
    f.core.board_search.choose_model(3);
    EXPECT_EQ(f.pictures, 1) << "model 3 shows none";
}

} // namespace
