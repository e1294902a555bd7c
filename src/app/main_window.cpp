#include "app/main_window.h"

#include "app/about_box.h"
#include "app/app_texts.h"
#include "app/pictures.h"
#include "app/upgrade_instructions.h"
#include "catalogue/board_model.h"
#include "catalogue/chip_form.h"
#include "catalogue/socket_picture.h"
#include "image/buffer_view.h"
#include "image/edit_form.h"
#include "image/editable_combo.h"
#include "image/fuse_form.h"
#include "platform/desktop_viewer.h"
#include "platform/dialogs.h"
#include "production/inc_form.h"
#include "production/prog_name.h"
#include "production/production_texts.h"
#include "state/edition.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <cassert>
#include <iterator>
#include <span>

namespace {

// A button of the window, named as the logic knows it, bound to its command.
QAbstractButton* command_button(QAbstractButton* button, const char* name, const QRect& place,
                                std::function<void()> command)
{
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    QObject::connect(button, &QAbstractButton::clicked, button, [command = std::move(command)] { command(); });
    return button;
}

QLabel* status_field(QWidget* parent, int x, int w)
{
    auto* label = new QLabel(parent);
    // The port name comes from the settings file, the status texts may carry
    // a board's bytes: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(x, 292, w, 19);
    return label;
}

} // namespace

TForm1::TForm1(const Edition& ed, const QString& program_dir, const Seams& seams, QWidget* parent)
    : QMainWindow(parent), ed_(ed), dialogs_(seams.dialogs),
      core_(std::make_unique<AppCore>(seams.clock, *this, ed, seams.port, seams.lister, seams.sound, seams.stamps,
                                      program_dir))
{
    build_menu();
    build_body();
    setFixedSize(671, 471 + menuBar()->sizeHint().height());
    core_->chip_selection.show_socket_picture = [this] { show_socket_picture(); };
    core_->help.open_document = open_with_desktop_viewer;
    core_->editors.show_fuse_form = [this](FuseEditor& editor) {
        Tfuse_form form(editor, ed_, this);
        return form.exec() == QDialog::Accepted;
    };
    core_->editors.show_edit_form = [this](BufferEditor& editor) {
        Tedit_form form(editor, ed_, this);
        return form.exec() == QDialog::Accepted;
    };
    core_->FormCreate();
    sync();
}

int TForm1::run_until_closed()
{
    const int rc = QApplication::exec();
    core_->FormDestroy();
    return rc;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    core_->FormCloseQuery();
    event->accept();
}

void TForm1::shortcut(QAction* action, QKeyCombination keys)
{
    if (ed_.ctrl_shortcuts)
        action->setShortcut(QKeySequence(keys));
}

QAction* TForm1::add_switch(QMenu* menu, const QString& text, Switch& state, std::function<void()> click)
{
    QAction* a = menu->addAction(text);
    a->setCheckable(true);
    if (!click)
        click = [&state] { state.checked = !state.checked; };
    connect(a, &QAction::triggered, this, [this, click] {
        click();
        sync();
    });
    switches_.emplace_back(a, &state);
    return a;
}

void TForm1::show_socket_picture()
{
    const auto& sel = core_->chip_selection;
    Tchip_form form(choose_socket_picture(sel.rec, core_->ctx.controls.N_ICSP.checked, sel.chip_text, ed_), ed_, this);
    form.exec();
}

TForm1::~TForm1()
{
    core_->ctx.app_closing = true;
    core_->files.caption_names_changed = nullptr;
    // The widgets that watch the image go before it.
    delete takeCentralWidget();
}

