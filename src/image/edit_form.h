#pragma once
#include "image/buffer_editor.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

class HexEdit;
class QGroupBox;
class QLabel;
class QPushButton;
struct Edition;

// One area of the buffer editor as a grid: the address column, then eight
// cells of the editor's copy a row.
class EditGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    EditGridModel(BufferEditor& editor, BufferEditor::Area area, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The editor's copy changed (a key, a paste, a fill).
    void cells_changed();

private:
    BufferEditor& editor_;
    BufferEditor::Area area_;
};

// A grid of the buffer editor. Keys go to the editor, which takes hex digits
// into the current cell: the first digit (or Backspace) after choosing a cell
// replaces it.
class EditGrid : public QTableView {
    Q_OBJECT
public:
    EditGrid(BufferEditor& editor, BufferEditor::Area area, QWidget* parent = nullptr);
    EditGridModel* grid_model() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    BufferEditor& editor_;
    BufferEditor::Area area_;
    EditGridModel* model_;
};

// The buffer editor: program memory and data EEPROM cell by cell, with a
// fill of an address range for each. Modal; OK hands the cells back through
// the editor only when every cell is whole; Cancel, Escape and the close box
// hand nothing back.
class Tedit_form : public QDialog {
    Q_OBJECT
public:
    Tedit_form(BufferEditor& editor, const Edition& ed, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    EditGrid* StringGrid1 = nullptr; // program memory
    EditGrid* StringGrid2 = nullptr; // data EEPROM
    QGroupBox* GroupBox1 = nullptr;  // program-memory fill
    QGroupBox* GroupBox2 = nullptr;  // EEPROM fill
    HexEdit* Edit1 = nullptr; // program-memory fill: start, end, value
    HexEdit* Edit2 = nullptr;
    HexEdit* Edit3 = nullptr;
    HexEdit* Edit4 = nullptr; // EEPROM fill: start, end, value
    HexEdit* Edit5 = nullptr;
    HexEdit* Edit6 = nullptr;
    QPushButton* Button1 = nullptr; // fills
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

    void fill_rom_range();
    void fill_eeprom_range();
    void accept_edits();

private:
    QGroupBox* fill_group(const Edition& ed, int top, BufferEditor::Area area, HexEdit*& start, HexEdit*& end,
                          HexEdit*& value, QPushButton*& button);

    BufferEditor& editor_;
};
