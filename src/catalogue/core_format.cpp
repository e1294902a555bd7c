/*
 * Holds the memory layout of each CHIPbit code in one constant table and finds a layout by linear
 * search on its code. Callers choose between a nullable lookup for codes read from chip records, a
 * reference lookup for a known `CoreFormat`, and a lookup with a fallback format. Every
 * `CoreFormat` value has a row, so the reference lookup always finds one. `core_formats` exposes
 * the whole table in code order.
 */
#include "catalogue/core_format.h"

namespace {

using L = QLatin1StringView;

// HEX positions are byte addresses, twice the word addresses of the word cores. Examples: 12-bit
// configuration word 0xFFF is at 0x1FFE, and EEPROM word 0x2100 is at 0x4200; 14-bit configuration
// word 0x2007 is at 0x400E. The 12- and 14-bit EEPROM block limit is (0x10000 - 0x4200) / 2 =
// 0x5F00 bytes, one per two-byte stride. The 16-bit core is byte-addressed, hence stride 1. For
// the 12-bit core the ID label shows 8 digits, since "0xFFFFFFFF" minus the prefix is 8, while its
// ID entry takes 16. Serial formats use -1 for areas that are absent from the file.
constexpr CoreFormatInfo kFormats[] = {
    // Program memory and the four ID words (after it) stay below the
    // configuration word at word 0xFFF; EEPROM bytes in words from word 0x2100.
    {.format = CoreFormat::Core12,
     .name = "12-bit core",
     .cell_digits = 4,
     .word_mask = 0x0FFF,
     .program_end = 0x1FFE,
     .id_at = -1,
     .id_follows_program = true,
     .id_bytes = 4,
     .id_entry_digits = 16,
     .config_at = 0x1FFE,
     .config_words = 1,
     .config_words_fixed = false,
     .eeprom_at = 0x4200,
     .eeprom_stride = 2,
     .block_rom_max = 0xFFF - 4,
     .block_rom_step = 8,
     .block_eeprom_max = (0x10000 - 0x4200) / 2,
     .block_eeprom_step = 8,
     .fuse1_blank = L("0x0FFF"),
     .fuse2_blank = L("0x3FFF"),
     .id_blank = L("0xFFFFFFFF"),
     .rom_blank_chars = L(".."),
     .eeprom_hex_edition_form = false,
     .serial_memory = false,
     .rom_write_read_back = false,
     .id_config_after_rom_read = false,
     .cal_opcode = L("0C")},
    // Program memory below the ID words at word 0x2000; configuration words at
    // 0x2007 and 0x2008; EEPROM as for the 12-bit core.
    {.format = CoreFormat::Core14,
     .name = "14-bit core",
     .cell_digits = 4,
     .word_mask = 0x3FFF,
     .program_end = 0x4000,
     .id_at = 0x4000,
     .id_follows_program = false,
     .id_bytes = 4,
     .id_entry_digits = 8,
     .config_at = 0x400E,
     .config_words = 2,
     .config_words_fixed = false,
     .eeprom_at = 0x4200,
     .eeprom_stride = 2,
     .block_rom_max = 0x2000,
     .block_rom_step = 8,
     .block_eeprom_max = (0x10000 - 0x4200) / 2,
     .block_eeprom_step = 8,
     .fuse1_blank = L("0x3FFF"),
     .fuse2_blank = L("0x3FFF"),
     .id_blank = L("0xFFFFFFFF"),
     .rom_blank_chars = L("?."),
     .eeprom_hex_edition_form = true,
     .serial_memory = false,
     .rom_write_read_back = false,
     .id_config_after_rom_read = false,
     .cal_opcode = L("34")},
    // Program memory below the ID bytes at 0x200000; seven configuration
    // words at 0x300000; EEPROM bytes from 0xF00000, in records of 16.
    {.format = CoreFormat::Core16,
     .name = "16-bit core",
     .cell_digits = 4,
     .word_mask = 0xFFFF,
     .program_end = 0x200000,
     .id_at = 0x200000,
     .id_follows_program = false,
     .id_bytes = 8,
     .id_entry_digits = 16,
     .config_at = 0x300000,
     .config_words = 7,
     .config_words_fixed = true,
     .eeprom_at = 0xF00000,
     .eeprom_stride = 1,
     .block_rom_max = 0x100000,
     .block_rom_step = 8,
     .block_eeprom_max = 0x10000,
     .block_eeprom_step = 16,
     .fuse1_blank = L("0xFFFF"),
     .fuse2_blank = L("0xFFFF"),
     .id_blank = L("0xFFFFFFFFFFFFFFFF"),
     .rom_blank_chars = L(".."),
     .eeprom_hex_edition_form = false,
     .serial_memory = false,
     .rom_write_read_back = true,
     .id_config_after_rom_read = true,
     .cal_opcode = L("")},
    // Bytes at four-digit addresses, 16 a record; no EEPROM records.
    {.format = CoreFormat::Bytes,
     .name = "byte memory",
     .cell_digits = 2,
     .word_mask = 0xFF,
     .program_end = -1,
     .id_at = -1,
     .id_follows_program = false,
     .id_bytes = 0,
     .id_entry_digits = 16,
     .config_at = -1,
     .config_words = 0,
     .config_words_fixed = false,
     .eeprom_at = -1,
     .eeprom_stride = 0,
     .block_rom_max = 0x10000,
     .block_rom_step = 16,
     .block_eeprom_max = 0xFFFF,
     .block_eeprom_step = 8,
     .fuse1_blank = L("0xFFFF"),
     .fuse2_blank = L("0x3FFF"),
     .id_blank = L("0xFFFFFFFF"),
     .rom_blank_chars = L("."),
     .eeprom_hex_edition_form = false,
     .serial_memory = true,
     .rom_write_read_back = true,
     .id_config_after_rom_read = false,
     .cal_opcode = L("")},
    // Words at four-digit byte addresses; no EEPROM records.
    {.format = CoreFormat::Words,
     .name = "word memory",
     .cell_digits = 4,
     .word_mask = 0xFFFF,
     .program_end = -1,
     .id_at = -1,
     .id_follows_program = false,
     .id_bytes = 0,
     .id_entry_digits = 16,
     .config_at = -1,
     .config_words = 0,
     .config_words_fixed = false,
     .eeprom_at = -1,
     .eeprom_stride = 0,
     .block_rom_max = 0x8000,
     .block_rom_step = 8,
     .block_eeprom_max = 0xFFFF,
     .block_eeprom_step = 8,
     .fuse1_blank = L("0xFFFF"),
     .fuse2_blank = L("0x3FFF"),
     .id_blank = L("0xFFFFFFFF"),
     .rom_blank_chars = L(".."),
     .eeprom_hex_edition_form = false,
     .serial_memory = true,
     .rom_write_read_back = true,
     .id_config_after_rom_read = false,
     .cal_opcode = L("")},
};
} // namespace

// Returns a pointer into the static table, valid for the whole run, or nullptr for an unknown
// code.
const CoreFormatInfo* core_format(int32_t chip_bit)
{
    for (const CoreFormatInfo& f : kFormats)
        if (int32_t(f.format) == chip_bit)
            return &f;
    return nullptr;
}

// Dereferences without a check; this is sound only because each enumerator has a table row.
const CoreFormatInfo& core_format(CoreFormat format) { return *core_format(int32_t(format)); }

// Example: code 9 with fallback Core14 yields the 14-bit row.
const CoreFormatInfo& core_format_or(int32_t chip_bit, CoreFormat fallback)
{
    const CoreFormatInfo* f = core_format(chip_bit);
    return f ? *f : core_format(fallback);
}

std::span<const CoreFormatInfo> core_formats() { return kFormats; }
