#include "link/link.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "state/context.h"
#include "state/edition.h"
#include "support/pty.h"
#include "support/recording_ui.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

const Edition& chinese_edition();

namespace {

// The real port, the real clock and the link together, in real time, against a
// board on the other end of a pseudo-terminal: it announces itself as model 3
// and answers the handshake.
TEST(LinkOnARealPort, AnnouncementAndHandshakeInRealTime)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    const int master = pty.master;

    std::atomic<bool> stop{false};
    std::atomic<int> handshakes{0};
    std::thread board([&] {
        usleep(50 * 1000);
        (void)!::write(master, "\x42\x04", 2);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        while (!stop) {
            unsigned char b = 0;
            if (::read(master, &b, 1) == 1 && b == 0x50) {
                ++handshakes;
                (void)!::write(master, "\x50", 1);
            } else {
                usleep(1000);
            }
        }
    });

    QtClock clock;
    RecordingUi ui;
    QtSerialPort port;
    Context ctx{clock, ui, chinese_edition(), QString()};
    Link link(ctx, port);
    link.set_comm_name(pty.slave_name); // a path: code and tests only
    link.set_prog_type(3);
    link.set_dtr(false);
    ASSERT_TRUE(port.open(link.comm_name()));
    link.set_dtr(true);
    link.start_watchdog();

    QElapsedTimer t;
    t.start();
    while (!link.connected() && t.elapsed() < 3000) {
        clock.process_events();
        clock.sleep_ms(1);
    }
    stop = true;
    board.join();
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(handshakes.load(), 1);
    EXPECT_EQ(ui.model_line, QStringLiteral("编程器TORVA-PICSOLAN:已连接"));
    EXPECT_TRUE(ui.messages.empty());
    port.close();
}

} // namespace
