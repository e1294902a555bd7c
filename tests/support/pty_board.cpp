/*
 * Runs a simulated model-3 board behind the master end of a pseudo-terminal, on a thread of its
 * own. start() launches run(), which builds its own virtual clock and machine, calls `prepare_` on
 * them, and keeps that clock level with the real time since the thread began. Each byte read from
 * the master goes to the machine, and each piece the machine hands back is written out by
 * write_all(). stop() sets the flag and joins, and only after that does `violations` hold the
 * machine's record.
 */
#include "support/pty_board.h"

#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <poll.h>
#include <unistd.h>

PtyBoard::PtyBoard(int master, std::function<void(SimMachine&, SimBoard&)> prepare)
    : master_(master), prepare_(std::move(prepare))
{
}

void PtyBoard::start()
{
    // Cleared before the thread starts, so run()'s loop does not end at once after an earlier
    // stop().
    stop_ = false;
    thread_ = std::thread([this] { run(); });
}

void PtyBoard::stop()
{
    // The loop sees the flag only when its current ppoll wait ends, and that wait is capped at 2
    // ms.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void PtyBoard::write_all(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // Short writes move `p` on, and EINTR or EAGAIN retry. Any other error gives up, and then
    // on_written is not called.
    while (left > 0) {
        const ssize_t n = ::write(master_, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (errno != EINTR && errno != EAGAIN) {
            return;
        }
    }
    if (on_written)
        on_written(bytes);
}

void PtyBoard::run()
{
    // Every advance_to_us below takes the virtual clock up to the real time since this moment, so
    // the board's timers fire at real moments.
    const auto epoch = std::chrono::steady_clock::now();
    const auto now_us = [epoch] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - epoch)
            .count();
    };
    VirtualClock clock;
    SimMachine machine(clock);
    SimBoard* board = machine.add_port(QStringLiteral("pty"), std::make_unique<SimBoard>(3));
    if (prepare_)
        prepare_(machine, *board);
    machine.on_receive = [this](const QByteArray& piece) { write_all(piece); };
    clock.advance_to_us(now_us());
    machine.set_dtr(true);
    machine.open(QStringLiteral("pty")); // the board starts and announces itself

    char buf[4096];
    while (!stop_) {
        clock.advance_to_us(now_us());
        const int64_t next = clock.next_due_us();
        // Waits until the next due event, capped at 2 ms. For example, an event due at 5300 µs
        // when it is 5000 µs waits 300 µs, an overdue one waits 0, and with nothing due (negative)
        // it waits 2 ms.
        const int64_t wait_us = next < 0 ? 2000 : std::clamp<int64_t>(next - now_us(), 0, 2000);
        pollfd pfd{master_, POLLIN, 0};
        const timespec timeout{0, long(wait_us * 1000)};
        // On a timeout or no input, the loop goes round again, so that advancing the clock fires
        // whatever has come due.
        if (ppoll(&pfd, 1, &timeout, nullptr) <= 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            continue;
        const QByteArray bytes(buf, int(n));
        if (on_read)
            on_read(bytes);
        // The clock is brought up to date again after the wait, so the host's bytes reach the
        // machine at the moment they were read.
        clock.advance_to_us(now_us());
        machine.write(bytes);
    }
    violations = machine.violations();
}
