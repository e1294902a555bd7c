/*
 * Tests VirtualClock, whose time moves only when it is told to, and pump_delay run on it. sleep_ms
 * moves time without running scheduled callbacks, and process_events runs the callbacks already
 * due, in time order. wait_ms and wait_us stop at the next due event without running it. pause_ms
 * runs to its deadline while handling each event as it falls due, and timers fire from run_for.
 */
#include "platform/clock.h"
#include "support/virtual_clock.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Counts sleeps and passes of the message loop.
class CountingClock : public VirtualClock {
public:
    void sleep_ms(int ms) override
    {
        sleeps += 1;
        VirtualClock::sleep_ms(ms);
    }
    void process_events() override
    {
        passes += 1;
        VirtualClock::process_events();
    }
    int sleeps = 0;
    int passes = 0;
};

TEST(PumpDelay, PassesAndSleeps)
{
    struct Case {
        int n, sleeps, passes;
    } cases[] = {{0, 0, 1}, {1, 2, 2}, {5, 6, 6}, {-5, 0, 0}};
    // pump_delay(n) makes n + 1 passes and sleeps for n of 1 or more, one pass and no sleep for 0,
    // and nothing for a negative n; now_ms matching the sleeps shows each sleep lasts 1 ms.
    for (auto c : cases) {
        CountingClock clock;
        pump_delay(clock, c.n);
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.n;
        EXPECT_EQ(clock.passes, c.passes) << c.n;
        EXPECT_EQ(clock.now_ms(), c.sleeps) << c.n;
    }
}

TEST(VirtualClock, SleepDeliversNothingPassDeliversInTimeOrder)
{
    VirtualClock clock;
    QStringList seen;
    clock.schedule_us(5000, [&] { seen << "b"; });
    clock.schedule_us(3000, [&] { seen << "a"; });
    clock.schedule_us(50000, [&] { seen << "c"; });
    clock.sleep_ms(10);
    EXPECT_TRUE(seen.isEmpty());
    // The pass runs both due events in due order, not schedule order, and leaves the one at 50 ms.
    clock.process_events();
    EXPECT_EQ(seen, (QStringList{"a", "b"}));
    // The 10 ms slept plus the 100 ms run gives 110.
    clock.run_for(100);
    EXPECT_EQ(seen, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(clock.now_ms(), 110);
}

TEST(VirtualClock, TimersRestartTheirFullInterval)
{
    VirtualClock clock;
    auto t = clock.make_timer();
    int ticks = 0;
    t->on_tick = [&] { ++ticks; };
    t->set_single_shot(true);
    t->set_interval(100);
    t->start();
    clock.run_for(60);
    // Restarting at 60 ms moves the shot to 160 ms, so none fires by 120 and one fires by 160.
    t->start();
    clock.run_for(60);
    EXPECT_EQ(ticks, 0);
    clock.run_for(40);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t->active());

    auto p = clock.make_timer();
    int periodic = 0;
    p->on_tick = [&] { ++periodic; };
    p->set_interval(1000);
    p->start();
    // A 1000 ms periodic timer ticks at 1, 2 and 3 s within 3.5 s, and ticks no more after stop.
    clock.run_for(3500);
    EXPECT_EQ(periodic, 3);
    p->stop();
    clock.run_for(3000);
    EXPECT_EQ(periodic, 3);
}

} // namespace

namespace {

TEST(VirtualClock, WaitEndsAtTheNextDueEventAndDeliversNothing)
{
    VirtualClock clock;
    QStringList seen;
    clock.schedule_us(2300, [&] { seen << "chunk"; });
    clock.wait_ms(10);
    EXPECT_EQ(clock.now_us(), 2300) << "woken by the chunk, not after the whole 10 ms";
    EXPECT_TRUE(seen.isEmpty());
    clock.wait_ms(10);
    EXPECT_EQ(clock.now_us(), 2300) << "the chunk is due and not yet handled";
    clock.process_events();
    EXPECT_EQ(seen, QStringList{"chunk"});
    clock.wait_ms(10);
    EXPECT_EQ(clock.now_us(), 12300) << "nothing due: the whole wait";
    clock.wait_ms(0);
    EXPECT_EQ(clock.now_us(), 12300);
}

} // namespace

namespace {

// A settle pause lasts its time and no more, however often the bytes that
// come during it wake it: a wake-up does not round the rest up to a whole
// millisecond. Each byte is handled when it comes.
TEST(VirtualClock, APauseEndsAtItsDeadlineWhateverWakesIt)
{
    const struct {
        const char* what;
        std::vector<int64_t> bytes_at_us;
    } cases[] = {
        {"nothing comes", {}},
        {"a byte at 0.5 ms", {500}},
        {"a byte at 4.999 ms", {4999}},
        {"a byte every 0.26 ms, as a reply on the wire", {260, 520, 780, 1040, 1300, 1560}},
        {"bytes at 0.5, 1.7 and 3.2 ms", {500, 1700, 3200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualClock clock;
        std::vector<int64_t> handled_at;
        // Each callback records when it ran, so late handling would show up as a different time.
        for (int64_t at : c.bytes_at_us)
            clock.schedule_us(at, [&] { handled_at.push_back(clock.now_us()); });
        clock.pause_ms(5);
        EXPECT_EQ(clock.now_us(), 5000);
        EXPECT_EQ(handled_at, c.bytes_at_us) << "each byte taken in when it came";
    }
}

TEST(VirtualClock, AFineWaitEndsAtTheNextDueEventOrAfterItsTime)
{
    VirtualClock clock;
    clock.schedule_us(700, [] {});
    clock.wait_us(1500);
    EXPECT_EQ(clock.now_us(), 700);
    clock.process_events();
    // Once the due event is handled, the full 1500 us runs, from 700 to 2200; zero and negative
    // waits leave time alone.
    clock.wait_us(1500);
    EXPECT_EQ(clock.now_us(), 2200);
    clock.wait_us(0);
    clock.wait_us(-5);
    EXPECT_EQ(clock.now_us(), 2200);
}

} // namespace
