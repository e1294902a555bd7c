#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal, a service
// manager) close the program as its window's close box does, so that it ends
// through its own shut-down and keeps its settings. The signal handler only
// writes a byte to a pipe; the request reaches the main thread through the
// event loop, also while a command waits there.
class QuitSignals : public QObject {
public:
    // Catches the signals from now on, before the application object exists;
    // what comes before a QuitSignals object is made waits for it.
    static void catch_signals();

    // Runs `on_quit` on the main thread for every request; one object at a time.
    explicit QuitSignals(std::function<void()> on_quit);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void take();

    std::function<void()> on_quit_;
    QSocketNotifier* notifier_ = nullptr;
};
