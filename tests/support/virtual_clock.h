#pragma once
#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// Time that only moves when the test or the code under test says so: a sleep
// advances it, a pass of the message loop delivers what has fallen due, in
// time order. A 20-second wait runs in microseconds and always the same way.
// It counts in microseconds, so that the wire's byte times (260 us at 38400
// baud) add up as they do on a real line; the program sees milliseconds.
class VirtualClock : public Clock {
public:
    using EventId = uint64_t;

    int64_t now_ms() const override { return now_us_ / 1000; }
    int64_t now_us() const override { return now_us_; }
    void sleep_ms(int ms) override
    {
        if (ms > 0)
            now_us_ += int64_t(ms) * 1000;
    }
    // Moves to the next due event, or by `us` when none falls due before.
    void wait_us(int64_t us) override;
    void process_events() override;
    std::unique_ptr<Timer> make_timer() override;

    // Something the message loop delivers once the clock has reached `at_us`
    // (a board chunk, a timer tick).
    EventId schedule_us(int64_t at_us, std::function<void()> fn);
    void cancel(EventId id);

    // Runs the message loop for `ms` of virtual time, as the program's idle loop does.
    void run_for(int64_t ms);
    // Runs the loop until `done` holds or `limit_ms` has passed; true when it held.
    bool run_until(const std::function<bool()>& done, int64_t limit_ms);

    size_t pending() const { return events_.size(); }
    // When the next event falls due; -1 when none is pending.
    int64_t next_due_us() const { return events_.empty() ? -1 : events_.begin()->first.first; }
    // Delivers, in time order, everything that falls due up to `at_us` and
    // moves the clock there: for a board kept in step with a real clock.
    void advance_to_us(int64_t at_us);

private:
    int64_t now_us_ = 0;
    EventId next_id_ = 1;
    // Ordered by time, then by the order they were scheduled in.
    std::map<std::pair<int64_t, EventId>, std::function<void()>> events_;
    std::map<EventId, int64_t> when_;
};
