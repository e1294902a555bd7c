// A whole Program of a 16F877A-sized chip in real time, through the real
// serial port and Qt's event loop. The simulated board serves the far end of
// a pseudo-terminal from a thread of its own: its wire is kept at 38400 baud
// against the real clock and it answers at once. The turnarounds are taken on
// the board's side of the terminal, as an outside observer takes them: from
// the board's reply written to the host's next bytes read.
//
//     build/bench/port_bench [runs] [--slowest N] [--byte-by-byte]
//
// Each turnaround is also given without the host's fixed pauses (the settle
// sleeps after a command, which the reply often falls into): what is left is
// what the port layer and the event loop cost. Each run ends with a bare loop
// on the same terminal, which shows what the machine itself allows.
// --slowest N lists each run's N slowest turnarounds with the bytes around them.
// --byte-by-byte: the board hands each reply over one byte at a time at the
// wire's pace, as a UART does, rather than in one write.
#include "app/app_core.h"
#include "app/texts_zh/texts_zh.h"
#include "platform/file_stamp.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "platform/sound.h"
#include "support/pty.h"
#include "support/pty_board.h"
#include "support/silent_ui.h"
#include "support/sim_board.h"
#include "whole_program.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

int64_t ns_since(Steady::time_point epoch)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - epoch).count();
}

using Span = std::pair<int64_t, int64_t>; // from, to, in ns since the run's epoch

// The host's clock, noting each fixed pause (every sleep and settle pause) it makes.
class PauseNotingClock : public QtClock {
public:
    explicit PauseNotingClock(Steady::time_point epoch) : epoch_(epoch) {}
    void sleep_ms(int ms) override
    {
        const int64_t from = ns_since(epoch_);
        QtClock::sleep_ms(ms);
        if (ms > 0)
            pauses.emplace_back(from, ns_since(epoch_));
    }
    void pause_ms(int ms) override
    {
        const int64_t from = ns_since(epoch_);
        QtClock::pause_ms(ms);
        if (ms > 0)
            pauses.emplace_back(from, ns_since(epoch_));
    }
    std::vector<Span> pauses;

private:
    Steady::time_point epoch_;
};

// The alerts are muted; nothing is played.
class NoSound : public SoundOutput {
public:
    bool tone(unsigned, int) override { return true; }
    void play_wave(const QString&) override {}
};

struct WireEvent {
    bool from_board; // the board wrote a piece; otherwise the board read the host's bytes
    int64_t ns;
    QByteArray head; // the piece's first bytes
    qsizetype size = 0;
};

// The simulated board on the master side of the terminal, in its own thread,
// noting what crosses the terminal on its side.
class BoardOnPty {
public:
    BoardOnPty(int master, Steady::time_point epoch, bool byte_by_byte)
        : board_(master,
                 [byte_by_byte](SimMachine& machine, SimBoard& board) {
                     prepare_bench_board(board);
                     if (byte_by_byte) {
                         machine.pacing.byte_by_byte = true;
                         machine.set_delivery(SerialPort::Delivery::AtOnce);
                     }
                 }),
          epoch_(epoch)
    {
        board_.on_written = [this](const QByteArray& bytes) { note(true, bytes); };
        board_.on_read = [this](const QByteArray& bytes) { note(false, bytes); };
    }
    void start() { board_.start(); }
    void stop()
    {
        board_.stop();
        violations = board_.violations;
    }

    // Read after stop().
    std::vector<WireEvent> events;
    QStringList violations;

private:
    void note(bool from_board, const QByteArray& bytes)
    {
        events.push_back({.from_board = from_board, .ns = ns_since(epoch_), .head = bytes.left(6), .size = bytes.size()});
    }

    PtyBoard board_;
    Steady::time_point epoch_;
};

