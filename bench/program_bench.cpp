// A whole Program of a 16F877A-sized chip (8192 words, 256 EEPROM bytes, ID
// and configuration, read back) against the simulated board on a 38400-baud
// wire, in virtual time. Two figures: the virtual time the command takes
// beyond the time its bytes are on the wire and its fixed pauses (sleeps and
// settle pauses) take, each instant counted once, and the host's own CPU time
// for the run (the benchmark's CPU column).
#include "app/app_core.h"
#include "app/texts_zh/texts_zh.h"
#include "platform/file_stamp.h"
#include "support/recording_sound.h"
#include "support/silent_ui.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"
#include "whole_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<int64_t, int64_t>; // from, to, in us

// The time the spans cover within [from, to), each instant once.
int64_t covered_us(std::vector<Span> spans, int64_t from, int64_t to)
{
    std::sort(spans.begin(), spans.end());
    int64_t sum = 0;
    int64_t reached = from;
    for (auto [a, b] : spans) {
        a = std::max(a, reached);
        b = std::min(b, to);
        if (b > a) {
            sum += b - a;
            reached = b;
        }
    }
    return sum;
}

// Notes the fixed pauses: every sleep and settle pause of the program. The
// polling waits go through wait_ms and wait_us and count only for the time
// they really wait; with `polling_ticks` they sleep their whole tick, as a
// plain sleep would, for comparison.
class PauseCountingClock : public VirtualClock {
public:
    void sleep_ms(int ms) override
    {
        note(ms);
        VirtualClock::sleep_ms(ms);
    }
    void pause_ms(int ms) override
    {
        note(ms);
        VirtualClock::pause_ms(ms);
    }
    void wait_us(int64_t us) override
    {
        if (polling_ticks)
            VirtualClock::sleep_ms(int((us + 999) / 1000));
        else
            VirtualClock::wait_us(us);
    }
    std::vector<Span> pauses;
    bool polling_ticks = false;

private:
    // A pause counts for the time it was asked for: what it runs over is the
    // host's own time.
    void note(int ms)
    {
        if (ms > 0)
            pauses.emplace_back(now_us(), now_us() + int64_t(ms) * 1000);
    }
};

struct ProgramRun {
    PauseCountingClock clock;
    SilentUi ui;
    SimMachine machine{clock};
    RecordingSound sound{clock};
    DiskFileStamps stamps;
    AppCore core{clock, ui, chinese_edition(), machine, machine, sound, stamps, QString()};
    SimBoard* board = nullptr;

    ProgramRun()
    {
        auto b = std::make_unique<SimBoard>(3);
        board = machine.add_port(QStringLiteral("ttyUSB0"), std::move(b));
        prepare_bench_board(*board);
        prepare_bench_image(core);

        core.link.set_comm_name(QStringLiteral("ttyUSB0"));
        core.link.set_prog_type(3);
        machine.set_dtr(false);
        core.link.open_port();
        machine.set_dtr(true);
        core.link.start_watchdog();
        clock.run_until([this] { return core.link.connected(); }, 500);
        clock.run_for(50);
        machine.clear_transcript();
        clock.pauses.clear();
        machine.on_line_span = [this](const SimMachine::LineSpan& s) {
            (s.board_work ? board_work : wire).emplace_back(s.from_us, s.to_us);
        };
    }

    std::vector<Span> wire;       // each message on its line, either way
    std::vector<Span> board_work; // the board holding a message back on purpose
};

std::vector<Span> joined(std::vector<Span> a, const std::vector<Span>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The host's own time is what the Program takes beyond the time its bytes are
// on the wire, its fixed pauses and the board's own work, each instant counted
// once: a settle pause overlaps the wire time of the reply it takes in, and
// the read-backs' data streams during their 20 ms settles. The last "01" is
// sent as the command ends and counts for nothing.
void BM_ProgramWholeChip(benchmark::State& state)
{
    double elapsed_s = 0, wire_s = 0, pauses_s = 0, overlap_s = 0, board_s = 0, host_s = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<ProgramRun>();
        run->clock.polling_ticks = state.range(0) != 0;
        run->machine.pacing.byte_by_byte = state.range(1) != 0;
        const int64_t start = run->clock.now_us();
        state.ResumeTiming();

        run->core.program.program();

        state.PauseTiming();
        if (!bench_chip_passed(run->core))
            state.SkipWithError("the chip did not pass");
        const int64_t end = run->clock.now_us();
        const auto& pauses = run->clock.pauses;
        const int64_t wire = covered_us(run->wire, start, end);
        const int64_t paused = covered_us(pauses, start, end);
        const int64_t wire_or_pause = covered_us(joined(run->wire, pauses), start, end);
        const int64_t all = covered_us(joined(joined(run->wire, pauses), run->board_work), start, end);
        elapsed_s = double(end - start) / 1e6;
        wire_s = double(wire) / 1e6;
        pauses_s = double(paused) / 1e6;
        overlap_s = double(wire + paused - wire_or_pause) / 1e6;
        board_s = double(all - wire_or_pause) / 1e6;
        host_s = double(end - start - all) / 1e6;
        run.reset();
        state.ResumeTiming();
    }
    const double covered_s = elapsed_s - host_s;
    state.counters["virtual_s"] = elapsed_s;
    state.counters["wire_s"] = wire_s;
    state.counters["pauses_s"] = pauses_s;
    state.counters["overlap_s"] = overlap_s;
    state.counters["board_s"] = board_s;
    state.counters["beyond_s"] = host_s;
    state.counters["beyond_pct"] = covered_s > 0 ? host_s / covered_s * 100 : 0;
}
// polling_ticks 0: the waits wake when the reply has come; 1: on their polling
// ticks. byte_by_byte 1: the board's replies reach the program one byte at a
// time, as a UART hands them over.
BENCHMARK(BM_ProgramWholeChip)
    ->ArgNames({"polling_ticks", "byte_by_byte"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
