/*
 * Builds and drives the serial-number settings dialog around its SerialSettingsWindow logic. build
 * places the widgets at fixed positions derived from the edition's size and wires them up. Each
 * click hands its state to the logic and then calls sync, which redraws every control from the
 * logic, while typing in the three fields is copied straight into the logic's fields. OK closes
 * only when the logic accepts the settings, TEST applies and stays open, and sync can run only
 * after build has created the widgets.
 */
#include "production/inc_form.h"

#include "image/hex_edit.h"
#include "production/production_texts.h"
#include "state/edition.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Sets a widget's geometry and returns it with its own type, so creating and placing a widget fit
// in one expression.
template <class W>
W* placed(W* w, const QRect& place)
{
    w->setGeometry(place);
    return w;
}

QLabel* label(const QString& text, const QRect& place, QWidget* parent)
{
    return placed(new QLabel(text, parent), place);
}

void show_box(QAbstractButton* w, const SerialSettingsWindow::Box& box)
{
    w->setChecked(box.checked);
    w->setEnabled(box.enabled);
}

// The text is set only when it differs, so an unchanged field keeps its cursor position and emits
// no further textChanged.
void show_field(QLineEdit* w, const SerialSettingsWindow::Field& field)
{
    if (w->text() != field.text)
        w->setText(field.text);
    w->setEnabled(field.enabled);
}

} // namespace

Tinc_form::Tinc_form(Context& ctx, BufferImage& image, const Edition& ed, QWidget* parent)
    : QDialog(parent), logic(ctx, image)
{
    // Every close, whether by OK, Cancel or the frame, deletes the window together with its logic
    // member.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A fixed frame with no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ed.t(ProductionText::IncCaption));
    setFixedSize(ed.inc_form_width, ed.inc_form_height);
    move(ed.inc_form_left, ed.inc_form_top);
    build(ed);
    sync();
}

