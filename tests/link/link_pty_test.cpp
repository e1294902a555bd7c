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
// and answers the handshake. The announcement comes in one write, and in two
// with a gap as a USB adapter's packet boundary makes it (1.2 ms with its
// latency timer at 1 ms, 16 ms at its default).
TEST(LinkOnARealPort, AnnouncementAndHandshakeInRealTime)
{
    for (int gap_us : {0, 1200, 16000}) {
        Pty pty;
        ASSERT_TRUE(pty.ok);
        const int master = pty.master;

        std::atomic<bool> stop{false};
        std::atomic<int> handshakes{0};
        std::thread board([&] {
            usleep(50 * 1000);
            if (gap_us == 0) {
                (void)!::write(master, "\x42\x04", 2);
            } else {
                (void)!::write(master, "\x42", 1);
                usleep(useconds_t(gap_us));
                (void)!::write(master, "\x04", 1);
            }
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
        EXPECT_TRUE(link.connected()) << gap_us;
        EXPECT_EQ(handshakes.load(), 1) << gap_us;
        EXPECT_EQ(ui.model_line, QStringLiteral("编程器TORVA-PICSOLAN:已连接")) << gap_us;
        EXPECT_TRUE(ui.messages.empty()) << gap_us;
        port.close();
    }
}

} // namespace
