#pragma once
#include <cstdint>

// Production-run state that start-up restores and exit saves. The serial-number
// range and the switch that the grid highlights live with the image.
struct ProductionState {
    // Serial-number settings.
    int32_t inc_step = 1;
    bool inc_hiadd = false;
    bool inc_nohigh = false;
    bool inc_16bit = true;
    bool inc_save = false;

    // Automatic run: insertion detections that start a chip, and the stop request.
    int32_t chip_in_time = 1;
    bool auto_stop = false;
};
