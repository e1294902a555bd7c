#pragma once
#include "operations/calibration.h"
#include "operations/command_frame.h"
#include "operations/operations_state.h"

// The chip commands of the main window and what they share: the frame they
// run in, the calibration reads and the state kept between commands.
class ChipCommands {
public:
    ChipCommands(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip, OperationsState& state)
        : frame(ctx, link, ex, chip), calibration(ctx, link, ex, chip), state(state)
    {
    }

    CommandFrame frame;
    Calibration calibration;
    OperationsState& state;
};
