#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// A timer on the program's message loop. Ticks are delivered only while the
// loop runs (a pass of process_events or the main loop), never during a sleep.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void set_interval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void set_single_shot(bool single) = 0;
    // Starting a running timer starts its full interval anew.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

    std::function<void()> on_tick;
};

// The one seam for waiting: Qt's event loop in the programs, a virtual clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now_ms() const = 0;
    // The same time, finer: a bound of a few milliseconds cannot be measured
    // in whole ones.
    virtual int64_t now_us() const = 0;
    // Blocking sleep: nothing is handled while it lasts.
    virtual void sleep_ms(int ms) = 0;
    // The sleep of a polling wait: at most `ms`, but over as soon as the
    // message loop has something to do (a board chunk, a timer tick), so that
    // a reply is seen when it comes rather than on the poll's next tick. The
    // caller runs a pass of the loop after it; what came may already have
    // been handled here.
    virtual void wait_ms(int ms) { wait_us(int64_t(ms) * 1000); }
    // The same wait, to the microsecond: a pause that something woke early
    // waits out the rest of its time and not the rest rounded up to a whole
    // millisecond.
    virtual void wait_us(int64_t us) = 0;
    // A fixed pause after a command: it lasts its whole time whatever comes,
    // but the message loop runs through it, so that bytes are taken in when
    // they arrive and not only once the pause is over.
    virtual void pause_ms(int ms);
    // One pass of the message loop: every pending message is handled.
    virtual void process_events() = 0;
    virtual std::unique_ptr<Timer> make_timer() = 0;
};

// Keeps the window alive while waiting: for 0 one pass of the message loop,
// for n > 0 n+1 times a 1 ms sleep followed by a pass, for n < 0 nothing.
void pump_delay(Clock& clock, int n);
