#include "link/chip_block.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"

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
    const QString rom = int_to_hex(chip.rom_size, 4);
    const QString eeprom = int_to_hex(chip.eeprom_size, 4);
    return QStringLiteral("03") + rom.left(2) + rom.mid(2, 2) + eeprom.left(2) + eeprom.mid(2, 2) + chip.core_type +
           chip.program_flags + chip.program_delay +
           power_code(chip.power_sequence, chip.icsp_only || icsp_menu, vpp_first) + chip.erase_mode +
           chip.program_tries + chip.over_program;
}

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

// What the HEX layout of a core format can hold, in locations of its memories.
struct Window {
    int64_t rom_max;
    int rom_step; // whole records
    int64_t eeprom_max;
    int eeprom_step;
};

bool window_of(int chip_bit, Window& w)
{
    switch (chip_bit) {
    case 1: // program memory and the four ID words stay below the configuration word 0xFFF;
            // EEPROM words from 0x2100, byte address fields of four digits
        w = {0xFFF - 4, 8, (0x10000 - 0x4200) / 2, 8};
        return true;
    case 2: // program memory below the ID words at 0x2000; EEPROM as for the 12-bit core
        w = {0x2000, 8, (0x10000 - 0x4200) / 2, 8};
        return true;
    case 3: // program memory below the ID area at byte 0x200000; EEPROM records of 16 bytes
        w = {0x100000, 8, 0x10000, 16};
        return true;
    case 4: // 16-byte records at four-digit byte addresses; no EEPROM records
        w = {0x10000, 16, 0xFFFF, 8};
        return true;
    case 5: // words at four-digit byte addresses; no EEPROM records
        w = {0x8000, 8, 0xFFFF, 8};
        return true;
    default:
        return false;
    }
}

// The block carries each size in four hex digits.
constexpr int64_t block_size_max = 0xFFFF;

bool size_fits(int64_t size, int64_t window_max, int step)
{
    return size >= 0 && size % step == 0 && size <= block_size_max && size <= window_max;
}

} // namespace

QString invalid_block_key(const Tchip_param& chip)
{
    Window w{};
    if (!window_of(chip.chip_bit, w))
        return QStringLiteral("CHIPbit");
    if (!size_fits(chip.rom_size, w.rom_max, w.rom_step))
        return QStringLiteral("ROMsize");
    if (!size_fits(chip.eeprom_size, w.eeprom_max, w.eeprom_step))
        return QStringLiteral("EEPROMsize");
    const struct {
        const QString& value;
        const char* key;
    } bytes[] = {
        {chip.core_type, "CoreType"},         {chip.program_flags, "ProgramFlags"},
        {chip.program_delay, "ProgramDelay"}, {chip.power_sequence, "PowerSequence"},
        {chip.erase_mode, "EraseMode"},       {chip.program_tries, "ProgramTries"},
        {chip.over_program, "OverProgram"},
    };
    for (const auto& b : bytes)
        if (!is_hex_digits(b.value, 2))
            return QLatin1String(b.key);
    if (!is_hex_digits(chip.rom_blank_word, chip.chip_bit == 4 ? 2 : 4))
        return QStringLiteral("ROMblank");
    return {};
}
