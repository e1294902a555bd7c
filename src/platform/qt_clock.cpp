#include "platform/qt_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

class QtTimer : public Timer {
public:
    QtTimer()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (on_tick)
                on_tick();
        });
    }
    void set_interval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }
    void set_single_shot(bool single) override { timer_.setSingleShot(single); }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

QtClock::QtClock() { elapsed_.start(); }

int64_t QtClock::now_ms() const { return elapsed_.elapsed(); }

int64_t QtClock::now_us() const { return elapsed_.nsecsElapsed() / 1000; }

void QtClock::sleep_ms(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtClock::wait_ms(int ms)
{
    if (ms <= 0)
        return;
    // Blocks until something has come and been handled; the timer's own
    // event bounds the wait.
    QTimer bound;
    bound.setTimerType(Qt::PreciseTimer);
    bound.setSingleShot(true);
    bound.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtClock::process_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::unique_ptr<Timer> QtClock::make_timer() { return std::make_unique<QtTimer>(); }
