#pragma once
#include "operations/program_sequence.h"
#include "production/chip_count.h"

class BoardRecovery;
class CommandFrame;
struct Context;
class Counters;
class Exchanges;
class ProgramSequence;
class SerialStep;

// The Program command (Button5, Button9, SpeedButton6, N9 F1): one chip by
// the ticked options in the chip-command frame, counted as passed or failed
// against the target; after a pass the serial number advances.
class ProgramCommand {
public:
    ProgramCommand(Context& ctx, CommandFrame& frame, BoardRecovery& recovery, ProgramSequence& sequence, Exchanges& ex,
                   Counters& counters, SerialStep& serial);

    // Refuses with a message when no option box is ticked, and while the link
    // is down, sending nothing either time. A failed chip set-up counts
    // nothing; a failed sequence counts a failed chip. Every path past those
    // refusals ends with the closing step, also when a step after the count
    // fails: the count and the serial number stay advanced.
    void program();

private:
    // After the sequence passed: the pass sound, the count, the target or
    // success box, and the serial-number step.
    void passed();
    void failed();

    Context& ctx_;
    CommandFrame& frame_;
    BoardRecovery& recovery_;
    ProgramSequence& sequence_;
    Exchanges& ex_;
    ChipCount count_;
    // The options the chip started with.
    ProgramOptions options_;
};
