#pragma once

class BoardRecovery;
class ChipWrites;
struct Context;
struct Controls;
class EraseBlank;
class Exchanges;
struct OperationsState;
struct Tchip_param;

// The five programming options, taken from their boxes once when a chip's
// programming starts. The boxes stay usable during a command; the chip is
// programmed by what was ticked when it started.
struct ProgramOptions {
    bool blank = false;
    bool erase = false;
    bool write_eeprom = false;
    bool write_rom = false;
    bool write_id = false;

    static ProgramOptions ticked(const Controls& controls);
    bool any() const { return blank || erase || write_eeprom || write_rom || write_id; }
};

// The programming sequence of the Program command and the automatic run,
// step by ticked option box: blank check, erase, data EEPROM, program memory,
// ID and configuration. It runs inside a command, after the chip set-up, in
// collect mode.
class ProgramSequence {
public:
    ProgramSequence(Context& ctx, Exchanges& ex, const Tchip_param& chip, BoardRecovery& recovery,
                    EraseBlank& erase_blank,
                    ChipWrites& writes, OperationsState& state);

    // True when every step switched on in `options` succeeded. A failed step
    // has told the user; so has a No to the not-blank question.
    bool program_chip(const ProgramOptions& options);

private:
    // The blank check, and the question when the chip is not blank and will
    // not be erased; false to stop.
    bool blank_step(bool erasing);

    Context& ctx_;
    Exchanges& ex_;
    const Tchip_param& chip_;
    BoardRecovery& recovery_;
    EraseBlank& erase_blank_;
    ChipWrites& writes_;
    OperationsState& state_;
};
