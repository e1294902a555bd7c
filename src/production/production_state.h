#pragma once
#include <QString>

#include <cstdint>

// How many insertion detections in a row may start a chip: what the
// insertion-count window offers and the settings file is held to.
inline constexpr int32_t min_chip_in_time = 1;
inline constexpr int32_t max_chip_in_time = 10;

// Production-run state. The serial-number settings live with the image, which
// highlights their range.
struct ProductionState {
    // The counters as their labels show them, the edition's prefix followed by
    // the count (lab_pass, lab_error, Lab_aim); the window shows them on sync.
    // Never saved: every run starts from the start captions (class Counters).
    QString lab_pass;
    QString lab_error;
    QString Lab_aim;

    // Automatic run: insertion detections that start a chip (1..10), the
    // stop request, and whether a run is going (Button10 then reads "stop").
    int32_t chip_in_time = 1;
    bool auto_stop = false;
    bool auto_running = false;
};
