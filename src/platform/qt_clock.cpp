#include "platform/qt_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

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

QtClock::~QtClock()
{
    wake_.reset();
    if (wake_fd_ >= 0)
        ::close(wake_fd_);
}

int64_t QtClock::now_ms() const { return elapsed_.elapsed(); }

int64_t QtClock::now_us() const { return elapsed_.nsecsElapsed() / 1000; }

void QtClock::sleep_ms(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

bool QtClock::arm_wake(int64_t us)
{
    if (!wake_) {
        // Made on the first wait, when the program's event loop exists.
        wake_fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (wake_fd_ < 0)
            return false;
        wake_ = std::make_unique<QSocketNotifier>(wake_fd_, QSocketNotifier::Read);
        QObject::connect(wake_.get(), &QSocketNotifier::activated, [fd = wake_fd_] {
            uint64_t expirations = 0;
            (void)!::read(fd, &expirations, sizeof expirations);
        });
    }
    itimerspec at{};
    at.it_value.tv_sec = time_t(us / 1000000);
    at.it_value.tv_nsec = long(us % 1000000) * 1000;
    // Setting it anew also clears an expiry that nothing has read.
    return ::timerfd_settime(wake_fd_, 0, &at, nullptr) == 0;
}

void QtClock::wait_us(int64_t us)
{
    if (us <= 0)
        return;
    if (!arm_wake(us)) {
        // No timer file: Qt's own timer, to the millisecond rounded up.
        QTimer bound;
        bound.setTimerType(Qt::PreciseTimer);
        bound.setSingleShot(true);
        bound.start(int((us + 999) / 1000));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return;
    }
    // Blocks until something has come and been handled; the timer file's
    // expiry is such a thing and bounds the wait.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const itimerspec off{};
    ::timerfd_settime(wake_fd_, 0, &off, nullptr);
}

void QtClock::process_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::unique_ptr<Timer> QtClock::make_timer() { return std::make_unique<QtTimer>(); }
