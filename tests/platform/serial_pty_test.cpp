#include "platform/low_latency.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "support/cpu_time.h"
#include "support/pty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <utility>
#include <vector>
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

} // namespace

// Plays on the real port what Qt 6.4 does with a read that found nothing
// while errno held a stale value: its read notifier switched off, and a
// resource error reported.
struct QtSerialPortProbe {
    static int stale_read_error(QtSerialPort& port)
    {
        int switched_off = 0;
        for (QSocketNotifier* n : port.port_.findChildren<QSocketNotifier*>())
            if (n->type() == QSocketNotifier::Read && n->isEnabled()) {
                n->setEnabled(false);
                ++switched_off;
            }
        emit port.port_.errorOccurred(QSerialPort::ResourceError);
        return switched_off;
    }
};

namespace {

// The real port on a pseudo-terminal, keeping what it hands on and counting
// the losses it reports.
struct ListeningPort {
    ListeningPort()
    {
        port.on_receive = [this](const QByteArray& chunk) { received += chunk; };
        port.on_lost = [this] { ++losses; };
    }
    Pty pty;
    QtSerialPort port;
    QByteArray received;
    int losses = 0;
};

// Runs the message loop until `done` or `ms` from the start of `t`.
void run_until(QtClock& clock, QElapsedTimer& t, qint64 ms, const std::function<bool()>& done)
{
    while (!done() && t.elapsed() < ms) {
        clock.wait_ms(100);
        clock.process_events();
    }
}

// A pulled adapter, played by closing the far end of the terminal while the
// port only reads. Qt 6.4 then reports read errors; from 6.7.1 on it reports
// nothing, and its read notifier fires on and on. Either way the port sees
// the hang-up itself: it closes and reports the loss once, well within half
// a second, and from then on the message loop sleeps. Each case runs with
// Qt's errors acted on, and not acted on, as on a Qt that raises none; a
// write to the dead line finds the loss too.
class HungUpLine : public testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(HungUpLine, IsReportedOnceAsALossAndNothingSpins)
{
    const auto [heed_qt_errors, write_first] = GetParam();
    ListeningPort p;
    auto& [pty, port, received, losses] = p;
    ASSERT_TRUE(pty.ok);
    port.heed_qt_errors(heed_qt_errors);
    ASSERT_TRUE(port.open(pty.slave_name));
    QtClock clock;
    ASSERT_EQ(::write(pty.master, "\x42\x04", 2), 2);
    QElapsedTimer t;
    t.start();
    run_until(clock, t, 3000, [&] { return received.size() >= 2; });
    ASSERT_EQ(received, QByteArray("\x42\x04", 2));

    pty.hang_up();
    t.restart();
    if (write_first) {
        // Qt's write error tells the loss at once; without it the port's own
        // look at the line does, a moment later.
        const bool written = port.write(QByteArray("\x50", 1));
        if (heed_qt_errors) {
            EXPECT_FALSE(written);
            EXPECT_EQ(losses, 1) << "the write found the loss";
        }
    }
    run_until(clock, t, 2000, [&] { return losses > 0; });
    EXPECT_EQ(losses, 1);
    EXPECT_LT(t.elapsed(), 500) << "reported late";
    EXPECT_FALSE(port.is_open());
    const double cpu_at_loss = process_cpu_ms();
    t.restart();
    run_until(clock, t, 2000, [] { return false; });
    EXPECT_LT(process_cpu_ms() - cpu_at_loss, 100.0) << "the message loop spins";
    EXPECT_FALSE(port.write(QByteArray("\x50", 1)));
    EXPECT_EQ(losses, 1);
}

INSTANTIATE_TEST_SUITE_P(QtSerialPort, HungUpLine, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "QtErrorsHeeded" : "QtErrorsIgnored") +
                                    (std::get<1>(info.param) ? "_WriteFirst" : "_ReadOnly");
                         });

