#pragma once
#include <QString>

#include <cstdint>

// Production-run state. The serial-number settings live with the image, which
// highlights their range.
struct ProductionState {
    // The counters as their labels show them, the edition's prefix followed by
    // the count (lab_pass, lab_error, Lab_aim); the window shows them on sync.
    // Never saved: every run starts from the start captions (class Counters).
    QString lab_pass;
    QString lab_error;
    QString Lab_aim;

    // Automatic run: insertion detections that start a chip, and the stop request.
    int32_t chip_in_time = 1;
    bool auto_stop = false;
};
