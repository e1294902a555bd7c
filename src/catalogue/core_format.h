#pragma once
#include <QLatin1StringView>

#include <cstdint>
#include <span>

// The memory layouts a chip record's CHIPbit names, by their codes.
enum class CoreFormat : int32_t {
    Core12 = 1, // 12-bit words, data EEPROM, ID, one configuration word
    Core14 = 2, // 14-bit words, data EEPROM, ID, one or two configuration words, bandgap bits
    Core16 = 3, // 16-bit words, data EEPROM, 8 ID bytes, 7 configuration words
    Bytes = 4,  // byte-organised serial memory
    Words = 5,  // word-organised serial memory
};

// Everything that depends on the core format, in one place: the HEX reader and
// writer, the chip block and the image read it here.
struct CoreFormatInfo {
    CoreFormat format;
    const char* name;

    // ---- Program memory cells ----
    int cell_digits;    // hex digits of a program location: 4 for words, 2 for bytes
    uint32_t word_mask; // the value bits of a program location

    // ---- The HEX layout, in byte addresses of the file (-1: not in it) ----
    // Program memory starts at 0, a word's low byte first. It ends at the first
    // address the layout gives to something else (-1: wherever the chip ends).
    int64_t program_end;
    int64_t id_at;     // the ID; -1 with id_follows_program
    bool id_follows_program;
    int id_bytes;      // ID bytes the label holds
    int id_entry_digits; // hex digits the configuration editor's ID entry takes
    int64_t config_at; // configuration word 1, then word 2 ... after it
    int config_words;  // configuration words the layout holds at most
    // Every chip has all of them; otherwise a second word only where the chip
    // record enables it.
    bool config_words_fixed;
    int64_t eeprom_at; // data EEPROM byte 0
    int eeprom_stride; // file bytes an EEPROM byte takes (the low byte of a word: 2)

    // ---- The chip block: sizes its four-digit fields and records allow ----
    int64_t block_rom_max;
    int block_rom_step; // a whole number of records
    int64_t block_eeprom_max;
    int block_eeprom_step;

    // ---- Blank labels and cells ----
    QLatin1StringView fuse1_blank;
    QLatin1StringView fuse2_blank; // with a second configuration word
    QLatin1StringView id_blank;
    QLatin1StringView rom_blank_chars; // the character cell of a blank program location
    // EEPROM bytes read from HEX text show one character unless the edition
    // asks for the two-character form.
    bool eeprom_hex_edition_form;

    // Serial memories: no configuration words, ID, blank check or verify, no ICSP.
    bool serial_memory;

    // ---- Writing ----
    // Program memory writes are always read back (else only while the user asks).
    bool rom_write_read_back;
    // ID and configuration go in an access in which program memory has just
    // been read: after the program memory's write, or after a read of their own.
    bool id_config_after_rom_read;

    // The opcode that makes a calibration byte the last program word (MOVLW);
    // empty for a core that keeps no calibration word.
    QLatin1StringView cal_opcode;

    // Hex digits of the ID label (its blank form without "0x").
    int id_label_digits() const { return int(id_blank.size()) - 2; }
};

// The description of a CHIPbit code, or none for a code without a layout.
const CoreFormatInfo* core_format(int32_t chip_bit);
const CoreFormatInfo& core_format(CoreFormat format);
// The description of a CHIPbit code, or the fallback's for a code without a layout.
const CoreFormatInfo& core_format_or(int32_t chip_bit, CoreFormat fallback);
// Every core format, in code order.
std::span<const CoreFormatInfo> core_formats();
