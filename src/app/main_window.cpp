/*
 * TForm1 is the Qt main window over an AppCore, and passes itself to the core as the Ui the core
 * reports through. The constructor builds the menu and body, hands the core the callbacks that
 * need widgets or dialogs, then starts the core. Each WindowCommand maps through command() to a
 * closure; run() calls it and then sync(), which copies the core's control states, counters, ports
 * and chip lists into the widgets. The flags filling_ports_ and filling_chip_boxes_ mark the
 * window's own combo-box updates so they are not taken as user choices.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/upgrade_instructions.h"
#include "app/window_font.h"
#include "catalogue/board_model.h"
#include "catalogue/chip_form.h"
#include "catalogue/socket_picture.h"
#include "image/buffer_view.h"
#include "image/edit_form.h"
#include "image/fuse_form.h"
#include "platform/desktop_viewer.h"
#include "platform/dialogs.h"
#include "operations/cal_form.h"
#include "production/auto_program.h"
#include "production/chip_in_time_form.h"
#include "production/inc_form.h"
#include "production/prog_name.h"
#include "state/edition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>

#include <span>

// The core is built from the seams, so its clock, port, sound, file stamps and dialogs are the
// caller's; it receives this window as its Ui before any widget exists.
TForm1::TForm1(const Edition& ed, const QString& program_dir, const Seams& seams, QWidget* parent)
    : QMainWindow(parent), ed_(ed), dialogs_(seams.dialogs),
      core_(std::make_unique<AppCore>(seams.clock, *this, ed, seams.port, seams.lister, seams.sound, seams.stamps,
                                      program_dir))
{
    setFont(window_font());
    // A fixed window: a frame that can be minimised and closed, never
    // maximised or resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    build_menu();
    build_body();
    // The client area is the layout's; Qt's menu bar stands above it, inside
    // the window.
    setFixedSize(ed_.client_width, ed_.client_height + menuBar()->sizeHint().height());
    // These callbacks need widgets or dialogs, so they are set here; the core checks
    // show_socket_picture and show_grid_top before calling them.
    core_->chip_selection.show_socket_picture = [this] { show_socket_picture(); };
    core_->show_grid_top = [this] { string_grid1_->scrollToTop(); };
    core_->help.open_document = open_with_desktop_viewer;
    // Both editor dialogs run modally and report only whether the user accepted.
    core_->editors.show_fuse_form = [this](FuseEditor& editor) {
        Tfuse_form form(editor, ed_, this);
        return form.exec() == QDialog::Accepted;
    };
    core_->editors.show_edit_form = [this](BufferEditor& editor) {
        Tedit_form form(editor, ed_, this);
        return form.exec() == QDialog::Accepted;
    };
    // start_up comes after build_body because it calls back into the Ui, for example
    // set_port_label, which writes to label5_.
    core_->start_up();
    // Pushes the settings restored by start_up into the widgets.
    sync();
}

int TForm1::run_until_closed()
{
    // exec returns once the event loop ends; the settings are saved only after that, and the
    // loop's return code is passed through.
    const int rc = QApplication::exec();
    core_->FormDestroy();
    return rc;
}

TForm1::~TForm1()
{
    // The core is marked closing, and its widget callbacks are cleared, so nothing it does during
    // teardown reaches widgets that are being destroyed.
    core_->ctx.app_closing = true;
    core_->files.caption_names_changed = nullptr;
    core_->show_grid_top = nullptr;
    // The widgets that watch the image go before it.
    delete takeCentralWidget();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The close always goes ahead; it only asks a running automatic run to stop and marks the
    // application as closing.
    core_->FormCloseQuery();
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window has a fixed size, so any maximised state is removed as soon as it is set.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

// The closures capture the core by reference, so they stay valid only while this window, which
// owns core_, exists. Save and SaveToolbar do the same thing.
std::function<void()> TForm1::command(WindowCommand c)
{
    AppCore& a = *core_;
    switch (c) {
    case WindowCommand::Load: return [&a] { a.files.open_file(); };
    case WindowCommand::Save: return [&a] { a.files.save_file(); };
    case WindowCommand::SaveToolbar: return [&a] { a.files.save_file(); };
    // Exactly as the close box: a running automatic run stops, the settings are written.
    case WindowCommand::Exit: return [this] { close(); };
    case WindowCommand::WriteEeprom: return [&a] { a.chip_commands.write_eeprom(); };
    case WindowCommand::WriteRom: return [&a] { a.chip_commands.write_rom(); };
    case WindowCommand::WriteFuses: return [&a] { a.chip_commands.write_id_config(); };
    case WindowCommand::ResetBoard: return [&a] { a.port_commands.reset_board(); };
    case WindowCommand::FindBoard: return [&a] { a.board_search.find_board(); };
    case WindowCommand::DevicePosition: return [this] { show_socket_picture(); };
    case WindowCommand::Upgrade: return [&a] { a.upgrade.upgrade_firmware(); };
    case WindowCommand::HelpTopics: return [&a] { a.help.show_help_topics(); };
    case WindowCommand::About:
        return [this] {
            // A modal dialog on the stack, destroyed when exec returns.
            TAboutBox about(ed_, this);
            about.exec();
        };
    case WindowCommand::Version: return [&a] { a.board_search.show_firmware_version(); };
    case WindowCommand::UpgradeInstructions:
        return [this] {
            Tupdatafim instructions(ed_, this);
            instructions.exec();
        };
    case WindowCommand::CounterPreset:
        return [this] {
            Tprog_name window(core_->counters, ed_, this);
            window.exec();
        };
    case WindowCommand::CounterReset: return [&a] { a.counters.reset_counters(); };
    case WindowCommand::Erase: return [&a] { a.chip_commands.erase(); };
    case WindowCommand::BlankCheck: return [&a] { a.chip_commands.blank_check(); };
    case WindowCommand::Read: return [&a] { a.chip_commands.read(); };
    case WindowCommand::Verify: return [&a] { a.chip_commands.verify(); };
    case WindowCommand::EditBuffer: return [&a] { a.editors.edit_buffer(); };
    case WindowCommand::Fuses: return [&a] { a.editors.edit_fuses(); };
    case WindowCommand::AutoMode: return [&a] { a.autoprog.toggle_automatic_mode(); };
    case WindowCommand::AutoRun: return [&a] { a.autoprog.start_stop_automatic_run(); };
    case WindowCommand::ChipInTime:
        return [this] {
            Tchipintime_form window(core_->production, ed_, this);
            window.exec();
        };
    case WindowCommand::Calibration:
        return [this] {
            // The core calls this function with the calibration logic; the form shows that logic
            // modally.
            core_->chip_commands.open_calibration([this](CalibrationDialog& logic) {
                Tcal_form form(logic, ed_, this);
                form.exec();
            });
        };
    case WindowCommand::SerialNumbers: return [this] { open_serial_number_window(); };
    case WindowCommand::Program: return [&a] { a.program.program(); };
    }
    Q_UNREACHABLE(); // every command is bound to a value of the enum
}

void TForm1::open_serial_number_window()
{
    // Unlike the other windows, this one is shown modeless with this window as parent, so the
    // command returns at once; the parent frees it at the latest.
    auto* window = new Tinc_form(core_->ctx, core_->image, ed_, this);
    window->show();
}

void TForm1::run(WindowCommand c)
{
    // Whatever the command changed, sync follows it, so the widgets match the core afterwards.
    command(c)();
    sync();
}

// Only an enabled action whose shortcut equals the given keys counts; disabled actions do not
// claim their keys.
bool TForm1::is_window_shortcut(const QKeySequence& keys) const
{
    for (const QAction* a : findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == keys)
            return true;
    return false;
}

// A linear search of the bound triggers; an object bound to no command gives nullopt.
std::optional<WindowCommand> TForm1::bound_command(const QObject* trigger) const
{
    for (const Trigger& t : triggers_)
        if (t.object == trigger)
            return t.command;
    return std::nullopt;
}

void TForm1::show_socket_picture()
{
    const auto& sel = core_->chip_selection;
    // The picture depends on the chip record, the ICSP switch and the chip name; it is shown
    // modally.
    Tchip_form form(choose_socket_picture(sel.rec, core_->ctx.controls.N_ICSP.checked, sel.chip_text, ed_), ed_, this);
    form.exec();
}

// The Ui's dialog calls go to the dialogs given in the seams, not to Qt directly.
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
    // Qt stacks override cursors, so each call with true must be matched by one with false, or the
    // wait cursor stays.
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
// QProgressBar ignores a value outside its range, so set_progress_max must come before positions
// above the old maximum.
void TForm1::set_progress(int position) { progress_->setValue(position); }

void TForm1::sync()
{
    const Controls& c = core_->ctx.controls;
    for (const Trigger& t : triggers_) {
        // A trigger with no state is always enabled; otherwise it follows its state's enabled
        // flag.
        const bool on = !t.state || t.state->enabled;
        // A trigger is either a QAction or a widget; anything that is not an action is treated as
        // a QWidget.
        if (auto* a = qobject_cast<QAction*>(t.object))
            a->setEnabled(on);
        else
            static_cast<QWidget*>(t.object)->setEnabled(on);
    }
    // Switches and option boxes mirror both the checked and the enabled flag of their state.
    for (auto& [action, state] : switches_) {
        action->setChecked(state->checked);
        action->setEnabled(state->enabled);
    }
    for (auto& [box, state] : option_boxes_) {
        box->setChecked(state->checked);
        box->setEnabled(state->enabled);
    }

    n_autoprog_->setChecked(c.N_autoprog.checked);
    button10_->setText(button10_caption(ed_, core_->production));
    n18_->setChecked(core_->link.port_released());
    const std::span<const BoardModel> rows = board_models();
    // model_actions_ runs parallel to board_models(); an action is checked when its row's
    // prog_type equals the link's.
    for (size_t i = 0; i < rows.size(); ++i)
        model_actions_[i]->setChecked(core_->link.prog_type() == rows[i].prog_type);
    QStringList listed;
    for (int i = 0; i < cmbbxcomnum_->count(); ++i)
        listed << cmbbxcomnum_->itemText(i);
    // The port box is refilled only when its list or text differs, so a sync does not reset the
    // box each time.
    if (listed != core_->board_search.port_items || cmbbxcomnum_->currentText() != core_->board_search.port_text)
        refill_port_box();

    // While a command runs, what would change the chip or the link under it is
    // greyed over the states the selection set; its end shows them again.
    if (core_->ctx.command_running) {
        for (QWidget* w : {static_cast<QWidget*>(cmbbxcomnum_), static_cast<QWidget*>(combo_box2_),
                           static_cast<QWidget*>(combo_box1_)})
            w->setEnabled(false);
        for (QAction* a : model_actions_)
            a->setEnabled(false);
        n16_->setEnabled(false);
        n18_->setEnabled(false);
        // The ICSP switch's action is greyed after the switches loop above, overriding the enabled
        // state it just set.
        for (auto& [action, state] : switches_)
            if (state == &c.N_ICSP)
                action->setEnabled(false);
    } else {
        for (QWidget* w : {static_cast<QWidget*>(cmbbxcomnum_), static_cast<QWidget*>(combo_box2_),
                           static_cast<QWidget*>(combo_box1_)})
            w->setEnabled(true);
        for (QAction* a : model_actions_)
            a->setEnabled(true);
        n18_->setEnabled(true);
    }

    sync_chip_boxes();
    lab_aim_->setText(core_->production.Lab_aim);
    lab_pass_->setText(core_->production.lab_pass);
    lab_error_->setText(core_->production.lab_error);
    // The image values and the grid are refreshed last, so they show the state left by everything
    // above.
    image_values_->refresh();
    image_values_->show_enabled(c);
    string_grid1_->viewport()->update();
}

void TForm1::refill_port_box()
{
    // Setting the box from code must not count as the user's choice.
    filling_ports_ = true;
    cmbbxcomnum_->clear();
    cmbbxcomnum_->addItems(core_->board_search.port_items);
    // The remembered port name is restored as edit text, even when the port list does not contain
    // it.
    cmbbxcomnum_->setEditText(core_->board_search.port_text);
    filling_ports_ = false;
}

void TForm1::port_box_activated(int index)
{
    // Ignored while the window is filling the box, for index -1, and while a command runs, so the
    // port never changes under a command.
    if (filling_ports_ || index < 0 || core_->ctx.command_running)
        return;
    // The chosen item becomes the remembered port text before the link switches to it.
    core_->board_search.port_text = cmbbxcomnum_->itemText(index);
    core_->port_commands.switch_port(core_->board_search.port_text);
}

void TForm1::sync_chip_boxes()
{
    const auto& sel = core_->chip_selection;
    // Marks the updates below as the window's own, as filling_ports_ does for the port box.
    filling_chip_boxes_ = true;
    // The index is set first because it replaces the text with that item's; the edit text is then
    // corrected when family_text differs, such as a family that is not in the list.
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
        // After a refill no item is selected; the chip text is written back just below.
        combo_box1_->setCurrentIndex(-1);
    }
    // After a refill the box's text no longer matches, so chip_text is written back here.
    if (combo_box1_->currentText() != sel.chip_text)
        combo_box1_->setEditText(sel.chip_text);
    filling_chip_boxes_ = false;
}
