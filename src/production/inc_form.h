#pragma once
#include "production/serial_settings_window.h"

#include <QDialog>

class BufferImage;
class EntryEdit;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct Context;
struct Edition;

// The serial-number settings window: modeless, one more for each choice of
// its menu item, freed when it closes. Its controls show the state of its
// logic, SerialSettingsWindow, which every click goes to.
class Tinc_form : public QDialog {
    Q_OBJECT
public:
    Tinc_form(Context& ctx, BufferImage& image, const Edition& ed, QWidget* parent = nullptr);

    SerialSettingsWindow logic;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    EntryEdit* Edit1 = nullptr;
    EntryEdit* Edit2 = nullptr;
    EntryEdit* Edit3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLabel* CheckBox4Text = nullptr; // the box's text, wrapped
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // TEST

    // Shows the logic's state in the controls.
    void sync();

protected:
    // The window is never maximised.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const Edition& ed);
    bool syncing_ = false;
};