void Tinc_form::build(const Edition& ed)
{
    const int w = width();
    // The right-hand column takes what the edition's width adds.
    const int right = 220;
    // With a width of 460, for example, the right column starts at 220 and is 234 wide, which
    // leaves 6 at the edge.
    const int right_w = w - right - 6;

    // The region buttons' texts are long for the width: two lines of them,
    // each button as wide as its text.
    const int top_right = 180;
    Panel1 = placed(new QFrame(this), QRect(0, 0, w, 78));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    CheckBox1 = placed(new QCheckBox(ed.t(ProductionText::IncEnabled), Panel1), QRect(8, 28, top_right - 12, 20));
    GroupBox1 = placed(new QGroupBox(ed.t(ProductionText::IncRegionGroup), Panel1),
                       QRect(top_right, 4, w - top_right - 6, 70));
    RadioButton1 = new QRadioButton(ed.t(ProductionText::IncRom), GroupBox1);
    RadioButton2 = new QRadioButton(ed.t(ProductionText::IncEeprom), GroupBox1);
    RadioButton5 = new QRadioButton(ed.t(ProductionText::IncId), GroupBox1);
    // The EEPROM button's x position comes from the ROM button's measured width, so a longer ROM
    // text pushes it to the right instead of overlapping it.
    const int rom_w = RadioButton1->sizeHint().width() + 4;
    RadioButton1->setGeometry(8, 22, rom_w, 20);
    RadioButton2->setGeometry(8 + rom_w + 10, 22, RadioButton2->sizeHint().width() + 4, 20);
    RadioButton5->setGeometry(8, 44, RadioButton5->sizeHint().width() + 4, 20);

    Panel2 = placed(new QFrame(this), QRect(0, 80, w, 158));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    GroupBox2 = placed(new QGroupBox(ed.t(ProductionText::IncAreaGroup), Panel2), QRect(6, 4, right - 18, 150));
    Label1 = label(ed.t(ProductionText::IncStartLabel), QRect(8, 24, 112, 18), GroupBox2);
    Label3 = label(ed.t(ProductionText::IncEndLabel), QRect(8, 50, 112, 18), GroupBox2);
    Label5 = label(ed.t(ProductionText::IncStepLabel), QRect(8, 76, 112, 18), GroupBox2);
    // The two address fields share one static entry filter of SerialSettingsWindow, while the step
    // field's filter goes through this window's logic.
    Edit1 = placed(new EntryEdit(&SerialSettingsWindow::address_entry, GroupBox2), QRect(122, 22, 56, 21));
    Edit2 = placed(new EntryEdit(&SerialSettingsWindow::address_entry, GroupBox2), QRect(122, 48, 56, 21));
    Edit3 = placed(new EntryEdit([this](QStringView text) { return logic.step_entry(text); }, GroupBox2),
                   QRect(122, 74, 56, 21));
    Label2 = label(ed.t(ProductionText::IncHexSuffix), QRect(182, 24, 14, 18), GroupBox2);
    Label4 = label(ed.t(ProductionText::IncHexSuffix), QRect(182, 50, 14, 18), GroupBox2);
    // Label6 is given no text here; sync only enables or disables it along with the other labels.
    Label6 = label(QString(), QRect(182, 76, 14, 18), GroupBox2);
    Label7 = label(ed.t(ProductionText::IncHint), QRect(8, 98, right - 34, 50), GroupBox2);
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    GroupBox3 = placed(new QGroupBox(ed.t(ProductionText::IncFormatGroup), Panel2), QRect(right - 6, 4, right_w + 6, 46));
    RadioButton3 = placed(new QRadioButton(ed.t(ProductionText::IncHex), GroupBox3), QRect(10, 20, 90, 20));
    RadioButton4 = placed(new QRadioButton(ed.t(ProductionText::IncDecimal), GroupBox3), QRect(110, 20, 90, 20));

    GroupBox4 = placed(new QGroupBox(ed.t(ProductionText::IncSettingGroup), Panel2), QRect(right - 6, 52, right_w + 6, 102));
    CheckBox2 = placed(new QCheckBox(ed.t(ProductionText::IncHighAddress), GroupBox4), QRect(8, 20, right_w - 8, 20));
    CheckBox3 = placed(new QCheckBox(ed.t(ProductionText::IncIgnoreHighByte), GroupBox4), QRect(8, 42, right_w - 8, 20));
    // A check box cannot wrap its text: the box, and its text beside it.
    CheckBox4 = placed(new QCheckBox(GroupBox4), QRect(8, 66, 20, 20));
    CheckBox4Text = label(ed.t(ProductionText::IncSaveToFile), QRect(28, 66, right_w - 28, 34), GroupBox4);
    CheckBox4Text->setWordWrap(true);
    CheckBox4Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The filter lets eventFilter turn a release on this label into a click on CheckBox4.
    CheckBox4Text->installEventFilter(this);

    Button1 = placed(new QPushButton(ed.t(ProductionText::IncOk), this), QRect(w / 2 - 160, 243, 90, 25));
    Button2 = placed(new QPushButton(ed.t(ProductionText::IncCancel), this), QRect(w / 2 - 45, 243, 90, 25));
    Button3 = placed(new QPushButton(ed.t(ProductionText::IncTest), this), QRect(w / 2 + 70, 243, 90, 25));
    // With auto-default off and no default button set, pressing Return in a field clicks none of
    // these buttons.
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false);

    // Each click handler is wrapped so that sync follows it, because a logic step can change the
    // state of controls other than the one clicked.
    const auto on_click = [this](QAbstractButton* b, auto handler) {
        connect(b, &QAbstractButton::clicked, this, [this, handler](bool checked) {
            handler(checked);
            sync();
        });
    };
    on_click(CheckBox1, [this](bool on) {
        logic.numbering.checked = on;
        logic.toggle_stored_settings();
    });
    on_click(RadioButton1, [this](bool) { logic.choose_rom_region(); });
    on_click(RadioButton2, [this](bool) { logic.choose_eeprom_region(); });
    on_click(RadioButton5, [this](bool) { logic.choose_id_region(); });
    on_click(RadioButton3, [this](bool) { logic.show_in_hex(); });
    on_click(RadioButton4, [this](bool) { logic.show_in_decimal(); });
    on_click(CheckBox2, [this](bool on) { logic.from_high_address.checked = on; });
    on_click(CheckBox3, [this](bool on) { logic.ignore_high_byte.checked = on; });
    on_click(CheckBox4, [this](bool on) { logic.save_after_pass.checked = on; });
    // field is captured by reference, which works because it is a member of logic and lives as
    // long as the dialog and its connections. Typing writes into it without a sync.
    const auto on_edit = [this](EntryEdit* e, SerialSettingsWindow::Field& field) {
        connect(e, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
            if (!syncing_)
                field.text = text;
        });
    };
    on_edit(Edit1, logic.start);
    on_edit(Edit2, logic.end);
    on_edit(Edit3, logic.step);
    // When accept_settings refuses, the window stays open with the values as typed.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (logic.accept_settings())
            close();
    });
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(Button3, &QPushButton::clicked, this, [this] {
        // sync then shows any state that apply_and_advance changed.
        logic.apply_and_advance();
        sync();
    });
}

void Tinc_form::sync()
{
    // syncing_ stays set for the whole redraw, so the fields' textChanged handlers ignore the text
    // that show_field writes back.
    syncing_ = true;
    show_box(CheckBox1, logic.numbering);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        l->setEnabled(logic.labels_enabled);
    show_field(Edit1, logic.start);
    show_field(Edit2, logic.end);
    show_field(Edit3, logic.step);
    // Within a group only the selected button is set: it clears the others.
    for (auto [w, box] : {std::pair{RadioButton1, &logic.rom_region}, std::pair{RadioButton2, &logic.eeprom_region},
                          std::pair{RadioButton5, &logic.id_region}, std::pair{RadioButton3, &logic.hex_format},
                          std::pair{RadioButton4, &logic.decimal_format}}) {
        w->setEnabled(box->enabled);
        if (box->checked)
            w->setChecked(true);
    }
    show_box(CheckBox2, logic.from_high_address);
    show_box(CheckBox3, logic.ignore_high_byte);
    show_box(CheckBox4, logic.save_after_pass);
    // The separate label is not part of the check box, so it has to be greyed out by hand.
    CheckBox4Text->setEnabled(logic.save_after_pass.enabled);
    syncing_ = false;
}

bool Tinc_form::eventFilter(QObject* watched, QEvent* event)
{
    // Clicking the wrapped text ticks the box, as a box's own text does.
    if (watched == CheckBox4Text && event->type() == QEvent::MouseButtonRelease && CheckBox4->isEnabled()) {
        // click emits clicked, so the same handler and sync run as for a direct click. The release
        // is consumed so that the label does nothing more with it.
        CheckBox4->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tinc_form::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A maximise request from outside the title bar still arrives as a state change here. Only the
    // maximised bit is cleared, and other bits such as minimised are kept.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}
