#pragma once
#include <QString>

// Chip-operation state kept between commands.
struct OperationsState {
    // The chip's own calibration value as last read, "00" until then.
    QString osccal_word = QStringLiteral("00");
};
