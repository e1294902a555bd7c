#pragma once
#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

class SimBoard;
class SimMachine;

// The simulated model-3 board on the far end (master) of a pseudo-terminal,
// served from a thread of its own: its virtual clock follows the real one,
// it reads the host's bytes as they come and writes each piece it sends at
// once. It starts, and announces itself, when started.
class PtyBoard {
public:
    // `prepare` sets the machine and the board up on the board's thread,
    // before the board starts.
    explicit PtyBoard(int master, std::function<void(SimMachine&, SimBoard&)> prepare = {});
    ~PtyBoard() { stop(); }
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    void start();
    // The board's thread ends; harmless when it is not running.
    void stop();

    // On the board's thread: each piece the board wrote, and each read of
    // the host's bytes, as it happens.
    std::function<void(const QByteArray&)> on_written;
    std::function<void(const QByteArray&)> on_read;
    // The host's breaches of the protocol; read after stop().
    QStringList violations;

private:
    void run();
    void write_all(const QByteArray& bytes);

    int master_;
    std::function<void(SimMachine&, SimBoard&)> prepare_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
