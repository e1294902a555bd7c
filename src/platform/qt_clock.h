#pragma once
#include "platform/clock.h"

#include <QElapsedTimer>

#include <memory>

class QSocketNotifier;

// The programs' clock: Qt's event loop and timers.
class QtClock : public Clock {
public:
    QtClock();
    ~QtClock() override;
    int64_t now_ms() const override;
    int64_t now_us() const override;
    void sleep_ms(int ms) override;
    void wait_us(int64_t us) override;
    void process_events() override;
    std::unique_ptr<Timer> make_timer() override;

private:
    bool arm_wake(int64_t us);

    QElapsedTimer elapsed_;
    // A timer file the event loop watches: Qt's timers count whole
    // milliseconds, this one wakes the loop to the microsecond.
    int wake_fd_ = -1;
    std::unique_ptr<QSocketNotifier> wake_;
};
