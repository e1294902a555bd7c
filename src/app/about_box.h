#pragma once
#include <QDialog>

struct Edition;

// The about window: product, logo, the maker and its contact lines. Modal,
// centred on the screen, freed when it closes.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(const Edition& ed, QWidget* parent = nullptr);

protected:
    // The frame is known once the window is shown: it is centred then.
    void showEvent(QShowEvent* event) override;
};
