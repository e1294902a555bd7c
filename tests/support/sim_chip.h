#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The chip families the board can hold, by their memory layout.
enum class SimCore { Bit12 = 1, Bit14 = 2, Bit16 = 3, Bytes = 4, Words = 5 };

// A chip in the programmer's socket, as the board's pins see it. Its kind
// (core, flash or one-time programmable, calibration word, bandgap bits) is
// its own; its memory sizes are those of the parameter block (03) the board
// was last sent. The default is an erased 14-bit flash chip with 8192 words,
// 256 EEPROM bytes and a factory calibration word, like the catalogue's
// default record.
struct SimChip {
    SimCore core = SimCore::Bit14;
    bool flash = true; // false: one-time programmable, bits only go from 1 to 0
    // The factory oscillator calibration word, kept in the last program word.
    std::optional<uint16_t> calibration = uint16_t(0x3480);
    // Bits 13 and 12 of configuration word 1 hold factory bandgap bits, which
    // an erase sets to 11.
    bool band_gap = false;
    // Device ID word: bits 13..5 name the part, bits 4..0 are its revision.
    uint16_t device_id = 0x0E20 | 0x05;

    std::vector<uint16_t> rom; // program words (bytes for byte memories)
    // Program words with bits that stay 0 whatever is written or erased, by
    // address; the board does not notice, a read-back or blank check does.
    std::map<int, uint16_t> stuck_low;
    std::vector<uint8_t> eeprom;
    std::array<uint8_t, 8> id{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Configuration words 1..7 at [0..6]; bits outside a word's mask are not
    // implemented and read as 0.
    std::array<uint16_t, 7> config{};
    std::array<uint16_t, 7> config_mask{};
    // What an erase leaves in them: all implemented bits set, unless the part
    // has other unprogrammed values (an 18F4550 has bits that erase to 0).
    std::array<uint16_t, 7> config_erased{};

    // An erased chip of that kind and those sizes, its calibration word in place.
    static SimChip of(SimCore core, int rom_size = 8192, int eeprom_size = 256);
    SimChip() : SimChip(of(SimCore::Bit14)) {}

    // The erased program word, and the bits a program word has.
    uint16_t blank_word() const;
    // Takes the sizes of a parameter block: memory of another size starts
    // erased, with the calibration word in its last word.
    void take_sizes(int rom_size, int eeprom_size);

    // Writes as the chip's cells take them: a program word only clears bits
    // (a flash word that was not erased ANDs); a one-time programmable word
    // that cannot take the value is false, which the board reports. EEPROM
    // bytes take any value.
    bool program_word(int address, uint16_t value);
    bool program_eeprom(int address, uint8_t value);
    void program_config(int index, uint16_t value);
    void program_id(int index, uint8_t value);
    // Bulk erase: everything blank, the calibration word and bandgap bits too.
    void erase();

    uint16_t config_read(int i) const { return config[size_t(i)] & config_mask[size_t(i)]; }
    // The 27 bytes of the answer to 0D.
    QByteArray fuse_readback() const;

private:
    struct Raw {};
    explicit SimChip(Raw) {}
};