// A read error on a line that has not hung up is no loss: the port stays
// open, reads on, and what the board sent meanwhile arrives.
TEST(QtSerialPort, AStaleReadErrorOnAHealthyLineKeepsThePortReading)
{
    ListeningPort p;
    auto& [pty, port, received, losses] = p;
    ASSERT_TRUE(pty.ok);
    ASSERT_TRUE(port.open(pty.slave_name));
    QtClock clock;
    clock.process_events();

    EXPECT_EQ(QtSerialPortProbe::stale_read_error(port), 1) << "Qt's read notifier not found";
    EXPECT_TRUE(port.is_open());
    ASSERT_EQ(::write(pty.master, "\x59", 1), 1);
    QElapsedTimer t;
    t.start();
    run_until(clock, t, 2000, [&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QByteArray("\x59", 1));
    EXPECT_EQ(losses, 0);
    EXPECT_TRUE(port.is_open());

    // And again, with the board's reply already waiting when the error comes.
    received.clear();
    ASSERT_EQ(::write(pty.master, "\x56", 1), 1);
    QtSerialPortProbe::stale_read_error(port);
    t.restart();
    run_until(clock, t, 2000, [&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QByteArray("\x56", 1));
    EXPECT_TRUE(port.write(QByteArray("\x05", 1)));
    EXPECT_EQ(losses, 0);
    port.close();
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
    QtClock clock;
    clock.process_events();
    QElapsedTimer t;
    t.start();
    clock.wait_ms(300);
    EXPECT_GE(t.elapsed(), 290) << "nothing came: the whole wait";

    // An open port looks at its line now and then, which may end a wait
    // early: the waits poll on, so only the reply's wake-up counts here.
    QtSerialPort port;
    QByteArray received;
    port.on_receive = [&](const QByteArray& chunk) { received += chunk; };
    ASSERT_TRUE(port.open(pty.slave_name));
    clock.process_events();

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

// A settle pause on the real clock: a byte that comes 0.5 ms into it is
// taken in when it comes, and the pause still ends at its deadline, not the
// rest of it rounded up to a whole millisecond after the byte. A pause never
// ends early. The quickest of a few pauses is held against the quickest of
// as many with nothing in them: a busy machine slows some of them, seldom
// all.
TEST(QtClock, APauseThatTakesInAByteEndsOnTime)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    QtSerialPort port;
    QtClock clock;
    int64_t got_at = -1;
    port.on_receive = [&](const QByteArray&) { got_at = clock.now_us(); };
    ASSERT_TRUE(port.open(pty.slave_name));
    port.set_delivery(SerialPort::Delivery::AtOnce);
    clock.process_events();

    constexpr int pause_ms = 5;
    const auto pause = [&](bool byte) {
        got_at = -1;
        const int64_t from = clock.now_us();
        std::thread board;
        if (byte)
            board = std::thread([&pty] {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                (void)!::write(pty.master, "\x56", 1);
            });
        clock.pause_ms(pause_ms);
        const int64_t took = clock.now_us() - from;
        if (board.joinable())
            board.join();
        // A byte that came after the end is taken now, and not counted as in the pause.
        const bool in_pause = got_at >= 0;
        while (byte && got_at < 0 && clock.now_us() - from < 1'000'000)
            clock.wait_ms(10);
        return std::make_pair(took, in_pause);
    };
    std::vector<int64_t> empty, with_byte;
    int taken_in_pause = 0;
    for (int i = 0; i < 15; ++i) {
        empty.push_back(pause(false).first);
        const auto [took, in_pause] = pause(true);
        with_byte.push_back(took);
        taken_in_pause += in_pause ? 1 : 0;
    }
    const int64_t quickest_empty = *std::min_element(empty.begin(), empty.end());
    const int64_t quickest_with_byte = *std::min_element(with_byte.begin(), with_byte.end());
    EXPECT_GE(quickest_empty, pause_ms * 1000);
    EXPECT_GE(quickest_with_byte, pause_ms * 1000);
    EXPECT_GE(taken_in_pause, 8) << "the byte was taken in during the pause";
    EXPECT_LT(quickest_with_byte, quickest_empty + 250)
        << quickest_with_byte << " us with a byte, " << quickest_empty << " us without";
    port.close();
}

// A waiting step counts the bytes it needs: the port hands each read on in
// the pass of the message loop that reads it, not once the line has fallen
// quiet. The board follows its reply with a byte every 0.2 ms, so the line
// stays busy; the host's wait must come back with the reply in hand.
TEST(QtSerialPort, AtOnceHandsOnAReplyWhileTheLineIsStillBusy)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    QtSerialPort port;
    QByteArray received;
    port.on_receive = [&](const QByteArray& chunk) { received += chunk; };
    ASSERT_TRUE(port.open(pty.slave_name));
    port.set_delivery(SerialPort::Delivery::AtOnce);
    QtClock clock;
    clock.process_events();

    std::atomic<bool> stop{false};
    std::atomic<bool> replied{false};
    std::thread board([&] {
        usleep(10 * 1000);
        (void)!::write(pty.master, "\x59", 1);
        replied = true;
        while (!stop) {
            usleep(200);
            (void)!::write(pty.master, "\x42", 1);
        }
    });
    // Each wait is over with the first thing the loop handles. The port's
    // look at its line may end one before the reply is written; the first
    // wait that begins after it must come back with the reply in hand.
    QElapsedTimer t;
    qint64 waited = 0;
    for (;;) {
        const bool began_after_reply = replied;
        t.start();
        clock.wait_ms(3000);
        waited = t.elapsed();
        if (!received.isEmpty() || began_after_reply)
            break;
    }
    const QByteArray in_hand = received;
    stop = true;
    board.join();
    ASSERT_FALSE(in_hand.isEmpty()) << "the read was held back after " << waited << " ms";
    EXPECT_EQ(in_hand.at(0), '\x59');
    EXPECT_LT(waited, 1000);
    port.close();
}

// The idle handler judges each piece alone, so while no step waits the port
// holds what it reads until the line has been quiet a moment: the board's
// announcement that arrives in two parts stays one piece. The loop's pass
// that reads the first part hands nothing on; whether the second part comes
// within the moment depends on a busy machine, so the best of a few tries counts.
TEST(QtSerialPort, WholePiecesKeepAMessageWrittenInPartsTogether)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    QtSerialPort port;
    QList<QByteArray> chunks;
    port.on_receive = [&](const QByteArray& chunk) { chunks << chunk; };
    ASSERT_TRUE(port.open(pty.slave_name));
    port.set_delivery(SerialPort::Delivery::AtOnce);
    port.set_delivery(SerialPort::Delivery::WholePieces);
    QtClock clock;
    clock.process_events();
    bool whole = false;
    for (int attempt = 0; attempt < 5 && !whole; ++attempt) {
        chunks.clear();
        ASSERT_EQ(::write(pty.master, "\x42", 1), 1);
        clock.wait_ms(3000); // over with the pass that reads the 42
        EXPECT_TRUE(chunks.isEmpty()) << "handed on before the line was quiet";
        ASSERT_EQ(::write(pty.master, "\x04", 1), 1);
        QElapsedTimer t;
        t.start();
        while (chunks.join().size() < 2 && t.elapsed() < 3000) {
            clock.wait_ms(100);
            clock.process_events();
        }
        ASSERT_EQ(chunks.join(), QByteArray("\x42\x04", 2));
        whole = chunks.size() == 1;
    }
    EXPECT_TRUE(whole) << "the announcement came in " << chunks.size() << " pieces every time";
    port.close();
}

