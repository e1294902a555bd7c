#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "support/pty.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The real port class on a pseudo-terminal: bytes both ways at 38400 8N1.
// A pty has no modem lines, so the DTR requests are refused; that must be harmless.
TEST(QtSerialPort, MovesBytesBothWaysOverAPty)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    pty.nonblocking();
    const int master = pty.master;
    const QString slave_name = pty.slave_name;

    QtSerialPort port;
    QByteArray received;
    int chunks = 0;
    port.on_receive = [&](const QByteArray& chunk) {
        received += chunk;
        ++chunks;
    };
    port.set_dtr(false);
    QString error;
    ASSERT_TRUE(port.open(slave_name, &error)) << error.toStdString();
    EXPECT_FALSE(port.open(slave_name, &error)) << "a second open must fail";
    port.set_dtr(true);

    // Board to host: the two-byte announcement arrives as one chunk.
    ASSERT_EQ(::write(master, "\x42\x04", 2), 2);
    QtClock clock;
    QElapsedTimer t;
    t.start();
    while (received.size() < 2 && t.elapsed() < 3000) {
        clock.process_events();
        clock.sleep_ms(1);
    }
    EXPECT_EQ(received, QByteArray("\x42\x04", 2));
    EXPECT_EQ(chunks, 1);

    // Host to board: the bytes are on the line when write returns, before
    // any pass of the message loop.
    ASSERT_TRUE(port.write(QByteArray("\x50\x03\x20", 3)));
    QByteArray at_board;
    {
        char buf[64];
        clock.sleep_ms(20);
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            at_board.append(buf, int(n));
        EXPECT_EQ(at_board.size(), 3) << "written without the message loop";
    }
    t.restart();
    while (at_board.size() < 3 && t.elapsed() < 3000) {
        clock.process_events();
        char buf[64];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            at_board.append(buf, int(n));
        clock.sleep_ms(1);
    }
    EXPECT_EQ(at_board, QByteArray("\x50\x03\x20", 3));

    EXPECT_FALSE(port.write(QByteArray()));
    port.close();
    port.close(); // harmless on a closed port
    EXPECT_FALSE(port.is_open());
    EXPECT_FALSE(port.write(QByteArray("\x50", 1)));
}

TEST(PortNames, OnlyPlainDeviceNames)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"ttyUSB0", true}, {"ttyS0", true}, {"ttyACM1", true}, {"ttyAMA0", true}, {"COM1", true},
        {"tty10a", true},
        {"", false}, {"/dev/sda", false}, {"../sda", false}, {"..", false}, {"a\\b", false},
        // the controlling terminal, the text consoles and the kernel's log terminal
        {"tty", false}, {"tty0", false}, {"tty1", false}, {"tty63", false}, {"ttyprintk", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_plain_port_name(QString::fromLatin1(c.name)), c.plain) << c.name;

    // The real port opens terminal devices only.
    EXPECT_TRUE(serial_device_name(QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(serial_device_name(QStringLiteral("ttyACM1")));
    EXPECT_TRUE(serial_device_name(QStringLiteral("rfcomm0")));
    EXPECT_FALSE(serial_device_name(QStringLiteral("watchdog")));
    EXPECT_FALSE(serial_device_name(QStringLiteral("sda")));
    EXPECT_FALSE(serial_device_name(QStringLiteral("COM1")));
    QtSerialPort port;
    QString error;
    EXPECT_FALSE(port.open(QStringLiteral("mem"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mem")));
}

// The polling waits' sleep: over as soon as the board's bytes have come, or
// after its whole time when nothing comes.
TEST(QtClock, WaitEndsWhenBytesArrive)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    pty.nonblocking();
    QtSerialPort port;
    QByteArray received;
    port.on_receive = [&](const QByteArray& chunk) { received += chunk; };
    ASSERT_TRUE(port.open(pty.slave_name));
    QtClock clock;
    clock.process_events();

    QElapsedTimer t;
    t.start();
    clock.wait_ms(300);
    EXPECT_GE(t.elapsed(), 290) << "nothing came: the whole wait";

    ASSERT_EQ(::write(pty.master, "\x59", 1), 1);
    t.restart();
    while (received.isEmpty() && t.elapsed() < 3000) {
        clock.wait_ms(1000);
        clock.process_events();
    }
    EXPECT_EQ(received, QByteArray("\x59", 1));
    EXPECT_LT(t.elapsed(), 900) << "woken by the reply, not by the end of the wait";
    port.close();
}

} // namespace
