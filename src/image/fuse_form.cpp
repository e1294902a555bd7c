/*
 * Builds the modal configuration-bit dialog from a FuseEditor: the constructor lays one label and
 * one editable combo per catalogue row into a sunken panel, two rows a line, then sizes the dialog
 * to fit them through growth and places the ID edit and the buttons below. The editor's current
 * choices and ID fill the controls. accept_choices copies the combos' texts, and the ID text when
 * the ID is enabled, back into the editor before closing, so within this dialog the editor changes
 * only on OK.
 */
#include "image/fuse_form.h"

#include "image/editable_combo.h"
#include "image/fuse_editor.h"
#include "image/hex_edit.h"
#include "image/image_texts.h"
#include "state/edition.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 440;
constexpr int kPanelHeight = 401;
constexpr int kPairHeight = 22;
// The dialog's background: the system's scroll-bar grey.
const QColor kBackground(200, 200, 200);
// A disabled ID edit is drawn flat in the inactive caption's gradient colour.
const QColor kIdDisabled(215, 228, 242);

// How much taller the dialog gets for its rows: 40 px past 30 rows, 50 px
// more past 40, and whatever the last line of rows still needs to show whole.
int growth(int rows)
{
    // Worked: 45 rows give 40 + 50 = 90, but their 23 lines need 22 * 23 + 1 = 507 px, 106 past
    // the panel, so 106 wins; 36 rows give 40, since 397 px already fit; 10 rows give 0.
    int grow = rows > 30 ? 40 : 0;
    if (rows > 40)
        grow += 50;
    const int pairs = (rows + 1) / 2;
    const int needed = kPairHeight * pairs + 1; // the last combo box's bottom
    return std::max(grow, needed - kPanelHeight);
}

} // namespace

Tfuse_form::Tfuse_form(FuseEditor& editor, const Edition& ed, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(ed.t(ImageText::FuseFormCaption));
    QPalette back = palette();
    back.setColor(QPalette::Window, kBackground);
    setPalette(back);
    setAutoFillBackground(true);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    const int rows = int(editor_.rows().size());
    for (int j = 0; j < rows; ++j)
        add_row(j);
    // Index of the last row, -1 when the chip has no rows.
    last_row = rows - 1;

    // Everything below the panel moves down by this same amount, so the tops of the ID label, the
    // ID edit and the buttons all add grow.
    const int grow = growth(rows);
    setFixedSize(kWidth, kHeight + grow);
    panel->setGeometry(8, 0, 601, kPanelHeight + grow);

    Label35 = new QLabel(QStringLiteral("ID"), this);
    Label35->setGeometry(40, 416 + grow, 28, 16);
    Edit1 = new HexEdit(editor_.id_width(), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Wide enough for all its digits in the font at hand, short of the OK button.
    const int digits_width = Edit1->fontMetrics().horizontalAdvance(QString(editor_.id_width(), u'F')) + 12;
    // The width is held between 113 and 148 px whatever the digit count and font.
    Edit1->setGeometry(72, 412 + grow, std::clamp(digits_width, 113, 148), 21);
    // Without an ID the field is left empty and drawn flat and disabled, and accept_choices leaves
    // editor_.id untouched.
    if (editor_.id_enabled()) {
        Edit1->setText(editor_.id);
    } else {
        Label35->setEnabled(false);
        Edit1->setEnabled(false);
        Edit1->setFrame(false);
        QPalette flat = Edit1->palette();
        flat.setColor(QPalette::Disabled, QPalette::Base, kIdDisabled);
        Edit1->setPalette(flat);
    }

    BitBtn1 = new QPushButton(ed.t(ImageText::DialogOk), this);
    BitBtn1->setGeometry(224, 410 + grow, 65, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(ed.t(ImageText::DialogCancel), this);
    BitBtn2->setGeometry(360, 410 + grow, 57, 25);
    BitBtn3 = new QPushButton(ed.t(ImageText::DialogHelp), this);
    BitBtn3->setGeometry(480, 410 + grow, 57, 25);
    // Only OK stays the default button, so Enter never triggers Cancel or Help.
    for (QPushButton* b : {BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfuse_form::accept_choices);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfuse_form::add_row(int j)
{
    // Even rows go in the left column and odd rows in the right, so rows 2k and 2k+1 share the
    // line at 22 * k px.
    const bool left = j % 2 == 0;
    const int top = kPairHeight * (j / 2);
    auto* label = new QLabel(editor_.rows()[size_t(j)].name, panel);
    // Catalogue text: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(left ? 2 : 293, top + 6, 130, 20);
    auto* combo = new QComboBox(panel);
    make_editable(combo);
    combo->setGeometry(left ? 135 : 431, top + 3, left ? 155 : 170, 20);
    for (const FuseOption& o : editor_.rows()[size_t(j)].options)
        combo->addItem(o.name);
    // Clearing the selection first means no option stays selected, and the field shows the
    // editor's stored text as it stands, whether or not it names an option.
    combo->setCurrentIndex(-1);
    combo->setEditText(editor_.chosen.value(j));
    labels.push_back(label);
    combos.push_back(combo);
}

void Tfuse_form::accept_choices()
{
    // Row r writes chosen[r], so chosen must already hold one entry for every row.
    for (size_t r = 0; r < combos.size(); ++r)
        editor_.chosen[qsizetype(r)] = combos[r]->currentText();
    if (editor_.id_enabled())
        editor_.id = Edit1->text();
    accept();
}