// Every open asks the driver for low latency with the open terminal. A
// pseudo-terminal refuses it, as a port without the setting does, and the
// port works as before without a word.
TEST(QtSerialPort, AsksForLowLatencyOnOpenAndARefusalIsHarmless)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    std::vector<std::string> asked; // the terminal each request went to
    QtSerialPort port([&](int fd) {
        const char* name = ttyname(fd);
        asked.push_back(name ? name : "?");
        return request_low_latency(fd);
    });
    QByteArray received;
    port.on_receive = [&](const QByteArray& chunk) { received += chunk; };
    QString error;
    ASSERT_TRUE(port.open(pty.slave_name, &error)) << error.toStdString();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(QString::fromStdString(asked[0]), pty.slave_name);
    EXPECT_TRUE(error.isEmpty());

    ASSERT_EQ(::write(pty.master, "\x56", 1), 1);
    QtClock clock;
    QElapsedTimer t;
    t.start();
    while (received.isEmpty() && t.elapsed() < 3000) {
        clock.wait_ms(100);
        clock.process_events();
    }
    EXPECT_EQ(received, QByteArray("\x56", 1));
    EXPECT_TRUE(port.write(QByteArray("\x04", 1)));

    // Asked again on the next open, not while closed.
    port.close();
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_TRUE(port.open(pty.slave_name));
    EXPECT_EQ(asked.size(), 2u);
    port.close();
}

TEST(LowLatency, RefusedWhereThereIsNoSerialDriver)
{
    Pty pty;
    ASSERT_TRUE(pty.ok);
    EXPECT_FALSE(request_low_latency(pty.slave));
    EXPECT_FALSE(request_low_latency(pty.master));
    EXPECT_FALSE(request_low_latency(-1));
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_FALSE(request_low_latency(pipe_ends[0]));
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

} // namespace
