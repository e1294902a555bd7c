// The main window's menus, item by item in their order.
#include "app/app_texts.h"
#include "app/main_window.h"
#include "catalogue/board_model.h"
#include "state/edition.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cassert>
#include <iterator>
#include <span>

// With no parent the menu goes on the menu bar, otherwise it becomes a submenu. The menu and the
// action that opens it both carry the name, so either one can be looked up by it.
QMenu* TForm1::menu(const char* name, AppText text, QMenu* parent)
{
    QMenu* m = parent ? parent->addMenu(ed_.t(text)) : menuBar()->addMenu(ed_.t(text));
    m->setObjectName(QString::fromLatin1(name));
    // A menu is a window of its own: it takes the window's font explicitly.
    m->setFont(font());
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

void TForm1::separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); }

QAction* TForm1::item(QMenu* menu, const char* name, AppText text, WindowCommand c, QKeySequence keys,
                      const Switch* state)
{
    QAction* a = menu->addAction(ed_.t(text));
    a->setObjectName(QString::fromLatin1(name));
    const bool ctrl = !keys.isEmpty() && (keys[0].keyboardModifiers() & Qt::ControlModifier);
    if (!ctrl || ed_.ctrl_shortcuts)
        a->setShortcut(keys);
    connect(a, &QAction::triggered, this, [this, c] { run(c); });
    // The item is recorded like a button, so bound_command can find it and `state` can grey it.
    triggers_.push_back({.object = a, .command = c, .state = state});
    return a;
}

