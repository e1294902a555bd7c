// Reading and writing the HEX files of the largest chip of each core format,
// with every cell different, among them a 16-bit image of 32768 words with
// 1024 EEPROM bytes; the image is watched by a view, as in the program.
#include "bench_image.h"
#include "image/hex_export.h"
#include "image/hex_import.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Chip {
    const char* name;
    int chip_bit;
    int64_t rom_size;
    int32_t eeprom_size;
};

// 16F57, 16F877A, 18F4620, 24C256, 93C86.
const Chip kChips[] = {
    {.name = "core12_2048", .chip_bit = 1, .rom_size = 2048, .eeprom_size = 0},
    {.name = "core14_8192_ee256", .chip_bit = 2, .rom_size = 8192, .eeprom_size = 256},
    {.name = "core16_32768_ee1024", .chip_bit = 3, .rom_size = 32768, .eeprom_size = 1024},
    {.name = "bytes_32768", .chip_bit = 4, .rom_size = 32768, .eeprom_size = 0},
    {.name = "words_1024", .chip_bit = 5, .rom_size = 1024, .eeprom_size = 0},
};

struct FilledImage : BenchImage {
    QTemporaryDir dir;
    QString hex_path = dir.filePath(QStringLiteral("image.hex"));
    QString raw_path = dir.filePath(QStringLiteral("image.bin"));

    explicit FilledImage(const Chip& c) : BenchImage(c.chip_bit, c.rom_size, c.eeprom_size)
    {
        chip.fuse_enabled[2] = c.chip_bit == 3;
        image.observe([](ImageChange) {});
        const unsigned mask = c.chip_bit == 1 ? 0x0FFF : c.chip_bit == 2 ? 0x3FFF : 0xFFFF;
        const int digits = c.chip_bit == 4 ? 2 : 4;
        for (int64_t a = 0; a < image.rom_cells(); ++a) {
            const unsigned v = (unsigned(a * 2654435761u) >> 7) & (digits == 2 ? 0xFF : mask);
            image.set_rom_cell(a, QString::number(v, 16).rightJustified(digits, u'0').toUpper(), image.rom_char_form());
        }
        for (int64_t b = 0; b < image.eeprom_cells(); ++b)
            image.set_eeprom_cell(b, QString::number(b & 0xFF, 16).rightJustified(2, u'0').toUpper(),
                                  image.eeprom_hex_char_form());
        export_hex_file(image, hex_path);
        QFile raw(raw_path);
        raw.open(QIODevice::WriteOnly);
        raw.write(QByteArray(qsizetype(c.chip_bit == 4 ? c.rom_size : 2 * c.rom_size), '\x5A'));
    }
};

using Step = void (*)(FilledImage&);

const std::pair<const char*, Step> kSteps[] = {
    // The start-up read: the file into the image as it stands.
    {"read_hex", [](FilledImage& f) { benchmark::DoNotOptimize(read_image_file(f.image, f.hex_path)); }},
    // The load command: the blank image, then the file.
    {"load_hex",
     [](FilledImage& f) {
         f.image.clrbuffer();
         benchmark::DoNotOptimize(read_image_file(f.image, f.hex_path));
     }},
    {"read_raw", [](FilledImage& f) { benchmark::DoNotOptimize(read_image_file(f.image, f.raw_path)); }},
    // The file watch's reload: into a copy, taken over when it read well.
    {"reload_hex_into_copy",
     [](FilledImage& f) {
         BufferImage copy(f.image);
         if (read_image_file(copy, f.hex_path).ok())
             f.image.take_content(std::move(copy));
     }},
    {"write_hex", [](FilledImage& f) { benchmark::DoNotOptimize(export_hex_file(f.image, f.hex_path)); }},
    // The text alone, without the file.
    {"hex_text",
     [](FilledImage& f) { benchmark::DoNotOptimize(hex_file_text(f.image, CoreFormat(f.chip.chip_bit))); }},
};

void run(benchmark::State& state, Chip c, Step step)
{
    FilledImage f(c);
    for (auto _ : state)
        step(f);
}

const int registered = [] {
    for (const auto& [name, step] : kSteps)
        for (const Chip& c : kChips)
            benchmark::RegisterBenchmark((std::string(name) + "/" + c.name).c_str(), run, c, step)
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
