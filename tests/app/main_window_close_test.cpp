#include "app/settings.h"
#include "app/texts_en/texts_en.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every value away from its default, and inc_enabled off (it is always
// written back off).
const QByteArray settings_text = "[COMSET]\r\nCOM=ttyUSB0\r\n"
                                 "[START]\r\nchip_mode=PIC 14bit MCU\r\nchip_type=16F877A\r\nfilename=\r\n"
                                 "prog_type=3\r\nmute=0\r\nfast=1\r\nn35=1\r\nchip_in_time=4\r\n"
                                 "[INC]\r\ninc_start_add=16\r\ninc_end_add=32\r\ninc_step=2\r\ninc_enabled=0\r\n"
                                 "inc_rom=0\r\ninc_eeprom=1\r\ninc_hiadd=1\r\ninc_nohigh=1\r\ninc_16bit=0\r\n"
                                 "inc_save=1\r\n";

// The window closes (its close box, Alt+F4, Exit or a termination request)
// while a chip command waits for the board's reply: the command runs to its
// end, the message loop ends after it, and only then are the settings written,
// once.
TEST(MainWindowClose, ACommandWaitingOnTheBoardEndsBeforeTheSettingsAreWrittenOnce)
{
    const Edition& ed = english_edition();
    SimulatedWindow sw(ed, settings_text);
    ASSERT_TRUE(sw.w->core().link.connected());
    const QString path = sw.program.settings_path();
    const Settings started = read_settings(path, ed);
    ASSERT_EQ(started.chip_in_time, 4);
    ASSERT_TRUE(QFile::remove(path)) << "so that any write shows";

    // The board takes 800 ms over its answer to the command's first 04.
    SimBoard::ReplyFault late;
    late.kind = SimBoard::ReplyFault::Kind::Late;
    late.late_ms = 800;
    late.times = 1;
    sw.board->reply_faults[0x04] = late;

    bool waiting_at_close = false;
    bool written_at_close = true;
    QTimer::singleShot(0, sw.w.get(), [&] {
        // 300 ms into the command the user closes the window.
        sw.pc.clock.schedule_us(sw.pc.clock.now_us() + 300'000, [&] {
            waiting_at_close = sw.w->core().ctx.busy;
            sw.pc.machine.clear_transcript();
            sw.w->close();
            written_at_close = QFile::exists(path);
        });
        sw.w->core().chip_commands.write_id_config(); // Write ID/Fuses
    });
    EXPECT_EQ(sw.w->run_until_closed(), 0);

    EXPECT_TRUE(waiting_at_close) << "the close came while the command waited";
    EXPECT_FALSE(written_at_close) << "closing writes nothing while a command waits";
    EXPECT_FALSE(sw.w->core().ctx.busy);
    EXPECT_TRUE(sw.pc.machine.transcript.contains(QStringLiteral("board 56"))) << "the late answer was awaited";
    EXPECT_EQ(sw.pc.machine.transcript.last(), QStringLiteral("host 01")) << "the command ran to its closing step";
    ASSERT_TRUE(QFile::exists(path)) << "written once the loop had ended";
    EXPECT_EQ(read_settings(path, ed), started);

    // Nothing writes them again, not even the window's end.
    expect_protocol_kept(sw.pc.clock, sw.pc.machine);
    ASSERT_TRUE(QFile::remove(path));
    sw.w.reset();
    EXPECT_FALSE(QFile::exists(path));
}


// The window closes while the automatic run waits for a chip: the wait
// returns, no board reset starts, the run sends its "01" and ends, and only
// then are the settings written, with the run's insertion count.
TEST(MainWindowClose, TheAutomaticRunWaitingForAChipEndsBeforeTheSettingsAreWritten)
{
    const Edition& ed = english_edition();
    SimulatedWindow sw(ed, settings_text);
    ASSERT_TRUE(sw.w->core().link.connected());
    sw.board->socket.reset();
    const QString path = sw.program.settings_path();
    ASSERT_TRUE(QFile::remove(path)) << "so that any write shows";

    bool waiting_at_close = false;
    bool written_at_close = true;
    QTimer::singleShot(0, sw.w.get(), [&] {
        sw.pc.clock.schedule_us(sw.pc.clock.now_us() + 3'000'000, [&] {
            waiting_at_close = sw.w->core().autoprog.running();
            sw.pc.machine.clear_transcript();
            sw.w->close();
            written_at_close = QFile::exists(path);
        });
        sw.w->core().autoprog.start_stop_automatic_run();
    });
    EXPECT_EQ(sw.w->run_until_closed(), 0);

    EXPECT_TRUE(waiting_at_close);
    EXPECT_FALSE(written_at_close);
    EXPECT_FALSE(sw.w->core().autoprog.running());
    EXPECT_FALSE(sw.w->core().ctx.busy);
    EXPECT_FALSE(sw.pc.machine.transcript.contains(QStringLiteral("dtr 0"))) << "no reset once the window closes";
    EXPECT_EQ(sw.pc.machine.transcript.last(), QStringLiteral("host 01"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(read_settings(path, ed).chip_in_time, 4);
    expect_protocol_kept(sw.pc.clock, sw.pc.machine);
    sw.w.reset();
}

} // namespace