// The item is made checkable, but its tick is not set here. Each click ends with sync(), and
// switches_ keeps the item with its switch so that the tick can be shown from it.
QAction* TForm1::add_switch(QMenu* menu, const char* name, AppText text, Switch& state, std::function<void()> click)
{
    QAction* a = menu->addAction(ed_.t(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    // The default click just flips the switch. The switch is captured by reference and lives in
    // Controls, which is owned by core_.
    if (!click)
        click = [&state] { state.checked = !state.checked; };
    connect(a, &QAction::triggered, this, [this, click] {
        click();
        sync();
    });
    switches_.emplace_back(a, &state);
    return a;
}

// The menus appear on the bar in this order: File, Program, Option, Help.
void TForm1::build_menu()
{
    build_file_menu();
    build_program_menu();
    build_option_menu();
    build_help_menu();
}

void TForm1::build_file_menu()
{
    QMenu* n1 = menu("N1", AppText::MenuFile);
    item(n1, "N5", AppText::MenuLoad, WindowCommand::Load, Qt::CTRL | Qt::Key_I);
    item(n1, "N6", AppText::MenuSave, WindowCommand::Save, Qt::CTRL | Qt::Key_E);
    separator(n1, "N7");
    item(n1, "N8", AppText::MenuExit, WindowCommand::Exit, Qt::CTRL | Qt::Key_Q);
}

void TForm1::build_program_menu()
{
    const Controls& c = core_->ctx.controls;
    QMenu* n2 = menu("N2", AppText::MenuProgram);
    item(n2, "N9", AppText::MenuProgramByOptions, WindowCommand::Program, Qt::Key_F1);
    // The Erase item is greyed by erase.item, a switch apart from the erase.button that greys the
    // toolbar button, so the two can differ.
    item(n2, "N10", AppText::MenuErase, WindowCommand::Erase, Qt::Key_F7, &c.erase.item);
    item(n2, "N11", AppText::MenuBlankCheck, WindowCommand::BlankCheck, Qt::Key_F8, &c.blank_check.item);
    item(n2, "N12", AppText::MenuRead, WindowCommand::Read, Qt::CTRL | Qt::Key_R);
    item(n2, "EEPROM1", AppText::MenuWriteEeprom, WindowCommand::WriteEeprom, Qt::Key_F4, &c.write_eeprom);
    item(n2, "N13", AppText::MenuWriteRom, WindowCommand::WriteRom, Qt::Key_F3);
    item(n2, "ID1", AppText::MenuWriteFuses, WindowCommand::WriteFuses, Qt::Key_F2, &c.write_id_config);
    item(n2, "N14", AppText::MenuVerify, WindowCommand::Verify, Qt::Key_F5, &c.verify.item);
    item(n2, "N15", AppText::MenuCalibration, WindowCommand::Calibration, Qt::Key_F6, &c.calibration.item);
}

void TForm1::build_option_menu()
{
    Controls& c = core_->ctx.controls;
    QMenu* n3 = menu("N3", AppText::MenuOption);

    QMenu* n30 = menu("N30", AppText::MenuSelectProgrammer, n3);
    static const char* const model_names[] = {"N_TYPE_KESTO", "N_TYPE_MIRREN", "N_TYPE_SOLAN", "TORVABRESK1"};
    const AppText model_items[] = {AppText::MenuModel1, AppText::MenuModel2, AppText::MenuModel3, AppText::MenuModel4};
    const std::span<const BoardModel> rows = board_models();
    // board_models() must give exactly four rows, one for each name, text and action slot, because
    // all of them are indexed by the same i. The assert checks this only in builds without NDEBUG.
    assert(rows.size() == std::size(model_items) && rows.size() == std::size(model_actions_));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each item captures its row's prog_type by value and hands it to choose_model when
        // clicked.
        const int m = rows[i].prog_type;
        QAction* a = n30->addAction(ed_.t(model_items[i]));
        a->setObjectName(QString::fromLatin1(model_names[i]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, m] {
            core_->board_search.choose_model(m);
            sync();
        });
        model_actions_[i] = a;
    }
    n16_ = item(n3, "N16", AppText::MenuResetProgrammer, WindowCommand::ResetBoard, Qt::CTRL | Qt::Key_G);
    // N18 is built by hand rather than through item(). It has no shortcut and no triggers_ entry,
    // and a click releases or reopens the port before the sync.
    n18_ = n3->addAction(ed_.t(AppText::MenuTurnSerialOff));
    n18_->setObjectName(QStringLiteral("N18"));
    n18_->setCheckable(true);
    connect(n18_, &QAction::triggered, this, [this] {
        core_->port_commands.release_or_reopen_port();
        sync();
    });
    item(n3, "N29", AppText::MenuFindBoard, WindowCommand::FindBoard, Qt::CTRL | Qt::Key_F);
    separator(n3, "N17");
    item(n3, "N22", AppText::MenuDevicePosition, WindowCommand::DevicePosition, Qt::CTRL | Qt::Key_D, &c.socket_picture);
    item(n3, "N161", AppText::MenuEditBuffer, WindowCommand::EditBuffer);
    item(n3, "N19", AppText::MenuFuses, WindowCommand::Fuses);
    separator(n3, "N27");

    add_switch(n3, "N31", AppText::MenuMute, c.mute);
    // The sound-output submenu exists only in editions with wave_sound_choice.
    if (ed_.wave_sound_choice) {
        QMenu* n38 = menu("N38", AppText::MenuSoundOutput, n3);
        add_switch(n38, "N39", AppText::MenuSoundSpeaker, c.speaker_tones,
                   [&c] { choose_one(c.speaker_tones, c.sound_card_waves); });
        add_switch(n38, "N40", AppText::MenuSoundCard, c.sound_card_waves,
                   [&c] { choose_one(c.sound_card_waves, c.speaker_tones); });
    }
    add_switch(n3, "UseVPPFirstProgramEntry1", AppText::MenuUseVppFirst, c.UseVPPFirstProgramEntry1);
    add_switch(n3, "N33", AppText::MenuNoSuccessBox, c.no_success_box);
    add_switch(n3, "N_chip_not", AppText::MenuNoPictureOnChoice, c.N_chip_not);
    add_switch(n3, "N32", AppText::MenuNoDeviceIdCheck, c.skip_device_id_check);
    // The ICSP item runs toggle_icsp instead of flipping its switch directly.
    add_switch(n3, "N_ICSP", AppText::MenuIcspMode, c.N_ICSP, [this] { core_->toggle_icsp(); });
    QMenu* n20 = menu("N20", AppText::MenuCalibrationPolicy, n3);
    add_switch(n20, "n_calchip", AppText::MenuKeepCalibration, c.n_calchip,
               [&c] { choose_one(c.n_calchip, c.N_calfile); });
    add_switch(n20, "N_calfile", AppText::MenuUseFileCalibration, c.N_calfile,
               [&c] { choose_one(c.N_calfile, c.n_calchip); });
    // The two conditions are opposite, so N21 is added exactly once: before the auto-update item
    // or after it, as the edition says.
    if (!ed_.serial_numbers_after_auto_update)
        item(n3, "N21", AppText::MenuSerialNumbers, WindowCommand::SerialNumbers);
    add_switch(n3, "N35", AppText::MenuAutoUpdateFiles, c.reload_changed_file);
    if (ed_.serial_numbers_after_auto_update)
        item(n3, "N21", AppText::MenuSerialNumbers, WindowCommand::SerialNumbers);
    // A command item that is also checkable, greyed by N_autoprog. It is kept in n_autoprog_.
    n_autoprog_ = item(n3, "N_autoprog", AppText::MenuAutoProgram, WindowCommand::AutoMode, Qt::CTRL | Qt::Key_A,
                       &c.N_autoprog);
    n_autoprog_->setCheckable(true);
    item(n3, "N34", AppText::MenuChipInTime, WindowCommand::ChipInTime);
    separator(n3, "N28");
    // Upgrade has no key and is greyed by the firmware_upgrade switch.
    item(n3, "N23", AppText::MenuUpgrade, WindowCommand::Upgrade, {}, &c.firmware_upgrade);
}

void TForm1::build_help_menu()
{
    QMenu* n4 = menu("N4", AppText::MenuHelp);
    item(n4, "N24", AppText::MenuHelpTopics, WindowCommand::HelpTopics);
    item(n4, "N25", AppText::MenuAbout, WindowCommand::About);
    item(n4, "N26", AppText::MenuVersion, WindowCommand::Version);
    // This item exists only in editions with upgrade_instructions.
    if (ed_.upgrade_instructions)
        item(n4, "N37", AppText::MenuUpgradeInstructions, WindowCommand::UpgradeInstructions);
}
