/*
 * Builds the hex-text chip parameter block for the board and vets a chip record first. power_code
 * maps the power-sequence code for ICSP and Vpp-first, chip_info_block joins the fields in block
 * order, and invalid_block_key names the first field that would not fit.
 */
#include "link/chip_block.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"

// In ICSP mode, Vpp-first always gives "03"; otherwise "02" becomes "01" and "04" becomes "03". In
// socket mode, Vpp-first turns "01" into "03" and "02" into "04". Every other code passes through
// unchanged.
QString power_code(const QString& p, bool icsp_mode, bool vpp_first)
{
    if (icsp_mode) {
        if (vpp_first)
            return QStringLiteral("03");
        if (p == QLatin1String("02"))
            return QStringLiteral("01");
        if (p == QLatin1String("04"))
            return QStringLiteral("03");
        return p;
    }
    if (p == QLatin1String("01"))
        return vpp_first ? QStringLiteral("03") : p;
    if (p == QLatin1String("02"))
        return vpp_first ? QStringLiteral("04") : p;
    return p;
}

QString chip_info_block(const Tchip_param& chip, bool icsp_menu, bool vpp_first)
{
    // Each size becomes four hex digits, high byte first, after the "03" lead; for example,
    // rom_size 2048 gives "0800". ICSP mode applies when the chip is ICSP-only or the menu chose
    // it.
    const QString rom = int_to_hex(chip.rom_size, 4);
    const QString eeprom = int_to_hex(chip.eeprom_size, 4);
    return QStringLiteral("03") + rom.left(2) + rom.mid(2, 2) + eeprom.left(2) + eeprom.mid(2, 2) + chip.core_type +
           chip.program_flags + chip.program_delay +
           power_code(chip.power_sequence, chip.icsp_only || icsp_menu, vpp_first) + chip.erase_mode +
           chip.program_tries + chip.over_program;
}

// The length must match exactly, and only ASCII hex digits of either case pass: "0a" passes for 2
// digits, while "0G" and "A" fail.
bool is_hex_digits(const QString& text, int digits)
{
    if (text.size() != digits)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

namespace {

// The block carries each size in four hex digits.
constexpr int64_t block_size_max = 0xFFFF;

// For example, with step 8 and a window maximum of 0x2000, 0x1FF8 passes while 0x1FFC fails the
// step test.
bool size_fits(int64_t size, int64_t window_max, int step)
{
    return size >= 0 && size % step == 0 && size <= block_size_max && size <= window_max;
}

} // namespace

QString invalid_block_key(const Tchip_param& chip)
{
    // Checks follow the block's field order and return the first failing key, and an empty result
    // means the block can be built. An unknown chip_bit fails before anything else.
    const CoreFormatInfo* w = core_format(chip.chip_bit);
    if (!w)
        return QStringLiteral("CHIPbit");
    if (!size_fits(chip.rom_size, w->block_rom_max, w->block_rom_step))
        return QStringLiteral("ROMsize");
    if (!size_fits(chip.eeprom_size, w->block_eeprom_max, w->block_eeprom_step))
        return QStringLiteral("EEPROMsize");
    const struct {
        const QString& value;
        const char* key;
    } bytes[] = {
        {.value = chip.core_type, .key = "CoreType"},
        {.value = chip.program_flags, .key = "ProgramFlags"},
        {.value = chip.program_delay, .key = "ProgramDelay"},
        {.value = chip.power_sequence, .key = "PowerSequence"},
        {.value = chip.erase_mode, .key = "EraseMode"},
        {.value = chip.program_tries, .key = "ProgramTries"},
        {.value = chip.over_program, .key = "OverProgram"},
    };
    for (const auto& b : bytes)
        if (!is_hex_digits(b.value, 2))
            return QLatin1String(b.key);
    // The blank word is checked at the core format's cell width, not at a fixed two digits.
    if (!is_hex_digits(chip.rom_blank_word, w->cell_digits))
        return QStringLiteral("ROMblank");
    return {};
}
