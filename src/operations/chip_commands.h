#pragma once
#include "operations/calibration.h"
#include "operations/chip_reads.h"
#include "operations/chip_writes.h"
#include "operations/command_frame.h"
#include "operations/operations_state.h"

class BufferImage;

// The chip commands of the main window and what they share: the frame they
// run in, the calibration reads, the memory reads and writes and the state
// kept between commands.
class ChipCommands {
public:
    ChipCommands(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip, BufferImage& image,
                 OperationsState& state)
        : frame(ctx, link, ex, chip), calibration(ctx, link, ex, chip), reads(ctx, link, ex, chip),
          writes(ctx, link, ex, chip, image, frame, calibration, reads, state), state(state), chip_(chip)
    {
    }

    // Write program memory (N13, F3), data EEPROM (EEPROM1, F4), ID and
    // configuration (ID1, F2).
    void N13Click();
    void EEPROM1Click();
    void ID1Click();

    CommandFrame frame;
    Calibration calibration;
    ChipReads reads;
    ChipWrites writes;
    OperationsState& state;

private:
    const Tchip_param& chip_;
};
