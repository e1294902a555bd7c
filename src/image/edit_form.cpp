/*
 * Builds the modal buffer editor on a BufferEditor. There are two EditGrid tables, one for program
 * memory and one for data EEPROM, each backed by an EditGridModel that reads the editor's working
 * copy. Each area also has a fill group with start, end and value fields. Keys, pastes and fills
 * change the editor first, and the caller then calls cells_changed so the grid rereads its data
 * cells; the model learns of changes in no other way. OK goes through editor_.accept(), which
 * decides whether the dialog closes. All placement is in fixed pixels derived from the constants
 * below.
 */
#include "image/edit_form.h"

#include "catalogue/hex_text.h"
#include "image/hex_edit.h"
#include "image/image_texts.h"
#include "state/edition.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 40;
constexpr int kRowHeight = 18;
constexpr int kGridLeft = 8;
// 9*40+28 = 388 px, so kGroupLeft = 8+388+10 = 406 and kWidth = 406+216+8 = 630.
constexpr int kGridWidth = 9 * kColumnWidth + 28; // the columns, a wider address column and a scroll bar
constexpr int kGroupLeft = kGridLeft + kGridWidth + 10;
constexpr int kGroupWidth = 216;
constexpr int kWidth = kGroupLeft + kGroupWidth + 8;
constexpr int kHeight = 362;

QLabel* label(const QString& text, const QRect& place, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

} // namespace

// ---- EditGridModel ----

EditGridModel::EditGridModel(BufferEditor& editor, BufferEditor::Area area, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor), area_(area)
{
}

// The row count comes from the editor for this area.
int EditGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : editor_.rows(area_); }

// Column 0 holds the address and columns 1..8 the cells.
int EditGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 9; }

QVariant EditGridModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // A row's address is row*8, so row 3 shows "0018:"; the 64-bit product cannot overflow.
        if (index.column() == 0)
            return int_to_hex(int64_t(index.row()) * 8, 4) + QLatin1Char(':');
        // The view's column, 1..8, goes to the editor unchanged.
        return editor_.cell(area_, index.row(), index.column());
    case Qt::TextAlignmentRole: return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The address column is the grid's fixed column.
        if (index.column() == 0)
            return QApplication::palette().color(QPalette::Button);
        return {};
    default: return {};
    }
}

// Only the data columns and the display text are refreshed; the address column depends on the row
// alone.
void EditGridModel::cells_changed()
{
    // An area without rows emits nothing, since index(-1, ...) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, 8), {Qt::DisplayRole});
}

// ---- EditGrid ----

EditGrid::EditGrid(BufferEditor& editor, BufferEditor::Area area, QWidget* parent)
    : QTableView(parent), editor_(editor), area_(area), model_(new EditGridModel(editor, area, this))
{
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Columns are a fixed 40 px and rows a fixed 18 px.
    horizontalHeader()->setMinimumSectionSize(kColumnWidth);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is always shown; kGridWidth keeps room for it in its extra 28 px.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    setFont(courier);
    // The address column shows its four digits and colon whole in the font at hand.
    setTextElideMode(Qt::ElideNone);
    // Column 0 is at least 40 px and wide enough for "0000:" plus 8 px, so the unelided text fits.
    setColumnWidth(0, std::max(kColumnWidth, QFontMetrics(courier).horizontalAdvance(QStringLiteral("0000:")) + 8));
}

void EditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class runs first so the view's current index is set before the editor hears of the
    // choice.
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        editor_.select(area_, current.row(), current.column());
}

void EditGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        // The whole clipboard text goes to the editor at the current cell; the grid is then
        // refreshed.
        editor_.paste(area_, QApplication::clipboard()->text());
        model_->cells_changed();
        return;
    }
    // Escape belongs to the dialog (Cancel); keys without a character move.
    if (event->key() == Qt::Key_Escape || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QTableView::keyPressEvent(event);
        return;
    }
    QString text = event->text();
    // Backspace and Return reach the editor as the characters "\b" and "\r", through the same path
    // as digits.
    if (event->key() == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        text = QStringLiteral("\r");
    // Arrows and other keys without text, and Tab, move within the view.
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QTableView::keyPressEvent(event);
        return;
    }
    // One event can carry several characters; each reaches the editor in order.
    for (const QChar c : std::as_const(text))
        editor_.key(area_, c);
    // The grid is refreshed after every typed key, whatever the editor did with it.
    model_->cells_changed();
}

// ---- Tedit_form ----

