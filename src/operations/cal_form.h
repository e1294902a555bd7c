#pragma once
#include <QDialog>

class CalibrationDialog;
class QLabel;
class QLineEdit;
class QPushButton;
struct Edition;

// The calibration dialog: the opcode, the calibration byte and the bandgap
// bits, READ from the chip, OK into the image. Modal; its logic is
// CalibrationDialog, which the opener makes and keeps while it is open.
class Tcal_form : public QDialog {
public:
    Tcal_form(CalibrationDialog& logic, const Edition& ed, QWidget* parent = nullptr);

    QLabel* Label2 = nullptr; // the opcode prefix
    QLabel* Label3 = nullptr; // the bandgap label
    QLineEdit* Edit1 = nullptr; // calibration byte
    QLineEdit* Edit2 = nullptr; // bandgap bits
    QPushButton* READ = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void read_calibration();
    void store_calibration();

private:
    // The fields as the logic holds them.
    void show_fields();

    CalibrationDialog& logic_;
};
