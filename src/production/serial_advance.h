#pragma once
#include <cstdint>

class BufferImage;
class Clock;
struct SerialNumberSettings;

// Why serial numbering cannot run with these settings on the image's chip. The
// serial-number window refuses such settings with its message; the advance
// leaves the image alone rather than write outside the cells the grid holds.
enum class SerialSettingsFault {
    None,
    StepOutOfRange,  // above FF (hexadecimal) or 99 (decimal), or negative
    StartOutsideRom, // the start is no program location the grid holds
    StartOutsideEeprom,
    EndOutsideRom,
    EndOutsideEeprom,
    EndBeforeStart,
};

// Checks the step, then (for program memory and data EEPROM) the start, the
// end and their order, in that order, against the cells the image lays out:
// whole rows of eight only.
SerialSettingsFault check_serial_settings(const SerialNumberSettings& s, const BufferImage& image);

// Whether a serial number may stand in the chip's ID: one of its own, not a
// 12-bit core's that follows program memory.
bool id_takes_serial_number(int32_t chip_bit);

// Advances the serial number that stands in the image by the step of
// image.serial: in program memory or data EEPROM, unit by unit from the least
// significant with its carries, then the checksum; or in the last eight digits
// of the ID (hexadecimal counting, 14- and 16-bit cores), without a checksum.
// Character cells keep their old characters. Settings that do not fit the chip
// change nothing; an end below the start changes no cell.
void advance_serial_number(BufferImage& image, Clock& clock);
