#include "production/serial_advance.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "image/serial_number_settings.h"
#include "platform/clock.h"

#include <optional>

namespace {

constexpr int32_t kMaxStepHex = 0xFF;
constexpr int32_t kMaxStepDecimal = 99;

// One unit of the number: a whole cell, or the low byte of a word cell.
struct UnitKind {
    int digits;
    int64_t limit;
    bool low_byte;
};

// The unit of the number's region for the chip, or none where the chip's core
// format has no program words to count in.
std::optional<UnitKind> unit_kind(const SerialNumberSettings& s, int chip_bit)
{
    const bool hex = s.inc_16bit;
    const UnitKind byte{.digits = 2, .limit = hex ? 0x100 : 100, .low_byte = false};
    const CoreFormatInfo* format = core_format(chip_bit);
    if (!s.inc_rom || (format && format->cell_digits == 2))
        return byte;
    if (s.inc_nohigh)
        return UnitKind{.digits = 2, .limit = byte.limit, .low_byte = true};
    if (!format)
        return std::nullopt;
    // A word counts up to its value bits; in decimal up to the number whose
    // digits, read as hex, first pass them (0x4000: 4000).
    const int64_t range = int64_t(format->word_mask) + 1;
    return UnitKind{.digits = format->cell_digits,
                    .limit = hex ? range : QString::number(range, 16).toLongLong(),
                    .low_byte = false};
}

int64_t unit_value(const QString& text, bool hex)
{
    if (hex)
        return hex_to_int(text);
    // Decimal counting reads every character that is no digit as 0: the blank
    // word 3FFF counts as 3000.
    int64_t v = 0;
    for (const QChar c : text)
        v = v * 10 + (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0);
    return v;
}

QString unit_text(int64_t v, const UnitKind& unit, bool hex)
{
    return hex ? int_to_hex(v, unit.digits) : QString::number(v).rightJustified(unit.digits, u'0');
}

void advance_id(BufferImage& image, const SerialNumberSettings& s)
{
    if (!s.inc_16bit || !id_takes_serial_number(image.chip().chip_bit))
        return;
    const QString& caption = image.lab_id1();
    // The ID counts modulo 2^32 in its last eight digits.
    const uint32_t v = uint32_t(hex_to_int(caption.right(8))) + uint32_t(s.inc_step);
    const QString digits = int_to_hex(v, 8);
    const int kept = core_format(image.chip().chip_bit)->id_label_digits() - 8;
    image.set_lab_id1(QStringLiteral("0x") + caption.mid(2, kept) + digits);
}

void advance_cells(BufferImage& image, const SerialNumberSettings& s, const UnitKind& unit)
{
    const bool hex = s.inc_16bit;
    const int step = s.inc_hiadd ? -1 : 1;
    const int64_t first = s.inc_hiadd ? s.inc_end_add : s.inc_start_add;
    const int64_t count = int64_t(s.inc_end_add) - s.inc_start_add + 1;
    int64_t add = s.inc_step;
    for (int64_t i = 0; i < count; ++i) {
        const BufferImage::CellPos pos = s.inc_rom ? image.rom_pos(first + i * step) : image.eeprom_pos(first + i * step);
        const QString cell = image.data_at(pos);
        const QString text = unit.low_byte ? cell.mid(2, 2) : cell;
        // A cell that is no hex text reads as -1; it never goes below 0.
        const int64_t v = std::max<int64_t>(unit_value(text, hex) + add, 0);
        const QString written = unit_text(v % unit.limit, unit, hex);
        image.set_data(pos, unit.low_byte ? cell.left(2) + written : written);
        // What is left over carries into the next unit; past the last it is dropped.
        add = v / unit.limit;
        if (add == 0)
            break;
    }
}

} // namespace

SerialSettingsFault check_serial_settings(const SerialNumberSettings& s, const BufferImage& image)
{
    const int32_t max_step = s.inc_16bit ? kMaxStepHex : kMaxStepDecimal;
    if (s.inc_step < 0 || s.inc_step > max_step)
        return SerialSettingsFault::StepOutOfRange;
    if (!s.inc_rom && !s.inc_eeprom)
        return SerialSettingsFault::None;
    const int64_t cells = s.inc_rom ? image.rom_cells() : image.eeprom_cells();
    if (s.inc_start_add < 0 || s.inc_start_add >= cells)
        return s.inc_rom ? SerialSettingsFault::StartOutsideRom : SerialSettingsFault::StartOutsideEeprom;
    if (s.inc_end_add < 0 || s.inc_end_add >= cells)
        return s.inc_rom ? SerialSettingsFault::EndOutsideRom : SerialSettingsFault::EndOutsideEeprom;
    if (s.inc_end_add < s.inc_start_add)
        return SerialSettingsFault::EndBeforeStart;
    return SerialSettingsFault::None;
}

void advance_serial_number(BufferImage& image, Clock& clock)
{
    const SerialNumberSettings& s = image.serial;
    const SerialSettingsFault fault = check_serial_settings(s, image);
    // An end below the start visits no unit, as a walk from start to end would.
    if (fault != SerialSettingsFault::None && fault != SerialSettingsFault::EndBeforeStart)
        return;
    if (!s.inc_rom && !s.inc_eeprom) {
        advance_id(image, s);
        pump_delay(clock, 1);
        return;
    }
    const std::optional<UnitKind> unit = unit_kind(s, image.chip().chip_bit);
    if (!unit)
        return;
    if (fault == SerialSettingsFault::None)
        advance_cells(image, s, *unit);
    image.calc_checksum();
}

bool id_takes_serial_number(int32_t chip_bit)
{
    const CoreFormatInfo* format = core_format(chip_bit);
    return format && format->id_bytes > 0 && !format->id_follows_program;
}