Tedit_form::Tedit_form(BufferEditor& editor, const Edition& ed, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(ed.t(ImageText::EditFormCaption));
    // A fixed 630x362 window.
    setFixedSize(kWidth, kHeight);
    Label1 = label(ed.t(ImageText::EditRomLabel), QRect(kGridLeft, 2, 200, 16), this);
    Label2 = label(ed.t(ImageText::EditEepromLabel), QRect(kGridLeft, 180, 200, 16), this);
    // Both grids share the one editor and differ only in area.
    StringGrid1 = new EditGrid(editor_, BufferEditor::Rom, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid2 = new EditGrid(editor_, BufferEditor::Eeprom, this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    // fill_group sets Edit1..Edit3 and Button1 (Edit4..Edit6 and Button2 for EEPROM) through its
    // reference parameters.
    GroupBox1 = fill_group(ed, 14, BufferEditor::Rom, Edit1, Edit2, Edit3, Button1);
    GroupBox2 = fill_group(ed, 176, BufferEditor::Eeprom, Edit4, Edit5, Edit6, Button2);
    GroupBox1->setTitle(ed.t(ImageText::EditRomFill));
    GroupBox2->setTitle(ed.t(ImageText::EditEepromFill));
    if (editor_.has_eeprom()) {
        StringGrid1->setGeometry(kGridLeft, 20, kGridWidth, 160);
        StringGrid2->setGeometry(kGridLeft, 200, kGridWidth, 113);
    } else {
        // Without data EEPROM its part is hidden.
        StringGrid1->setGeometry(kGridLeft, 20, kGridWidth, 260);
        Label2->move(kGridLeft, 290);
        Label2->setEnabled(false);
        // The EEPROM widgets still exist, so every pointer stays valid; they are only shrunk,
        // disabled and hidden.
        StringGrid2->setGeometry(kGridLeft, 300, kGridWidth, 0);
        StringGrid2->setEnabled(false);
        StringGrid2->hide();
        GroupBox2->resize(kGroupWidth, 0);
        GroupBox2->hide();
    }

    BitBtn1 = new QPushButton(ed.t(ImageText::DialogOk), this);
    BitBtn1->setGeometry(kGroupLeft + 20, 326, 75, 26);
    BitBtn2 = new QPushButton(ed.t(ImageText::DialogCancel), this);
    BitBtn2->setGeometry(kGroupLeft + 120, 326, 75, 26);
    // Return while typing into a cell or a fill field presses no button.
    for (QPushButton* b : {BitBtn1, BitBtn2, Button1, Button2})
        b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Tedit_form::accept_edits);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &Tedit_form::fill_rom_range);
    connect(Button2, &QPushButton::clicked, this, &Tedit_form::fill_eeprom_range);
    // Keys go to the program-memory grid first.
    StringGrid1->setFocus();
}

QGroupBox* Tedit_form::fill_group(const Edition& ed, int top, BufferEditor::Area area, HexEdit*& start, HexEdit*& end,
                                  HexEdit*& value, QPushButton*& button)
{
    auto* group = new QGroupBox(this);
    group->setGeometry(kGroupLeft, top, kGroupWidth, 138);
    label(ed.t(ImageText::EditStartAddress), QRect(10, 24, 110, 18), group);
    label(ed.t(ImageText::EditEndAddress), QRect(10, 48, 110, 18), group);
    label(ed.t(ImageText::EditFillValue), QRect(10, 72, 110, 18), group);
    label(ed.t(ImageText::EditHexNote), QRect(10, 94, 200, 18), group);
    // The address fields take kAddressWidth digits, and the value field takes the area's own cell
    // width.
    start = new HexEdit(BufferEditor::kAddressWidth, group);
    end = new HexEdit(BufferEditor::kAddressWidth, group);
    value = new HexEdit(editor_.cell_width(area), group);
    start->setGeometry(124, 22, 70, 21);
    end->setGeometry(124, 46, 70, 21);
    value->setGeometry(124, 70, 70, 21);
    button = new QPushButton(ed.t(ImageText::EditStartFill), group);
    button->setGeometry(60, 110, 96, 24);
    return group;
}

void Tedit_form::fill_rom_range()
{
    // The grid rereads its cells only when the editor reports a fill.
    if (editor_.fill(BufferEditor::Rom, Edit1->text(), Edit2->text(), Edit3->text()))
        StringGrid1->grid_model()->cells_changed();
}

void Tedit_form::fill_eeprom_range()
{
    if (editor_.fill(BufferEditor::Eeprom, Edit4->text(), Edit5->text(), Edit6->text()))
        StringGrid2->grid_model()->cells_changed();
}

void Tedit_form::accept_edits()
{
    // On false the dialog stays open with every edit kept.
    if (editor_.accept())
        accept();
}
