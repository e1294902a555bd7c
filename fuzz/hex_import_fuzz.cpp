// Feeds arbitrary files to the readers of every core format and checks what
// they leave in the image.
//
// Input: eight bytes that choose the chip and the reading, then the file.
//   0: core format (chip_bit 1 + value mod 5); bit 3 raw image, bit 4 the
//      two-character EEPROM form, bit 5 bandgap bits, bit 6 a second
//      configuration word, bit 7 damaged cells before reading
//   1: program memory 8 + 5 * value locations (also sizes that are not whole rows)
//   2: data EEPROM (3 * value) mod 300 bytes (also none, and 1 to 7)
//   3, 4: blank value of configuration word 1 (also bits the core does not have)
//   5: bits forced to 1 in word 1, shifted by 4
//   6, 7: the first damaged program cell and the step to the next two
//
// Oracle, on top of the sanitizers: the grid keeps its rows, and no cell but
// the data and character cells changes; every data cell and label the reader
// changed holds full-width hex text:
//   program cell: 4 hex digits of at most 12, 14 or 16 bits by the core format
//     (2 digits for a byte memory);
//   EEPROM cell: 2 hex digits;
//   lab_id1: "0x" and 8 hex digits, 16 for the 16-bit core;
//   lab_fuse1..7: "0x" and 4 hex digits;
//   lab_band: "BandGap  " and two binary digits;
// and every character cell shows one of the character forms of its data cell.
#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/buffer_presentation.h"
#include "image/hex_import.h"
#include "image/image_model.h"
#include "platform/clock.h"
#include "state/context.h"
#include "state/edition.h"
#include "support/silent_ui.h"
#include "support/test_chip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class NoClock : public Clock {
public:
    int64_t now_ms() const override { return 0; }
    int64_t now_us() const override { return 0; }
    void sleep_ms(int) override {}
    void wait_us(int64_t) override {}
    void process_events() override {}
    std::unique_ptr<Timer> make_timer() override { return nullptr; }
};

Edition edition(bool two_char)
{
    Edition e{};
    e.link_text = [](LinkText) { return QString(); };
    e.app_text = [](AppText) { return QString(); };
    e.catalogue_text = [](CatalogueText) { return QString(); };
    e.image_text = [](ImageText) { return QString(); };
    e.operations_text = [](OpsText) { return QString(); };
    e.production_text = [](ProductionText) { return QString(); };
    e.eeprom14_hex_two_char_form = two_char;
    return e;
}

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "oracle: %s: \"%s\"\n", what, detail.toUtf8().constData());
    std::abort();
}

bool hex_digits(QStringView t, qsizetype from, qsizetype n)
{
    if (t.size() != from + n)
        return false;
    for (qsizetype i = from; i < t.size(); ++i)
        if (hex_digit_strict(t[i]) < 0)
            return false;
    return true;
}

bool program_cell(QStringView t, int chip_bit)
{
    if (chip_bit == 4)
        return hex_digits(t, 0, 2);
    if (!hex_digits(t, 0, 4))
        return false;
    const int v = t.toString().toInt(nullptr, 16);
    return v <= (chip_bit == 1 ? 0x0FFF : chip_bit == 2 ? 0x3FFF : 0xFFFF);
}

const QString kDamage[] = {QString(), QStringLiteral("3"), QStringLiteral("3FFFF"), QStringLiteral("zz3F"),
                           QStringLiteral("GG"), QStringLiteral("3F")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHead = 8;
    if (size < kHead)
        return 0;
    static NoClock clock;
    static SilentUi ui;
    static const Edition one_char = edition(false);
    static const Edition two_char = edition(true);

    const uint8_t mode = data[0];
    Tchip_param chip;
    chip.fuse_blank[1] = data[3] << 8 | data[4];
    chip.fuse_or = data[5] << 4;
    chip.band_gap = mode & 0x20;
    chip.fuse_enabled[2] = mode & 0x40;
    const ImageFileKind kind = (mode & 0x08) ? ImageFileKind::Raw : ImageFileKind::IntelHex;

    Context ctx{clock, ui, (mode & 0x10) ? two_char : one_char};
    BufferImage image(ctx, chip);
    choose_test_chip(chip, image, 1 + mode % 5, 8 + 5 * int64_t(data[1]), (3 * data[2]) % 300);
    if (mode & 0x80) {
        // Cells the reader may build words on; it must not take their damage over.
        for (int i = 0; i < 3; ++i)
            image.set_rom_cell((data[6] + i * data[7]) % std::max<int64_t>(image.rom_cells(), 1), kDamage[(data[7] + i) % 6]);
    }
    const BufferImage before(image);

    read_image_bytes(image, QByteArray(reinterpret_cast<const char*>(data) + kHead, qsizetype(size - kHead)), kind);

    if (image.row_count() != before.row_count())
        fail("rows", QString::number(image.row_count()));
    const int first_eeprom_row = image.rom_rows() + 2;
    for (int row = 0; row < image.row_count(); ++row) {
        const bool rom = row >= 1 && row <= image.rom_rows();
        const bool eeprom = image.has_eeprom_area() && row >= first_eeprom_row;
        for (int col = 0; col < BufferImage::kColumns; ++col) {
            const QString& now = image.cell(row, col);
            const QString& was = before.cell(row, col);
            const bool data_col = col >= 1 && col <= 8;
            const bool char_col = col >= 10 && col <= 17;
            if (!(rom || eeprom) || !(data_col || char_col)) {
                if (now != was)
                    fail("a cell outside the data changed", now);
                continue;
            }
            if (data_col) {
                const bool good = rom ? program_cell(now, chip.chip_bit) : hex_digits(now, 0, 2);
                if (!good && now != was)
                    fail(rom ? "program cell" : "EEPROM cell", now);
                continue;
            }
            const QString& cell = image.cell(row, col - BufferImage::kCharOffset);
            const bool shows = rom ? now == char_form(image.rom_char_form(), cell)
                                   : (now == char_form(CharForm::OneChar, cell)
                                      || now == char_form(CharForm::TwoChar, cell));
            if (!shows && !(now == was && cell == before.cell(row, col - BufferImage::kCharOffset)))
                fail("character cell", now + QStringLiteral(" for ") + cell);
        }
    }
    const QString& id = image.lab_id1();
    if (id != before.lab_id1() && !(id.startsWith(QLatin1String("0x")) && hex_digits(id, 2, chip.chip_bit == 3 ? 16 : 8)))
        fail("lab_id1", id);
    for (int k = 1; k <= 7; ++k) {
        const QString& f = image.lab_fuse(k);
        if (f != before.lab_fuse(k) && !(f.startsWith(QLatin1String("0x")) && hex_digits(f, 2, 4)))
            fail("lab_fuse", f);
    }
    const QString& band = image.lab_band();
    if (band != before.lab_band() && !(band.size() == 11 && band.startsWith(BufferImage::band_prefix())
                                       && (band[9] == u'0' || band[9] == u'1') && (band[10] == u'0' || band[10] == u'1')))
        fail("lab_band", band);
    return 0;
}