struct Figures {
    bool passed = false;
    double total_s = 0;
    std::vector<double> turnaround_ms; // board's reply written -> host's next bytes read
    std::vector<double> beyond_ms;     // the same, less the host's fixed pauses within it
    std::vector<QByteArray> what;      // the board's reply and the host's next bytes, in hex
    std::vector<double> stream_ms;     // the turnarounds of the write streams: a 59, then a data block
    size_t paused = 0;                 // turnarounds with a fixed pause in them
};

int64_t overlap(const Span& a, const std::vector<Span>& spans)
{
    int64_t sum = 0;
    for (const Span& s : spans)
        sum += std::max<int64_t>(0, std::min(a.second, s.second) - std::max(a.first, s.first));
    return sum;
}

// Pairs each host message with the last board piece before it, within the command.
void take_turnarounds(const std::vector<WireEvent>& events, const std::vector<Span>& pauses, int64_t from, int64_t to,
                      Figures& f)
{
    int64_t reply = -1;
    QByteArray reply_head;
    for (const WireEvent& e : events) {
        if (e.ns < from || e.ns > to)
            continue;
        if (e.from_board) {
            reply = e.ns;
            reply_head = e.head;
            continue;
        }
        if (reply < 0)
            continue; // the second half of a message, or a message with no reply before it
        const Span span{reply, e.ns};
        f.turnaround_ms.push_back(double(e.ns - reply) / 1e6);
        f.beyond_ms.push_back(double(e.ns - reply - overlap(span, pauses)) / 1e6);
        f.what.push_back(reply_head.toHex(' ') + " -> " + e.head.toHex(' '));
        if (reply_head == "Y" && (e.size == 32 || e.size == 2))
            f.stream_ms.push_back(double(e.ns - reply) / 1e6);
        if (overlap(span, pauses) > 0)
            ++f.paused;
        reply = -1;
    }
}

Figures one_run(Pty& pty, bool byte_by_byte)
{
    Figures f;
    const Steady::time_point epoch = Steady::now();
    PauseNotingClock clock(epoch);
    SilentUi ui;
    QtSerialPort port;
    QtPortLister lister;
    NoSound sound;
    DiskFileStamps stamps;
    AppCore core{clock, ui, chinese_edition(), port, lister, sound, stamps, QString()};
    prepare_bench_image(core);

    tcflush(pty.slave, TCIOFLUSH);
    core.link.set_comm_name(pty.slave_name); // a path: code and tests only
    core.link.set_prog_type(3);
    if (!port.open(core.link.comm_name())) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(pty.slave_name));
        return f;
    }
    core.link.start_watchdog();
    BoardOnPty board(pty.master, epoch, byte_by_byte);
    board.start();
    const int64_t limit = ns_since(epoch) + 3'000'000'000;
    while (!core.link.connected() && ns_since(epoch) < limit) {
        clock.wait_ms(10);
        clock.process_events();
    }
    pump_delay(clock, 50);

    const int64_t from = ns_since(epoch);
    if (core.link.connected())
        core.program.program();
    const int64_t to = ns_since(epoch);
    pump_delay(clock, 100); // the board's announcement after "01" is answered
    board.stop();
    port.close();

    f.total_s = double(to - from) / 1e9;
    f.passed = bench_chip_passed(core) && board.violations.isEmpty();
    for (const QString& v : board.violations)
        std::fprintf(stderr, "board: %s\n", qPrintable(v));
    take_turnarounds(board.events, clock.pauses, from, to, f);
    return f;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(p / 100 * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

void print_row(const char* what, const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    std::printf("  %-26s median %7.3f ms   p99 %7.3f ms   max %7.3f ms   sum %6.3f s\n", what, percentile(v, 50),
                percentile(v, 99), percentile(v, 100), sum / 1000);
}

// The machine's own floor: the same number of turnarounds, paced like the
// write stream's blocks, between the board's side of the terminal and a bare
// loop on the host's side that reads the reply and writes a block back at once,
// with no event loop and no program in between.
std::vector<double> bare_turnarounds(Pty& pty, size_t count)
{
    tcflush(pty.slave, TCIOFLUSH);
    std::thread host([&pty, count] {
        char buf[256];
        const QByteArray block(32, 'x');
        for (size_t i = 0; i < count; ++i) {
            pollfd pfd{pty.slave, POLLIN, 0};
            if (::poll(&pfd, 1, 2000) <= 0 || ::read(pty.slave, buf, sizeof buf) <= 0)
                return;
            if (::write(pty.slave, block.constData(), size_t(block.size())) < 0)
                return;
        }
    });
    std::vector<double> turnarounds;
    char buf[256];
    for (size_t i = 0; i < count; ++i) {
        // A 32-byte block's time on a 38400-baud wire, as the board spends it.
        std::this_thread::sleep_for(std::chrono::microseconds(8333));
        const Steady::time_point written = Steady::now();
        if (::write(pty.master, "Y", 1) != 1)
            break;
        pollfd pfd{pty.master, POLLIN, 0};
        if (::poll(&pfd, 1, 2000) <= 0 || ::read(pty.master, buf, sizeof buf) <= 0)
            break;
        turnarounds.push_back(
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - written).count()) / 1e6);
    }
    host.join();
    return turnarounds;
}

