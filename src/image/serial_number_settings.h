#pragma once
#include <cstdint>

// The serial-number settings: the range of the image that the production run
// numbers and how it counts. One copy lives with the image, which highlights
// the range; the settings file reads and writes the same struct.
struct SerialNumberSettings {
    int32_t inc_start_add = 0; // first and last location of the range
    int32_t inc_end_add = 0;
    int32_t inc_step = 1;
    bool inc_enabled = false; // numbering on; laying out a chip's image turns it off
    bool inc_rom = true;      // the range lies in program memory ...
    bool inc_eeprom = false;  // ... or in data EEPROM
    bool inc_hiadd = false;
    bool inc_nohigh = false;
    bool inc_16bit = true; // hexadecimal counting, else decimal
    bool inc_save = false;

    bool operator==(const SerialNumberSettings&) const = default;
};
