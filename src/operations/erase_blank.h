#pragma once
#include <QString>

#include <cstdint>

class BufferImage;
class Calibration;
struct Context;
class Exchanges;
struct OperationsState;
struct Tchip_param;

// Erasing a chip and checking whether it is blank. Both run inside a
// command, after the chip set-up, in collect mode; a failed step has told the
// user and they return false at once.
class EraseBlank {
public:
    EraseBlank(Context& ctx, Exchanges& ex, Calibration& calibration, const Tchip_param& chip,
               BufferImage& image, OperationsState& state);

    // Erases the chip. Under the keep policy the chip's calibration word is
    // read first (into osccal_word, the last program cell and lab_cal) and
    // written back after the erase with configuration word 1, which for a
    // bandgap chip carries the chip's own bandgap bits (into lab_fuse1 and
    // lab_band too). These image changes stay when a later step fails.
    bool erase_chip();
    // Checks ID, configuration words, program memory and data EEPROM and sets
    // the four blank flags of the state; true when every exchange succeeded.
    bool blank_chip();

    // Configuration word 1 as the restore writes it: erased, with the bandgap
    // digit for a bandgap chip.
    uint16_t restored_word1(int band_digit) const;

private:
    // The program-memory check (0F); true when the board answered, the
    // answer in rom_blank. A board that sends more progress bytes than the
    // chip has words is a receive error; closing the window ends the check
    // (false, nothing shown).
    bool blank_rom();
    // Puts the calibration word back after the erase (0A) and closes the access.
    bool restore_cal(int band_digit);

    Context& ctx_;
    Exchanges& ex_;
    Calibration& calibration_;
    const Tchip_param& chip_;
    BufferImage& image_;
    OperationsState& state_;
};
