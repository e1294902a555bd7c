#pragma once
#include "platform/clock.h"

#include <QElapsedTimer>

// The programs' clock: Qt's event loop and timers.
class QtClock : public Clock {
public:
    QtClock();
    int64_t now_ms() const override;
    int64_t now_us() const override;
    void sleep_ms(int ms) override;
    void wait_ms(int ms) override;
    void process_events() override;
    std::unique_ptr<Timer> make_timer() override;

private:
    QElapsedTimer elapsed_;
};
