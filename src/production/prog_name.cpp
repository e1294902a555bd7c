/*
 * Builds the counter preset dialog at fixed pixel positions: labels, two fields of at most four
 * characters, and OK and Cancel buttons. Key presses in both fields pass through this dialog's
 * eventFilter first. It drops any typed character that Counters::preset_key_passes rejects and has
 * Counters show its digits-only message. OK hands both texts to Counters::preset, and Cancel
 * rejects.
 */
#include "production/prog_name.h"

#include "production/counters.h"
#include "production/production_texts.h"
#include "state/edition.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The label is parented to the dialog, so Qt deletes it with the dialog; callers ignore the
// returned pointer.
QLabel* label(const QString& text, const QRect& place, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

} // namespace

Tprog_name::Tprog_name(Counters& counters, const Edition& ed, QWidget* parent) : QDialog(parent), counters_(counters)
{
    setWindowTitle(ed.t(ProductionText::PresetCaption));
    setFixedSize(300, 150);
    label(ed.t(ProductionText::PresetRange), QRect(16, 12, 270, 18), this);
    label(ed.t(ProductionText::PresetTargetLabel), QRect(16, 44, 110, 20), this);
    label(ed.t(ProductionText::PresetPassLabel), QRect(16, 76, 110, 20), this);
    label(ed.t(ProductionText::PresetUnit), QRect(210, 44, 40, 20), this);
    label(ed.t(ProductionText::PresetUnit), QRect(210, 76, 40, 20), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setMaxLength(4);
        // The filter sits on this dialog, so eventFilter sees every key press in both fields
        // before the field does.
        e->installEventFilter(this);
    }
    Edit1->setGeometry(130, 42, 70, 22);
    Edit2->setGeometry(130, 74, 70, 22);
    Button1 = new QPushButton(ed.t(ProductionText::PresetOk), this);
    Button2 = new QPushButton(ed.t(ProductionText::PresetCancel), this);
    Button1->setGeometry(60, 112, 75, 26);
    Button2->setGeometry(165, 112, 75, 26);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { preset_counters(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tprog_name::preset_counters()
{
    if (counters_.preset(Edit1->text(), Edit2->text()))
        accept();
}

bool Tprog_name::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without a character (arrows, Delete) and the dialog's own keys
        // (Return for OK, Escape for Cancel) are not typing.
        const bool dialog_key = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        // Only the first character of the key's text is tested, and returning true drops the key,
        // so typing 'a' shows the message and leaves the field unchanged.
        if (!key->text().isEmpty() && !dialog_key && !Counters::preset_key_passes(key->text().front())) {
            counters_.digits_only_message();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
