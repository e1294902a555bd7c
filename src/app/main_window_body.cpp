// The main window's client area: its regions and their widgets, at the
// positions of the window's fixed layout.
#include "app/app_texts.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "app/toolbar_glyphs.h"
#include "image/buffer_view.h"
#include "image/editable_combo.h"
#include "production/production_texts.h"
#include "state/edition.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace {

// A key that starts one of the window's menu items (Ctrl+A, Ctrl+E, Ctrl+D ...,
// which a line edit would take for its own editing) goes to the item, also
// from an editable box.
class WindowKeysFirst : public QObject {
public:
    // The filter is a child of `parent`, so Qt deletes it together with the box it watches; the
    // window it asks is only borrowed and must outlive that box.
    WindowKeysFirst(TForm1* window, QObject* parent) : QObject(parent), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ShortcutOverride before a key press so a focused widget can claim a key that is
        // also a shortcut, and a line edit accepts it for its editing keys. Ignoring the event and
        // returning true leaves the key to the window's shortcut instead. The key is tested as one
        // combination, so only a single-key shortcut can match.
        if (event->type() == QEvent::ShortcutOverride
            && window_->is_window_shortcut(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
            event->ignore();
            return true;
        }
        // Every other event, and any key that is not one of the window's shortcuts, passes on
        // unfiltered.
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1* window_;
};

// The filters go on after make_editable, because QComboBox::lineEdit() is null for a box that is
// not editable. One filter object serves both the box and its line edit.
void editable(QComboBox* box, TForm1* window)
{
    make_editable(box);
    // The box hands some keys to its line edit directly: both are watched.
    auto* keys = new WindowKeysFirst(window, box);
    box->installEventFilter(keys);
    box->lineEdit()->installEventFilter(keys);
}

// Every status field sits on the one row at y 292, 19 pixels high, the same row and height as the
// progress bar. Only x and the width vary: Label5 covers 0 to 52, Label10 54 to 250, Label11 252
// to 402, and the bar 404 to 486.
QLabel* status_field(QWidget* parent, const char* name, int x, int w)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The port name comes from the settings file, the status texts may carry
    // a board's bytes: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(x, 292, w, 19);
    return label;
}

// The raised frame is the parent of a row of buttons, whose rectangles are then given relative to
// the frame.
QFrame* panel(QWidget* parent, const QRect& place)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(place);
    return frame;
}

// Some of the system's own option texts are a little wide for their region
// in this font: then the boxes are set a pixel or two smaller, all alike.
void fit_texts(const std::vector<QCheckBox*>& boxes)
{
    // True when each box's preferred width is no larger than the width it was given.
    const auto fits = [&] {
        for (const QCheckBox* box : boxes)
            if (box->sizeHint().width() > box->width())
                return false;
        return true;
    };
    // The font is taken from the first box and set on every box, so all of them stay the same
    // size.
    QFont f = boxes.front()->font();
    // Each pass shrinks the shared font by one pixel and measures again. It stops once every text
    // fits or the size is down to 9 pixels, so a 12-pixel font shrinks at most three times, even
    // if a text is still too wide.
    while (!fits() && f.pixelSize() > 9) {
        f.setPixelSize(f.pixelSize() - 1);
        for (QCheckBox* box : boxes)
            box->setFont(f);
    }
}

// Used for tool tips, which show a menu text without its mnemonic marks. Every '&' is dropped, so
// a doubled '&&' standing for a literal ampersand goes too.
QString without_accelerator(QString text) { return text.remove(QLatin1Char('&')); }

} // namespace

// A click runs the command through run(), as the menu items do. The triggers_ entry lets
// bound_command find the button and ties it to the switch that greys it; a null `state` records no
// switch.
QAbstractButton* TForm1::button(QAbstractButton* b, const char* name, const QRect& place, WindowCommand c,
                                const Switch* state)
{
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    connect(b, &QAbstractButton::clicked, this, [this, c] { run(c); });
    triggers_.push_back({.object = b, .command = c, .state = state});
    return b;
}