void TForm1::build_menu()
{
    QMenu* file = menuBar()->addMenu(ed_.t(AppText::MenuFile));
    QAction* n5 = file->addAction(ed_.t(AppText::MenuLoad));
    shortcut(n5, Qt::CTRL | Qt::Key_I);
    connect(n5, &QAction::triggered, this, [this] { core_->files.N5Click(); });
    QAction* n6 = file->addAction(ed_.t(AppText::MenuSave));
    shortcut(n6, Qt::CTRL | Qt::Key_E);
    connect(n6, &QAction::triggered, this, [this] { core_->files.N6Click(); });
    file->addSeparator();
    QAction* exit = file->addAction(ed_.t(AppText::MenuExit));
    shortcut(exit, Qt::CTRL | Qt::Key_Q);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* option = menuBar()->addMenu(ed_.t(AppText::MenuOption));
    QMenu* models = option->addMenu(ed_.t(AppText::MenuSelectProgrammer));
    const AppText model_items[] = {AppText::MenuModel1, AppText::MenuModel2, AppText::MenuModel3, AppText::MenuModel4};
    const std::span<const BoardModel> rows = board_models();
    assert(rows.size() == std::size(model_items) && rows.size() == std::size(model_actions_));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int m = rows[i].prog_type;
        QAction* a = models->addAction(ed_.t(model_items[i]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, m] {
            core_->board_search.choose_model(m);
            sync();
        });
        model_actions_[i] = a;
    }
    n16_ = option->addAction(ed_.t(AppText::MenuResetProgrammer));
    shortcut(n16_, Qt::CTRL | Qt::Key_G);
    connect(n16_, &QAction::triggered, this, [this] { core_->link.N16Click(); });
    n18_ = option->addAction(ed_.t(AppText::MenuTurnSerialOff));
    n18_->setCheckable(true);
    connect(n18_, &QAction::triggered, this, [this] {
        core_->link.N18Click();
        sync();
    });
    n22_ = option->addAction(ed_.t(AppText::MenuDevicePosition));
    shortcut(n22_, Qt::CTRL | Qt::Key_D);
    connect(n22_, &QAction::triggered, this, [this] { show_socket_picture(); });
    QAction* n29 = option->addAction(ed_.t(AppText::MenuFindBoard));
    shortcut(n29, Qt::CTRL | Qt::Key_F);
    connect(n29, &QAction::triggered, this, [this] { core_->board_search.N29Click(); });
    option->addSeparator();

    Controls& c = core_->ctx.controls;
    add_switch(option, ed_.t(AppText::MenuMute), c.N31);
    if (ed_.wave_sound_choice) {
        QMenu* sound = option->addMenu(ed_.t(AppText::MenuSoundOutput));
        add_switch(sound, ed_.t(AppText::MenuSoundSpeaker), c.N39, [&c] { choose_one(c.N39, c.N40); });
        add_switch(sound, ed_.t(AppText::MenuSoundCard), c.N40, [&c] { choose_one(c.N40, c.N39); });
    }
    add_switch(option, ed_.t(AppText::MenuUseVppFirst), c.UseVPPFirstProgramEntry1);
    add_switch(option, ed_.t(AppText::MenuNoSuccessBox), c.N33);
    add_switch(option, ed_.t(AppText::MenuNoPictureOnChoice), c.N_chip_not);
    add_switch(option, ed_.t(AppText::MenuNoDeviceIdCheck), c.N32);
    add_switch(option, ed_.t(AppText::MenuIcspMode), c.N_ICSP, [this] { core_->N_ICSPClick(); });
    QMenu* calibration = option->addMenu(ed_.t(AppText::MenuCalibrationPolicy));
    add_switch(calibration, ed_.t(AppText::MenuKeepCalibration), c.n_calchip, [&c] { choose_one(c.n_calchip, c.N_calfile); });
    add_switch(calibration, ed_.t(AppText::MenuUseFileCalibration), c.N_calfile,
               [&c] { choose_one(c.N_calfile, c.n_calchip); });
    add_switch(option, ed_.t(AppText::MenuAutoUpdateFiles), c.N35);
    option->addSeparator();
    n23_ = option->addAction(ed_.t(AppText::MenuUpgrade));
    connect(n23_, &QAction::triggered, this, [this] { core_->upgrade.N23Click(); });

    QMenu* help = menuBar()->addMenu(ed_.t(AppText::MenuHelp));
    QAction* n24 = help->addAction(ed_.t(AppText::MenuHelpTopics));
    connect(n24, &QAction::triggered, this, [this] { core_->help.N24Click(); });
    QAction* n25 = help->addAction(ed_.t(AppText::MenuAbout));
    connect(n25, &QAction::triggered, this, [this] {
        TAboutBox about(ed_, this);
        about.exec();
    });
    QAction* n26 = help->addAction(ed_.t(AppText::MenuVersion));
    connect(n26, &QAction::triggered, this, [this] { core_->board_search.N26Click(); });
    if (ed_.upgrade_instructions) {
        QAction* n37 = help->addAction(ed_.t(AppText::MenuUpgradeInstructions));
        connect(n37, &QAction::triggered, this, [this] {
            Tupdatafim instructions(ed_, this);
            instructions.exec();
        });
    }
}

