/*
 * Implements the virtual clock as an ordered map of pending callbacks keyed by time and then id. A
 * second map from id to time lets cancel find an entry. process_events runs what is due, while
 * wait_us, advance_to_us and run_until move time forward between passes. VirtualTimer arms itself
 * as one of these events and re-arms when it is not single-shot.
 */
#include "support/virtual_clock.h"

#include <algorithm>

namespace {

class VirtualTimer : public Timer {
public:
    explicit VirtualTimer(VirtualClock& clock) : clock_(clock) {}
    ~VirtualTimer() override { stop(); }

    void set_interval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void set_single_shot(bool single) override { single_ = single; }
    void start() override
    {
        // Restarting cancels any armed tick first, so one timer never has two events pending.
        stop();
        arm();
    }
    void stop() override
    {
        if (id_) {
            clock_.cancel(id_);
            id_ = 0;
        }
    }
    bool active() const override { return id_ != 0; }

private:
    void arm()
    {
        id_ = clock_.schedule_us(clock_.now_us() + int64_t(interval_) * 1000, [this] {
            id_ = 0;
            // Re-arming before on_tick lets the handler's stop cancel the new tick of a repeating
            // timer.
            if (!single_)
                arm();
            if (on_tick)
                on_tick();
        });
    }

    VirtualClock& clock_;
    int interval_ = 0;
    bool single_ = false;
    VirtualClock::EventId id_ = 0;
};

} // namespace

std::unique_ptr<Timer> VirtualClock::make_timer() { return std::make_unique<VirtualTimer>(*this); }

VirtualClock::EventId VirtualClock::schedule_us(int64_t at, std::function<void()> fn)
{
    // Ids grow from 1, so 0 never names an event; VirtualTimer relies on this to mean not armed.
    const EventId id = next_id_++;
    events_.emplace(std::make_pair(at, id), std::move(fn));
    when_.emplace(id, at);
    return id;
}

void VirtualClock::cancel(EventId id)
{
    auto it = when_.find(id);
    if (it == when_.end())
        return;
    events_.erase({it->second, id});
    when_.erase(it);
}

void VirtualClock::wait_us(int64_t us)
{
    if (us <= 0)
        return;
    const int64_t end = now_us_ + us;
    // Stops at the earliest event when it falls before the end. For example, at time 0 with an
    // event at 300, wait_us(1000) lands at 300. The max keeps an overdue event from moving time
    // back.
    if (!events_.empty() && events_.begin()->first.first < end)
        now_us_ = std::max(now_us_, events_.begin()->first.first);
    else
        now_us_ = end;
}

void VirtualClock::process_events()
{
    // Only what was due when the pass began; what a handler schedules for now
    // waits for the next pass, as posted messages do.
    const EventId last = next_id_;
    while (!events_.empty()) {
        auto it = events_.begin();
        if (it->first.first > now_us_)
            break;
        // Skip events scheduled during this pass.
        auto due = it;
        while (due != events_.end() && due->first.first <= now_us_ && due->first.second >= last)
            ++due;
        if (due == events_.end() || due->first.first > now_us_)
            break;
        auto fn = std::move(due->second);
        when_.erase(due->first.second);
        events_.erase(due);
        fn();
    }
}

void VirtualClock::advance_to_us(int64_t at_us)
{
    for (;;) {
        process_events();
        if (events_.empty() || events_.begin()->first.first > at_us)
            break;
        now_us_ = std::max(now_us_, events_.begin()->first.first);
    }
    now_us_ = std::max(now_us_, at_us);
}

void VirtualClock::run_for(int64_t ms)
{
    run_until([] { return false; }, ms);
}

bool VirtualClock::run_until(const std::function<bool()>& done, int64_t limit_ms)
{
    const int64_t end = now_us_ + limit_ms * 1000;
    for (;;) {
        process_events();
        if (done())
            return true;
        if (events_.empty() || events_.begin()->first.first > end)
            break;
        if (events_.begin()->first.first > now_us_)
            now_us_ = events_.begin()->first.first;
    }
    // Even when done never holds, time ends exactly at the limit, and a last pass runs what fell
    // due there.
    now_us_ = end;
    process_events();
    return done();
}