// The regions are built top to bottom and left to right. Each one places its widgets in the body's
// coordinates.
void TForm1::build_body()
{
    auto* body = new QWidget(this);
    setCentralWidget(body);
    build_toolbar(body);
    build_chip_boxes(body);
    build_image(body);
    build_options(body);
    image_values_ = new ImageValuesPanel(core_->image, ed_, body);
    image_values_->setGeometry(496, 208, 164, 156);
    build_counters(body);
    build_bottom(body);
    setWindowTitle(core_->caption());
    // The window is titled now and again whenever the file names in the caption change, so the
    // title follows loads and saves.
    core_->files.caption_names_changed = [this] { setWindowTitle(core_->caption()); };
}

void TForm1::build_toolbar(QWidget* body)
{
    const Controls& c = core_->ctx.controls;
    struct Tool {
        const char* name;
        ToolbarGlyph glyph;
        AppText tip;
        WindowCommand command;
        const Switch* state;
    };
    // Eight tool buttons run from left to right. Only Erase, Blank check and Verify are greyed,
    // and they use the `button` half of their controls, while the menu items use the `item` half.
    // Save here runs SaveToolbar, not the Save command of the menu item and Button2.
    const Tool tools[] = {
        {.name = "SpeedButton1",
         .glyph = ToolbarGlyph::Load,
         .tip = AppText::MenuLoad,
         .command = WindowCommand::Load,
         .state = nullptr},
        {.name = "SpeedButton2",
         .glyph = ToolbarGlyph::Save,
         .tip = AppText::MenuSave,
         .command = WindowCommand::SaveToolbar,
         .state = nullptr},
        {.name = "SpeedButton3",
         .glyph = ToolbarGlyph::EditBuffer,
         .tip = AppText::MenuEditBuffer,
         .command = WindowCommand::EditBuffer,
         .state = nullptr},
        {.name = "SpeedButton4",
         .glyph = ToolbarGlyph::Erase,
         .tip = AppText::MenuErase,
         .command = WindowCommand::Erase,
         .state = &c.erase.button},
        {.name = "SpeedButton5",
         .glyph = ToolbarGlyph::BlankCheck,
         .tip = AppText::MenuBlankCheck,
         .command = WindowCommand::BlankCheck,
         .state = &c.blank_check.button},
        {.name = "SpeedButton6",
         .glyph = ToolbarGlyph::Program,
         .tip = AppText::MenuProgramByOptions,
         .command = WindowCommand::Program,
         .state = nullptr},
        {.name = "SpeedButton7",
         .glyph = ToolbarGlyph::Verify,
         .tip = AppText::MenuVerify,
         .command = WindowCommand::Verify,
         .state = &c.verify.button},
        {.name = "SpeedButton8",
         .glyph = ToolbarGlyph::Read,
         .tip = AppText::MenuRead,
         .command = WindowCommand::Read,
         .state = nullptr},
    };
    // x starts at 8 and steps by 36, so the eighth button starts at 260 and ends at 296, clear of
    // the port group at 312.
    int x = 8;
    for (const Tool& t : tools) {
        auto* b = new QToolButton(body);
        b->setAutoRaise(true);
        b->setIcon(toolbar_glyph(t.glyph));
        b->setIconSize(QSize(28, 28));
        // The tip repeats the menu item's text.
        b->setToolTip(without_accelerator(ed_.t(t.tip)));
        button(b, t.name, QRect(x, 0, 36, 49), t.command, t.state);
        x += 36;
    }
}