void TForm1::build_body()
{
    auto* body = new QWidget(this);
    setCentralWidget(body);

    // Toolbar: load and save (the chip commands follow them).
    command_button(new QToolButton(body), "SpeedButton1", QRect(8, 0, 36, 49), [this] { core_->files.N5Click(); })
        ->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    command_button(new QToolButton(body), "SpeedButton2", QRect(44, 0, 36, 49),
                   [this] { core_->files.SpeedButton2Click(); })
        ->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The logo, bottom left.
    auto* logo = new QLabel(body);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(5, 382, 64, 64);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(logo_picture());
    // Bottom buttons: load and save.
    command_button(new QPushButton(ed_.t(AppText::ButtonLoad), body), "Button1", QRect(84, 392, 70, 28),
                   [this] { core_->files.N5Click(); });
    command_button(new QPushButton(ed_.t(AppText::ButtonSave), body), "Button2", QRect(158, 392, 70, 28),
                   [this] { core_->files.N6Click(); });

    auto* port_group = new QGroupBox(ed_.t(AppText::PortSelector), body);
    port_group->setGeometry(312, 0, 105, 49);
    cmbbxcomnum_ = new QComboBox(port_group);
    cmbbxcomnum_->setObjectName(QStringLiteral("cmbbxcomnum"));
    cmbbxcomnum_->setGeometry(8, 20, 89, 21);
    make_editable(cmbbxcomnum_);
    connect(cmbbxcomnum_, &QComboBox::activated, this, &TForm1::port_box_activated);
    // A typed name is the box's text (and what exit saves); only a choice
    // from the list switches the port.
    connect(cmbbxcomnum_, &QComboBox::editTextChanged, this, [this](const QString& text) {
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
    make_editable(combo_box2_);
    combo_box2_->addItems(core_->chip_selection.family_items());
    combo_box1_ = new QComboBox(chips);
    combo_box1_->setObjectName(QStringLiteral("ComboBox1"));
    combo_box1_->setGeometry(120, 20, 115, 21);
    make_editable(combo_box1_);
    combo_box1_->setMaxVisibleItems(20);
    // A keystroke and a choice from the list are both a change; text set from
    // code is not.
    connect(combo_box2_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (filling_chip_boxes_ || core_->ctx.command_running)
            return;
        auto& sel = core_->chip_selection;
        sel.family_text = text;
        sel.ComboBox2Change();
        sync();
    });
    connect(combo_box1_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (filling_chip_boxes_ || core_->ctx.command_running)
            return;
        core_->chip_selection.chip_text = text;
        core_->chip_selection.ComboBox1Change();
        sync();
    });

    auto* image = new QWidget(body);
    image->setGeometry(0, 56, 489, 321);
    string_grid1_ = new BufferView(core_->image, image);
    string_grid1_->setGeometry(8, 8, 473, 281);
    image_values_ = new ImageValuesPanel(core_->image, ed_, body);
    image_values_->setGeometry(496, 208, 164, 156);
    build_counters(body);
    setWindowTitle(core_->caption());
    core_->files.caption_names_changed = [this] { setWindowTitle(core_->caption()); };
    label5_ = status_field(image, 0, 60);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setText(ed_.t(AppText::PortLabelInitial));
    label10_ = status_field(image, 62, 170);
    label10_->setObjectName(QStringLiteral("Label10"));
    label11_ = status_field(image, 234, 140);
    label11_->setObjectName(QStringLiteral("Label11"));
    progress_ = new QProgressBar(image);
    progress_->setGeometry(376, 292, 110, 19);
    progress_->setTextVisible(false);
    progress_->setMaximum(32);
}

void TForm1::refill_port_box()
{
    // Setting the box from code must not count as the user's choice.
    filling_ports_ = true;
    cmbbxcomnum_->clear();
    cmbbxcomnum_->addItems(core_->board_search.port_items);
    cmbbxcomnum_->setEditText(core_->board_search.port_text);
    filling_ports_ = false;
}

void TForm1::port_box_activated(int index)
{
    if (filling_ports_ || index < 0 || core_->ctx.command_running)
        return;
    core_->board_search.port_text = cmbbxcomnum_->itemText(index);
    core_->link.cmbbxcomnumChange(core_->board_search.port_text);
}

void TForm1::message(const QString& caption, const QString& text, MsgIcon icon)
{
    dialogs_.message(caption, text, icon);
}

bool TForm1::question(const QString& caption, const QString& text) { return dialogs_.question(caption, text); }

void TForm1::error_report(const QString& text) { dialogs_.error_report(text); }

QString TForm1::open_file_name(const QString& filter) { return dialogs_.open_file_name(filter); }

QString TForm1::save_file_name(const QString& filter, const QString& default_suffix)
{
    return dialogs_.save_file_name(filter, default_suffix);
}

