/*
 * Waits that keep the message loop running. pause_ms measures against a fixed end time, so a wait
 * that something woke early is resumed for the time that is left.
 */
#include "platform/clock.h"

void pump_delay(Clock& clock, int n)
{
    if (n < 0)
        return;
    if (n == 0) {
        clock.process_events();
        return;
    }
    // The loop runs n+1 times: for n = 2, three 1 ms sleeps and three passes.
    for (int i = 0; i <= n; ++i) {
        clock.sleep_ms(1);
        clock.process_events();
    }
}

void Clock::pause_ms(int ms)
{
    if (ms <= 0)
        return;
    const int64_t until = now_us() + int64_t(ms) * 1000;
    for (int64_t left = until - now_us(); left > 0; left = until - now_us()) {
        wait_us(left);
        process_events();
    }
}
