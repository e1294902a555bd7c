// The largest image a core format allows: a 16-bit core of 65528 program
// words (whole rows within four hex digits) with 1024 EEPROM bytes.
#include "bench_image.h"

#include <benchmark/benchmark.h>

namespace {

struct LargestImage : BenchImage {
    LargestImage() : BenchImage(3, 65528, 1024) {}

    // A whole chip read: every word different, printable and not.
    static QString read_result()
    {
        QString text;
        text.reserve(65528 * 4);
        for (int i = 0; i < 65528; ++i)
            text += QStringLiteral("%1").arg((i * 2654435761u) & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
        return text;
    }
};

void BM_clrbuffer(benchmark::State& state)
{
    LargestImage im;
    for (auto _ : state)
        im.image.clrbuffer();
}
BENCHMARK(BM_clrbuffer)->Unit(benchmark::kMillisecond);

void BM_str_rom_to_buffer(benchmark::State& state)
{
    LargestImage im;
    const QString result = LargestImage::read_result();
    for (auto _ : state) {
        im.image.rom_image_hex = result;
        im.image.str_rom_to_buffer();
    }
}
BENCHMARK(BM_str_rom_to_buffer)->Unit(benchmark::kMillisecond);

// A chip read as it runs: the clear, then the whole program memory spread.
void BM_clrbuffer_and_str_rom_to_buffer(benchmark::State& state)
{
    LargestImage im;
    const QString result = LargestImage::read_result();
    for (auto _ : state) {
        im.image.clrbuffer();
        im.image.rom_image_hex = result;
        im.image.str_rom_to_buffer();
    }
}
BENCHMARK(BM_clrbuffer_and_str_rom_to_buffer)->Unit(benchmark::kMillisecond);

void BM_buffer_rom(benchmark::State& state)
{
    LargestImage im;
    im.image.rom_image_hex = LargestImage::read_result();
    im.image.str_rom_to_buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(im.image.buffer_rom());
}
BENCHMARK(BM_buffer_rom)->Unit(benchmark::kMillisecond);

void BM_calc_checksum(benchmark::State& state)
{
    LargestImage im;
    im.image.rom_image_hex = LargestImage::read_result();
    im.image.str_rom_to_buffer();
    for (auto _ : state)
        im.image.calc_checksum();
}
BENCHMARK(BM_calc_checksum)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