void TForm1::build_chip_boxes(QWidget* body)
{
    auto* port_group = new QGroupBox(ed_.t(AppText::PortSelector), body);
    port_group->setGeometry(312, 0, 105, 49);
    cmbbxcomnum_ = new QComboBox(port_group);
    cmbbxcomnum_->setObjectName(QStringLiteral("cmbbxcomnum"));
    cmbbxcomnum_->setGeometry(8, 20, 89, 21);
    editable(cmbbxcomnum_, this);
    // activated fires only when the user picks an entry from the list, never for typing or for
    // text set from code.
    connect(cmbbxcomnum_, &QComboBox::activated, this, &TForm1::port_box_activated);
    // A typed name is the box's text (and what exit saves); only a choice
    // from the list switches the port.
    connect(cmbbxcomnum_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The typed text is dropped while filling_ports_ is set or a command runs, so only the
        // user's typing between commands reaches port_text.
        if (!filling_ports_ && !core_->ctx.command_running)
            core_->board_search.port_text = text;
    });

    auto* chips = new QWidget(body);
    chips->setGeometry(424, 0, 235, 49);
    auto* family_label = new QLabel(ed_.t(AppText::ChipFamilyLabel), chips);
    family_label->setGeometry(0, 2, 115, 16);
    auto* chip_label = new QLabel(ed_.t(AppText::ChipSelectLabel), chips);
    chip_label->setGeometry(120, 2, 115, 16);
    combo_box2_ = new QComboBox(chips);
    combo_box2_->setObjectName(QStringLiteral("ComboBox2"));
    combo_box2_->setGeometry(0, 20, 115, 21);
    editable(combo_box2_, this);
    // The family list is filled before its change handler is connected, so setting the first
    // entry's text here selects nothing.
    combo_box2_->addItems(core_->chip_selection.family_items());
    combo_box1_ = new QComboBox(chips);
    combo_box1_->setObjectName(QStringLiteral("ComboBox1"));
    combo_box1_->setGeometry(120, 20, 115, 21);
    editable(combo_box1_, this);
    // The chip list pops up with up to 20 rows before it scrolls.
    combo_box1_->setMaxVisibleItems(20);
    // A keystroke and a choice from the list are both a change; text set from
    // code is not.
    connect(combo_box2_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Edits are ignored while filling_chip_boxes_ is set or a command runs. Otherwise the
        // family text is stored, the family is selected from it, and sync() then brings every
        // widget in line with the new choice.
        if (filling_chip_boxes_ || core_->ctx.command_running)
            return;
        auto& sel = core_->chip_selection;
        sel.family_text = text;
        sel.select_family();
        sync();
    });
    connect(combo_box1_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Same guards as the family box: the typed or chosen chip name is stored and selected,
        // then sync() redraws.
        if (filling_chip_boxes_ || core_->ctx.command_running)
            return;
        core_->chip_selection.chip_text = text;
        core_->chip_selection.select_chip();
        sync();
    });
}

void TForm1::build_image(QWidget* body)
{
    auto* image = new QWidget(body);
    // The image region holds the grid from y 8 to 289, leaving the row at 292 for the status
    // fields and the progress bar.
    image->setGeometry(0, 56, 489, 321);
    string_grid1_ = new BufferView(core_->image, image);
    string_grid1_->setGeometry(8, 8, 473, 281);
    label5_ = status_field(image, "Label5", 0, 52);
    label5_->setText(ed_.t(AppText::PortLabelInitial));
    label10_ = status_field(image, "Label10", 54, 196);
    label11_ = status_field(image, "Label11", 252, 150);
    progress_ = new QProgressBar(image);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setGeometry(404, 292, 82, 19);
    progress_->setTextVisible(false);
    // The bar counts to 32 until set_progress_max gives it another maximum.
    progress_->setMaximum(32);
}

void TForm1::build_options(QWidget* body)
{
    Controls& c = core_->ctx.controls;
    auto* options = new QGroupBox(ed_.t(AppText::ProgramOptionsTitle), body);
    options->setGeometry(496, 56, 164, 147);
    struct Option {
        const char* name;
        AppText text;
        // The switches are held by reference into Controls, which core_ owns. The pointers taken
        // from them stay valid after this short-lived table is gone.
        Switch& state;
    };
    // Six boxes are stacked 17 pixels apart from y 17. The last starts at 102 and ends at 119,
    // just above the two buttons at 120.
    const Option boxes[] = {
        {.name = "CheckBox_blank", .text = AppText::OptionBlank, .state = c.CheckBox_blank},
        {.name = "CheckBox_erase", .text = AppText::OptionErase, .state = c.CheckBox_erase},
        {.name = "CheckBox_wr_ee", .text = AppText::OptionWriteEeprom, .state = c.CheckBox_wr_ee},
        {.name = "CheckBox_wr_rom", .text = AppText::OptionWriteRom, .state = c.CheckBox_wr_rom},
        {.name = "N36", .text = AppText::OptionVerifyAgain, .state = c.read_back_writes},
        {.name = "CheckBox_wr_id", .text = AppText::OptionWriteId, .state = c.CheckBox_wr_id},
    };
    std::vector<QCheckBox*> shown;
    int y = 17;
    for (const Option& o : boxes) {
        auto* box = new QCheckBox(ed_.t(o.text), options);
        box->setObjectName(QString::fromLatin1(o.name));
        box->setGeometry(3, y, 160, 17);
        // The logic's tick is the truth; the box shows it again after the click.
        Switch* state = &o.state;
        // clicked, unlike toggled, does not fire when sync() sets the box from code. So showing
        // the tick never flips the switch a second time.
        connect(box, &QCheckBox::clicked, this, [this, state] {
            state->checked = !state->checked;
            sync();
        });
        // Each box is kept with its switch so that sync() can show the tick.
        option_boxes_.emplace_back(box, state);
        shown.push_back(box);
        y += 17;
    }
    // The texts are fitted only once every box exists, so all six share one font size.
    fit_texts(shown);
    button(new QPushButton(ed_.t(AppText::ButtonProgram), options), "Button9", QRect(6, 120, 74, 23),
           WindowCommand::Program);
    // Button10 is made without a caption and is greyed by the automatic_run switch. It is the one
    // button the window keeps a pointer to.
    button10_ = button(new QPushButton(options), "Button10", QRect(84, 120, 74, 23), WindowCommand::AutoRun,
                       &c.automatic_run);
}

