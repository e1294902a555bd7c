#pragma once
#include <QDialog>

class Counters;
class QLineEdit;
class QPushButton;
struct Edition;

// The counter preset window: the target and the pass count, four digits at
// most each, both starting empty. Modal; OK presets the counters unless a field
// holds anything but digits, in which case it stays open.
class Tprog_name : public QDialog {
public:
    Tprog_name(Counters& counters, const Edition& ed, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // target
    QLineEdit* Edit2 = nullptr; // pass count
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

    void preset_counters();

protected:
    // The key filter of both fields: digits and Backspace only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Counters& counters_;
};
