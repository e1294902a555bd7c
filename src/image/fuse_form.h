#pragma once
#include <QDialog>

#include <vector>

class FuseEditor;
class HexEdit;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
struct Edition;

// The configuration-bit dialog: one row per catalogue row of the chip, each
// a label and an editable list of the row's options, two rows a line, and
// the ID below. Modal; OK hands the rows' texts and the ID back to the
// editor, which composes the words; Cancel, Escape and the close box hand
// nothing back.
class Tfuse_form : public QDialog {
    Q_OBJECT
public:
    Tfuse_form(FuseEditor& editor, const Edition& ed, QWidget* parent = nullptr);

    QFrame* panel = nullptr;
    std::vector<QLabel*> labels;    // one per row
    std::vector<QComboBox*> combos; // one per row
    int last_row = -1;
    QLabel* Label35 = nullptr;
    HexEdit* Edit1 = nullptr; // the ID
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    QPushButton* BitBtn3 = nullptr; // Help, which does nothing

    void accept_choices();

private:
    void add_row(int j);

    FuseEditor& editor_;
};
