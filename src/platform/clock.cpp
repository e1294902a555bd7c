#include "platform/clock.h"

void pump_delay(Clock& clock, int n)
{
    if (n < 0)
        return;
    if (n == 0) {
        clock.process_events();
        return;
    }
    for (int i = 0; i <= n; ++i) {
        clock.sleep_ms(1);
        clock.process_events();
    }
}
