/*
 * Builds the calibration dialog's widgets at fixed places and ties them to a CalibrationDialog,
 * which holds the field values and does the reading and storing. Each edit of a field passes
 * through that logic's entry filter, which writes the accepted text back into the logic's string.
 * READ and OK each call the logic and then refresh both fields from it, and OK then closes the
 * dialog as accepted.
 */
#include "operations/cal_form.h"

#include "operations/calibration_dialog.h"
#include "operations/operations_texts.h"
#include "state/edition.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <optional>

namespace {

QLabel* label(const QString& text, const QRect& place, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

// Every change of a field, typed or pasted, goes through its filter: what it
// refuses leaves the field as it was.
void filter(QLineEdit* edit, QString& held, std::optional<QString> (*entry)(const QString&))
{
    // The lambda keeps a reference to the held string, so that string must outlive the field; here
    // it is a member of the logic that the dialog references.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, &held, entry](const QString& text) {
        const int cursor = edit->cursorPosition();
        // A refused edit (nullopt) puts back the last held text and leaves the cursor where
        // setText puts it. An accepted edit moves the cursor back by the number of characters the
        // filter dropped; for example, a cursor at 3 with one character removed ends at 2.
        const std::optional<QString> kept = entry(text);
        const QString now = kept.value_or(held);
        const int dropped = int(text.size() - now.size());
        held = now;
        edit->setText(now);
        if (kept)
            edit->setCursorPosition(qMax(0, cursor - dropped));
    });
}

} // namespace

Tcal_form::Tcal_form(CalibrationDialog& logic, const Edition& ed, QWidget* parent) : QDialog(parent), logic_(logic)
{
    setWindowTitle(ed.t(OpsText::CalDialogCaption));
    setFixedSize(330, 210);
    QLabel* note = label(ed.t(OpsText::CalDialogNote), QRect(12, 8, 306, 64), this);
    note->setWordWrap(true);
    label(ed.t(OpsText::CalValueLabel), QRect(12, 84, 110, 20), this);
    Label2 = label(logic_.opcode, QRect(130, 84, 24, 20), this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(156, 82, 40, 22);
    Label3 = label(ed.t(OpsText::CalBandgapLabel), QRect(12, 116, 110, 20), this);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(156, 114, 40, 22);
    Label3->setEnabled(logic_.band_gap());
    Edit2->setEnabled(logic_.band_gap());
    if (!logic_.band_gap()) {
        // Greyed into the dialog's face: no field to type into.
        Edit2->setFrame(false);
        QPalette face = Edit2->palette();
        face.setColor(QPalette::Base, palette().color(QPalette::Button));
        Edit2->setPalette(face);
    }
    filter(Edit1, logic_.cal_byte, &CalibrationDialog::cal_byte_entry);
    filter(Edit2, logic_.band_gap_bits, &CalibrationDialog::band_gap_bits_entry);

    READ = new QPushButton(ed.t(OpsText::CalReadButton), this);
    OK = new QPushButton(ed.t(OpsText::CalOkButton), this);
    Cancel = new QPushButton(ed.t(OpsText::CalCancelButton), this);
    READ->setGeometry(12, 166, 90, 28);
    OK->setGeometry(120, 166, 90, 28);
    Cancel->setGeometry(228, 166, 90, 28);
    OK->setDefault(true);
    connect(READ, &QPushButton::clicked, this, [this] { read_calibration(); });
    connect(OK, &QPushButton::clicked, this, [this] { store_calibration(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fields are filled from the logic only after the filters are connected. setText does not
    // emit textEdited, so this filling does not pass through the filters.
    show_fields();
}

void Tcal_form::show_fields()
{
    Edit1->setText(logic_.cal_byte);
    Edit2->setText(logic_.band_gap_bits);
}

void Tcal_form::read_calibration()
{
    logic_.read_calibration();
    show_fields();
}

void Tcal_form::store_calibration()
{
    logic_.store_calibration();
    show_fields();
    accept();
}
