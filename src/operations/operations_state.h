#pragma once
#include <cstdint>
#include <optional>

// Chip-operation state kept between commands.
struct OperationsState {
    // The chip's own calibration word as last read; nothing until then.
    std::optional<uint16_t> osccal_word;

    // The result of the last blank check, one flag per area; false until the
    // first one ran. A failed check may leave them partly updated.
    bool id_blank = false;     // the eight ID bytes read FF
    bool config_blank = false; // the chip's configuration words read erased
    bool rom_blank = false;    // the board found program memory blank
    bool eeprom_blank = false; // the board found the data EEPROM blank
    bool all_blank() const { return id_blank && config_blank && rom_blank && eeprom_blank; }
};