void TForm1::set_wait_cursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm1::set_status(const QString& text) { label11_->setText(text); }
void TForm1::set_model_line(const QString& text) { label10_->setText(text); }
void TForm1::set_port_label(const QString& text) { label5_->setText(text); }
void TForm1::set_port_label_enabled(bool enabled) { label5_->setEnabled(enabled); }
void TForm1::set_progress_max(int max) { progress_->setMaximum(max); }
void TForm1::set_progress(int position) { progress_->setValue(position); }

void TForm1::sync()
{
    n18_->setChecked(core_->link.port_released());
    const std::span<const BoardModel> rows = board_models();
    for (size_t i = 0; i < rows.size(); ++i)
        model_actions_[i]->setChecked(core_->link.prog_type() == rows[i].prog_type);
    QStringList listed;
    for (int i = 0; i < cmbbxcomnum_->count(); ++i)
        listed << cmbbxcomnum_->itemText(i);
    if (listed != core_->board_search.port_items || cmbbxcomnum_->currentText() != core_->board_search.port_text)
        refill_port_box();
    n22_->setEnabled(core_->ctx.controls.N22.enabled);
    n23_->setEnabled(core_->ctx.controls.N23.enabled);
    // While a command runs, what would change the chip or the link under it is
    // greyed over the states the selection set; its end shows them again.
    const bool free = !core_->ctx.command_running;
    for (QWidget* w : {static_cast<QWidget*>(cmbbxcomnum_), static_cast<QWidget*>(combo_box2_),
                       static_cast<QWidget*>(combo_box1_)})
        w->setEnabled(free);
    for (QAction* a : model_actions_)
        a->setEnabled(free);
    n16_->setEnabled(free);
    n18_->setEnabled(free);
    const Controls& c = core_->ctx.controls;
    for (auto& [action, state] : switches_) {
        action->setChecked(state->checked);
        const bool locked = state == &c.N_ICSP;
        action->setEnabled(state->enabled && (free || !locked));
    }
    sync_chip_boxes();
    lab_aim_->setText(core_->production.Lab_aim);
    lab_pass_->setText(core_->production.lab_pass);
    lab_error_->setText(core_->production.lab_error);
    image_values_->refresh();
    image_values_->show_enabled(core_->ctx.controls);
    string_grid1_->viewport()->update();
}

void TForm1::build_counters(QWidget* body)
{
    auto* counters = new QGroupBox(ed_.t(ProductionText::StatisticsLabel), body);
    counters->setObjectName(QStringLiteral("Label2"));
    counters->setGeometry(496, 368, 164, 57);
    const auto counter = [counters](const char* name, const QRect& place) {
        auto* label = new QLabel(counters);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        return label;
    };
    lab_aim_ = counter("Lab_aim", QRect(6, 16, 76, 16));
    lab_pass_ = counter("lab_pass", QRect(6, 36, 76, 16));
    lab_error_ = counter("lab_error", QRect(84, 36, 76, 16));
    command_button(new QPushButton(ed_.t(ProductionText::PresetButton), counters), "Button8", QRect(84, 14, 36, 20),
                   [this] { Button8Click(); });
    command_button(new QPushButton(ed_.t(ProductionText::ResetButton), counters), "Button7", QRect(122, 14, 36, 20),
                   [this] { core_->counters.Button7Click(); });
}

void TForm1::Button8Click()
{
    Tprog_name window(core_->counters, ed_, this);
    window.exec();
}

void TForm1::N21Click()
{
    auto* window = new Tinc_form(core_->ctx, core_->image, ed_, this);
    window->show();
}

void TForm1::sync_chip_boxes()
{
    const auto& sel = core_->chip_selection;
    filling_chip_boxes_ = true;
    if (combo_box2_->currentIndex() != sel.family_index)
        combo_box2_->setCurrentIndex(sel.family_index);
    if (combo_box2_->currentText() != sel.family_text)
        combo_box2_->setEditText(sel.family_text);
    QStringList shown;
    for (int i = 0; i < combo_box1_->count(); ++i)
        shown << combo_box1_->itemText(i);
    if (shown != sel.chip_items) {
        // Refilling the list keeps the box's text.
        combo_box1_->clear();
        combo_box1_->addItems(sel.chip_items);
        combo_box1_->setCurrentIndex(-1);
    }
    if (combo_box1_->currentText() != sel.chip_text)
        combo_box1_->setEditText(sel.chip_text);
    filling_chip_boxes_ = false;
}