void TForm1::build_counters(QWidget* body)
{
    auto* counters = new QGroupBox(ed_.t(ProductionText::StatisticsLabel), body);
    counters->setObjectName(QStringLiteral("Label2"));
    counters->setGeometry(496, 368, 164, 57);
    // The counter labels start empty. Aim sits alone on the top row beside the Preset and Reset
    // buttons (84 to 120 and 122 to 158), with Pass and Error on the row below.
    const auto counter = [counters](const char* name, const QRect& place) {
        auto* label = new QLabel(counters);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        return label;
    };
    lab_aim_ = counter("Lab_aim", QRect(6, 16, 76, 16));
    lab_pass_ = counter("lab_pass", QRect(6, 36, 76, 16));
    lab_error_ = counter("lab_error", QRect(84, 36, 76, 16));
    button(new QPushButton(ed_.t(ProductionText::PresetButton), counters), "Button8", QRect(84, 14, 36, 20),
           WindowCommand::CounterPreset);
    button(new QPushButton(ed_.t(ProductionText::ResetButton), counters), "Button7", QRect(122, 14, 36, 20),
           WindowCommand::CounterReset);
}

void TForm1::build_bottom(QWidget* body)
{
    const Controls& c = core_->ctx.controls;
    auto* logo = new QLabel(body);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(5, 382, 64, 64);
    logo->setAlignment(Qt::AlignCenter);
    // A logo that cannot be read is a null pixmap, and then the 64 by 64 label stays blank.
    logo->setPixmap(logo_picture());

    QFrame* files = panel(body, QRect(80, 384, 153, 41));
    button(new QPushButton(ed_.t(AppText::ButtonLoad), files), "Button1", QRect(5, 7, 70, 27), WindowCommand::Load);
    // Button2 runs the same Save command as the menu item, while the toolbar's save button runs
    // SaveToolbar.
    button(new QPushButton(ed_.t(AppText::ButtonSave), files), "Button2", QRect(78, 7, 70, 27), WindowCommand::Save);

    QFrame* chip = panel(body, QRect(240, 384, 249, 41));
    button(new QPushButton(ed_.t(AppText::ButtonFuses), chip), "Button3", QRect(5, 7, 78, 27), WindowCommand::Fuses,
           &c.configuration_bits);
    button(new QPushButton(ed_.t(AppText::ButtonCalibration), chip), "Button4", QRect(86, 7, 78, 27),
           WindowCommand::Calibration, &c.calibration.button);
    // Program can be started from the toolbar, from the options group, from this panel and from
    // the F1 item, and every one of them runs the same command.
    button(new QPushButton(ed_.t(AppText::ButtonProgram), chip), "Button5", QRect(167, 7, 77, 27),
           WindowCommand::Program);

    auto* tip = new QLabel(ed_.t(AppText::TipLine), body);
    tip->setObjectName(QStringLiteral("Label12"));
    // The tip line is placed from the edition's client size, not from fixed numbers: 18 pixels
    // above the bottom, 6 pixels narrower than the client area.
    tip->setGeometry(4, ed_.client_height - 18, ed_.client_width - 6, 15);
}
