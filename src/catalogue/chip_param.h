#pragma once
#include <QString>

#include <array>
#include <cstdint>

// The selected chip's catalogue values, refilled as a whole on every chip choice
// and only read everywhere else.
struct Tchip_param {
    QString erase_mode = QStringLiteral("05");     // EraseMode, block byte
    bool flash_chip = true;                        // FlashChip; false = one-time programmable
    QString power_sequence = QStringLiteral("01"); // PowerSequence, makes the power code
    QString program_delay = QStringLiteral("01");  // ProgramDelay, block byte
    QString program_tries = QStringLiteral("01");  // ProgramTries, block byte
    QString over_program = QStringLiteral("01");   // OverProgram, block byte
    QString core_type = QStringLiteral("09");      // CoreType, block byte
    int64_t rom_size = 8192;                       // ROMsize: words (bytes for chip_bit 4)
    int32_t eeprom_size = 256;                     // EEPROMsize: bytes; 0 = none
    QString rom_blank_word = QStringLiteral("3FFF"); // ROMblank
    bool cal_word = false;                         // CALword: last location holds OSCCAL
    bool band_gap = false;                         // BandGap: bits 13..12 of word 1
    bool icsp_only = false;                        // ICSPonly
    int32_t socket_image = 8;                      // SocketImage
    QString chip_id = QStringLiteral("200E");      // ChipID, low byte first; FFFF = no check
    QString program_flags = QStringLiteral("00");  // ProgramFlags, block byte
    int32_t fuse_or = 0;                           // FUSEOR: bits forced to 1 in word 1
    // FUSEblank: every implemented bit of configuration words 1..7 at 1 ([1..7]);
    // the mask that readers and the configuration editor keep words inside.
    std::array<int32_t, 8> fuse_blank{0, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
    // FUSEerased: what each word reads on an erased chip ([1..7]), where that
    // differs from the mask (PIC18 parts erase some implemented bits to 0);
    // FUSEblank's word where the key is absent or does not fit it.
    std::array<int32_t, 8> fuse_erased{0, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
    int32_t chip_bit = 2;                          // CHIPbit: 1 12-bit, 2 14-bit, 3 16-bit, 4 byte EEPROM, 5 word EEPROM
    std::array<QString, 47> fuse_lists;            // LIST1..LIST46 at [1..46]

    // Which configuration-word labels lab_fuse1..lab_fuse7 are enabled ([1..7]);
    // lab_fuse2 enabled is the program-wide sign of a second configuration word.
    std::array<bool, 8> fuse_enabled{false, true, false, false, false, false, false, false};
};

class IniFile;

// Fills the record from one chip section of a chip-parameter file: every field
// from its key, or its default when the key is absent or malformed.
void fill_chip_param(Tchip_param& rec, const IniFile& file, const QString& section);
