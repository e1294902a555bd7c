#pragma once
#include <cstdint>

// Production-run state that start-up restores and exit saves. The
// serial-number settings live with the image, which highlights their range.
struct ProductionState {
    // Automatic run: insertion detections that start a chip, and the stop request.
    int32_t chip_in_time = 1;
    bool auto_stop = false;
};
