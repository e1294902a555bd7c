#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
struct Edition;
struct ProductionState;

// The insertion-count window: how many insertion detections in a row start a
// chip in the automatic run, 1 to 10. Modal; OK stores the bar's position,
// Cancel nothing.
class Tchipintime_form : public QDialog {
public:
    Tchipintime_form(ProductionState& state, const Edition& ed, QWidget* parent = nullptr);

    QSlider* TrackBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

    void show_chip_in_time();
    void store_chip_in_time();

private:
    ProductionState& state_;
    const Edition& ed_;
};
