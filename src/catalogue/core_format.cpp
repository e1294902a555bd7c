#include "catalogue/core_format.h"

namespace {

using L = QLatin1StringView;

constexpr CoreFormatInfo kFormats[] = {
    // Program memory and the four ID words (after it) stay below the
    // configuration word at word 0xFFF; EEPROM bytes in words from word 0x2100.
    {CoreFormat::Core12, "12-bit core", 4, 0x0FFF,
     0x1FFE, -1, true, 4, 0x1FFE, 1, 0x4200, 2,
     0xFFF - 4, 8, (0x10000 - 0x4200) / 2, 8,
     L("0x0FFF"), L("0x3FFF"), L("0xFFFFFFFF"), L(".."), false, false, L("0C")},
    // Program memory below the ID words at word 0x2000; configuration words at
    // 0x2007 and 0x2008; EEPROM as for the 12-bit core.
    {CoreFormat::Core14, "14-bit core", 4, 0x3FFF,
     0x4000, 0x4000, false, 4, 0x400E, 2, 0x4200, 2,
     0x2000, 8, (0x10000 - 0x4200) / 2, 8,
     L("0x3FFF"), L("0x3FFF"), L("0xFFFFFFFF"), L("?."), true, false, L("34")},
    // Program memory below the ID bytes at 0x200000; seven configuration
    // words at 0x300000; EEPROM bytes from 0xF00000, in records of 16.
    {CoreFormat::Core16, "16-bit core", 4, 0xFFFF,
     0x200000, 0x200000, false, 8, 0x300000, 7, 0xF00000, 1,
     0x100000, 8, 0x10000, 16,
     L("0xFFFF"), L("0xFFFF"), L("0xFFFFFFFFFFFFFFFF"), L(".."), false, false, L("")},
    // Bytes at four-digit addresses, 16 a record; no EEPROM records.
    {CoreFormat::Bytes, "byte memory", 2, 0xFF,
     -1, -1, false, 0, -1, 0, -1, 0,
     0x10000, 16, 0xFFFF, 8,
     L("0xFFFF"), L("0x3FFF"), L("0xFFFFFFFF"), L("."), false, true, L("")},
    // Words at four-digit byte addresses; no EEPROM records.
    {CoreFormat::Words, "word memory", 4, 0xFFFF,
     -1, -1, false, 0, -1, 0, -1, 0,
     0x8000, 8, 0xFFFF, 8,
     L("0xFFFF"), L("0x3FFF"), L("0xFFFFFFFF"), L(".."), false, true, L("")},
};

} // namespace

const CoreFormatInfo* core_format(int32_t chip_bit)
{
    for (const CoreFormatInfo& f : kFormats)
        if (int32_t(f.format) == chip_bit)
            return &f;
    return nullptr;
}

const CoreFormatInfo& core_format(CoreFormat format) { return *core_format(int32_t(format)); }

std::span<const CoreFormatInfo> core_formats() { return kFormats; }
