#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct Edition;

// How to repair the board's firmware (Chinese edition): a fixed text in a field
// the user may scroll and even type into; each opening shows the text afresh.
// Modal, sizeable, freed when it closes.
class Tupdatafim : public QDialog {
    Q_OBJECT

public:
    explicit Tupdatafim(const Edition& ed, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* memo1_ = nullptr;
    QPushButton* ok_ = nullptr;
};
