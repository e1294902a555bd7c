// A whole Program of a 16F877A-sized chip (8192 words, 256 EEPROM bytes, ID
// and configuration, read back) against the simulated board on a 38400-baud
// wire, in virtual time. Two figures: the virtual time the command takes
// beyond the wire time of its bytes and its fixed pauses (sleeps), and the
// host's own CPU time for the run (the benchmark's CPU column).
#include "app/app_core.h"
#include "app/texts_zh/texts_zh.h"
#include "platform/file_stamp.h"
#include "support/recording_sound.h"
#include "support/silent_ui.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"
#include "whole_program.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Counts the fixed pauses: every sleep and settle pause of the program. The polling waits go
// through wait_ms and count only for the time they really wait; with
// `polling_ticks` they sleep their whole tick, as a plain sleep would, for
// comparison.
class PauseCountingClock : public VirtualClock {
public:
    void sleep_ms(int ms) override
    {
        if (ms > 0)
            slept_us += int64_t(ms) * 1000;
        VirtualClock::sleep_ms(ms);
    }
    void pause_ms(int ms) override
    {
        if (ms > 0)
            slept_us += int64_t(ms) * 1000;
        VirtualClock::pause_ms(ms);
    }
    void wait_ms(int ms) override
    {
        if (polling_ticks)
            VirtualClock::sleep_ms(ms);
        else
            VirtualClock::wait_ms(ms);
    }
    int64_t slept_us = 0;
    bool polling_ticks = false;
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
    }

    // The wire time of everything that went over the wire during the command,
    // but its last "01", which the command does not wait for.
    int64_t wire_us() const
    {
        int64_t bytes = 0;
        QStringList lines = machine.transcript;
        if (!lines.isEmpty() && lines.last() == QStringLiteral("host 01"))
            lines.removeLast();
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("host ")) || line.startsWith(QLatin1String("board ")))
                bytes += (line.size() - line.indexOf(u' ') - 1) / 2;
        return SimMachine::wire_us(bytes);
    }
};

// The fixed pauses overlap the wire time of the command they follow, so the
// sum of the two can come out a little above the time the command takes.
void BM_ProgramWholeChip(benchmark::State& state)
{
    double elapsed_s = 0, wire_s = 0, pauses_s = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<ProgramRun>();
        run->clock.polling_ticks = state.range(0) != 0;
        run->machine.pacing.byte_by_byte = state.range(1) != 0;
        run->clock.slept_us = 0;
        const int64_t start = run->clock.now_us();
        state.ResumeTiming();

        run->core.program.program();

        state.PauseTiming();
        if (!bench_chip_passed(run->core))
            state.SkipWithError("the chip did not pass");
        elapsed_s = double(run->clock.now_us() - start) / 1e6;
        wire_s = double(run->wire_us()) / 1e6;
        pauses_s = double(run->clock.slept_us) / 1e6;
        run.reset();
        state.ResumeTiming();
    }
    const double baseline_s = wire_s + pauses_s;
    state.counters["virtual_s"] = elapsed_s;
    state.counters["wire_s"] = wire_s;
    state.counters["pauses_s"] = pauses_s;
    state.counters["beyond_pct"] = baseline_s > 0 ? (elapsed_s - baseline_s) / baseline_s * 100 : 0;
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