// The slowest turnarounds of a run, each with the board's reply before it and
// the host's bytes after it: enough to tell which command they belong to.
void print_slowest(const Figures& f, size_t count)
{
    std::vector<size_t> order(f.turnaround_ms.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return f.turnaround_ms[a] > f.turnaround_ms[b]; });
    for (size_t k = 0; k < std::min(count, order.size()); ++k) {
        const size_t i = order[k];
        std::printf("    #%-4zu %7.3f ms (beyond the pauses %7.3f ms)  %s\n", i, f.turnaround_ms[i], f.beyond_ms[i],
                    f.what[i].constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 1;
    size_t slowest = 0;
    bool byte_by_byte = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--byte-by-byte")
            byte_by_byte = true;
        else if (arg == "--slowest" && i + 1 < argc)
            slowest = size_t(std::max(0, std::atoi(argv[++i])));
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    Pty pty;
    if (!pty.ok) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    double load[3] = {};
    bool all_passed = true;
    std::vector<double> turnarounds, beyond, bare, streams;
    double total_s = 0;
    for (int run = 1; run <= runs; ++run) {
        const Figures f = one_run(pty, byte_by_byte);
        total_s += f.total_s;
        all_passed = all_passed && f.passed;
        std::printf("run %d: Program %s in %.3f s, %zu turnarounds\n", run, f.passed ? "passed" : "FAILED", f.total_s,
                    f.turnaround_ms.size());
        print_row("turnaround", f.turnaround_ms);
        print_row("beyond the fixed pauses", f.beyond_ms);
        print_row("in the write streams", f.stream_ms);
        std::printf("  %zu turnarounds fall into a fixed pause\n", f.paused);
        print_slowest(f, slowest);
        const std::vector<double> floor = bare_turnarounds(pty, f.turnaround_ms.size());
        print_row("bare loop, same terminal", floor);
        bare.insert(bare.end(), floor.begin(), floor.end());
        turnarounds.insert(turnarounds.end(), f.turnaround_ms.begin(), f.turnaround_ms.end());
        beyond.insert(beyond.end(), f.beyond_ms.begin(), f.beyond_ms.end());
        streams.insert(streams.end(), f.stream_ms.begin(), f.stream_ms.end());
    }
    if (runs > 1) {
        std::printf("all %d runs: Program %.3f s on average\n", runs, total_s / runs);
        print_row("turnaround", turnarounds);
        print_row("beyond the fixed pauses", beyond);
        print_row("in the write streams", streams);
        print_row("bare loop, same terminal", bare);
    }
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %u cores\n", load[0], load[1], load[2],
                    std::thread::hardware_concurrency());
    return all_passed ? 0 : 1;
}
