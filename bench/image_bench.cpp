// The largest image a core format allows: a 16-bit core of 65528 program
// words (whole rows within four hex digits) with 1024 EEPROM bytes.
#include "app/texts_zh/texts_zh.h"
#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "platform/context.h"
#include "platform/qt_clock.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

namespace {

class SilentUi : public Ui {
public:
    void message(const QString&, const QString&, MsgIcon) override {}
    bool question(const QString&, const QString&) override { return false; }
    void error_report(const QString&) override {}
    void set_status(const QString&) override {}
    void set_model_line(const QString&) override {}
    void set_port_label(const QString&) override {}
    void set_port_label_enabled(bool) override {}
    void set_progress_max(int) override {}
    void set_progress(int) override {}
    QString open_file_name(const QString&) override { return {}; }
    QString save_file_name(const QString&, const QString&) override { return {}; }
    void set_wait_cursor(bool) override {}
};

struct LargestImage {
    QtClock clock;
    SilentUi ui;
    Context ctx{clock, ui, chinese_edition(), QString()};
    Tchip_param chip;
    BufferImage image{ctx, chip};

    LargestImage()
    {
        chip.chip_bit = 3;
        chip.rom_size = 65528;
        chip.eeprom_size = 1024;
        chip.rom_blank_word = QStringLiteral("FFFF");
        image.clrwindows();
        image.clrbuffer();
    }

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
