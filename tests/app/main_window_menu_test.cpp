/*
 * Checks the main window's menus, triggers, enabling and keys in both editions against tables
 * written out in full. expect_menu compares Item tables action by action; the bindings table maps
 * each item or button name to the WindowCommand that bound_command reports for it; case tables
 * drive model and chip choices, after which shown_enabled and the check boxes are read back. Each
 * test builds its own SimulatedWindow, and several first tick N_chip_not in the core's controls so
 * that a choice shows no socket picture. The key tests cut the items from their commands and count
 * triggered signals, so only the routing of keys is measured.
 */
#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "state/edition.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One menu item as the user sees it at start: its object name, text, keys,
// whether it is a switch and whether it is ticked; "-" is a separator, and a
// submenu's items follow it in its own table.
struct Item {
    const char* name;
    const char* text;
    // The defaults let most rows give only a name and a text: no keys, not a switch, not ticked.
    // An empty keys string matches an action with no shortcut.
    const char* keys = "";
    bool checkable = false;
    bool checked = false;
};

using Menu = std::vector<Item>;

// Compares a menu with its table row by row, naming the row that differs.
void expect_menu(TForm1& w, const char* menu_name, const Menu& expected)
{
    SCOPED_TRACE(menu_name);
    // findChild searches the whole window, so submenus are found by name as well.
    const auto* menu = w.findChild<QMenu*>(QString::fromLatin1(menu_name));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // The count is asserted first so that the indexes below stay in range. A failed ASSERT returns
    // only from this helper, and the calling test goes on.
    ASSERT_EQ(actions.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QAction* a = actions[i];
        const Item& e = expected[size_t(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(e.name));
        // For a separator only the object name and the separator flag are compared.
        if (QLatin1String(e.text) == QLatin1String("-")) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        // Tables are UTF-8 because the Chinese texts are written in the source.
        EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(e.keys));
        EXPECT_EQ(a->isCheckable(), e.checkable);
        EXPECT_EQ(a->isChecked(), e.checked);
    }
}

// One "name=text" entry per top-level menu, in bar order. The text keeps its & mnemonics, e.g.
// "N1=&File".
QStringList menu_bar(TForm1& w)
{
    QStringList names;
    for (const QAction* a : w.menuBar()->actions())
        names << a->objectName() + QLatin1Char('=') + a->text();
    return names;
}

TEST(MainWindowMenus, ChineseEditionItemByItem)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    // The Chinese titles carry no & mnemonics, and none of its items has a Ctrl key, only F-keys.
    EXPECT_EQ(menu_bar(w), (QStringList{"N1=文件", "N2=编程", "N3=设置", "N4=帮助"}));
    expect_menu(w, "N1", {{"N5", "载入文件"}, {"N6", "保存文件"}, {"N7", "-"}, {"N8", "退出"}});
    expect_menu(w, "N2",
                {{"N9", "按编程选项编程", "F1"},
                 {"N10", "擦除", "F7"},
                 {"N11", "查空", "F8"},
                 {"N12", "读出"},
                 {"EEPROM1", "写入EEPROM并校验", "F4"},
                 {"N13", "写入程序并校验", "F3"},
                 {"ID1", "写入ID及配置位", "F2"},
                 {"N14", "校验", "F5"},
                 {"N15", "时钟校正", "F6"}});
    // N38, the sound submenu, is present here but missing in the English edition. The "|" in N29's
    // text is part of the text.
    expect_menu(w, "N3",
                {{"N30", "选择编程器型号"},
                 {"N16", "复位编程器"},
                 {"N18", "关闭端口", "", true},
                 {"N29", "自动查找硬件|重新连接硬件"},
                 {"N17", "-"},
                 {"N22", "查看器件插放位置"},
                 {"N161", "编辑缓冲区"},
                 {"N19", "设置芯片配置位"},
                 {"N27", "-"},
                 {"N31", "静音", "", true, true},
                 {"N38", "声音播放方式"},
                 {"UseVPPFirstProgramEntry1", "Use VPP First Program Entry", "", true},
                 {"N33", "编程完成后不弹出提示对话框", "", true},
                 {"N_chip_not", "选器件时不弹出芯片插放图", "", true},
                 {"N32", "编程时不识别器件ID", "", true},
                 {"N_ICSP", "ICSP在线下载模式", "", true},
                 {"N20", "内部时钟校正编程设置"},
                 {"N21", "序号自动增加设置"},
                 {"N35", "文件自动更新", "", true},
                 {"N_autoprog", "全自动量产编程", "", true},
                 {"N34", "器件插入完成时间调整"},
                 {"N28", "-"},
                 {"N23", "在线升级硬件/修复固件"}});
    // Exactly one model item is ticked at start, the third.
    expect_menu(w, "N30",
                {{"N_TYPE_KESTO", "TORVAKESTOU2/VELLOKESTOU2", "", true},
                 {"N_TYPE_MIRREN", "TORVA-MIRREN", "", true},
                 {"N_TYPE_SOLAN", "TORVA-PICSOLAN", "", true, true},
                 {"TORVABRESK1", "TORVABRESK", "", true}});
    // Each of these two-item submenus starts with its first item ticked.
    expect_menu(w, "N38",
                {{"N39", "用电脑自带的蜂鸣器发音", "", true, true}, {"N40", "从电脑声卡输出声音", "", true}});
    expect_menu(w, "N20",
                {{"n_calchip", "保护芯片内部的时钟校准值", "", true, true}, {"N_calfile", "用文件中的值", "", true}});
    expect_menu(w, "N4", {{"N24", "帮助主题"}, {"N25", "关于我们"}, {"N26", "硬件版本"}, {"N37", "硬件升级方法"}});
}

TEST(MainWindowMenus, EnglishEditionItemByItem)
{
    SimulatedWindow sw(english_edition());
    TForm1& w = *sw.w;
    // The English edition adds & mnemonics and Ctrl keys.
    EXPECT_EQ(menu_bar(w), (QStringList{"N1=&File", "N2=&Program", "N3=&Option", "N4=&Help"}));
    expect_menu(w, "N1", {{"N5", "&Load", "Ctrl+I"}, {"N6", "&Save", "Ctrl+E"}, {"N7", "-"}, {"N8", "&Exit", "Ctrl+Q"}});
    expect_menu(w, "N2",
                {{"N9", "&Program", "F1"},
                 {"N10", "&Erase", "F7"},
                 {"N11", "&Blank Check", "F8"},
                 {"N12", "&Read", "Ctrl+R"},
                 {"EEPROM1", "Program And Verify &EEPROM", "F4"},
                 {"N13", "Program And Verify &ROM", "F3"},
                 {"ID1", "Program And Verify &FUSE/ID", "F2"},
                 {"N14", "&Verify", "F5"},
                 {"N15", "&CALIB", "F6"}});
    // Unlike the Chinese table, N35 comes before N21, and there is no N38 row.
    expect_menu(w, "N3",
                {{"N30", "Select Programmer"},
                 {"N16", "&Reset Programmer", "Ctrl+G"},
                 {"N18", "&Turn Serial Off", "", true},
                 {"N29", "Auto &Find Board/Reconnect hardware", "Ctrl+F"},
                 {"N17", "-"},
                 {"N22", "View Device &Position", "Ctrl+D"},
                 {"N161", "&Edit Buffer"},
                 {"N19", "&View/Edit Fuses And ID"},
                 {"N27", "-"},
                 {"N31", "Mute", "", true, true},
                 {"UseVPPFirstProgramEntry1", "Use VPP First Program Entry", "", true},
                 {"N33", "Do not show dialog box after finish programmed", "", true},
                 {"N_chip_not", "Do not show chip position in chip selector", "", true},
                 {"N32", "Do not check chip type during program", "", true},
                 {"N_ICSP", "&ICSP Mode", "", true},
                 {"N20", "&Cal Program Options"},
                 {"N35", "Auto Update Files", "", true},
                 {"N21", "&Serial Number Options"},
                 {"N_autoprog", "&Auto Program", "Ctrl+A", true},
                 {"N34", "Time Setting for Chip In Socket"},
                 {"N28", "-"},
                 {"N23", "Download Operating System / Upgrade Firmware"}});
    expect_menu(w, "N30",
                {{"N_TYPE_KESTO", "TORVAKESTOU2/VELLOKESTOU2", "", true},
                 {"N_TYPE_MIRREN", "TORVA-MIRREN", "", true},
                 {"N_TYPE_SOLAN", "TORVA-PICSOLAN", "", true, true},
                 {"TORVABRESK1", "TORVABRESK", "", true}});
    expect_menu(w, "N20",
                {{"n_calchip", "&Preserve OSCCAL calibration value", "", true, true},
                 {"N_calfile", "&Use File", "", true}});
    // No N37 row here, which matches the nullptr check for it in the bindings test.
    expect_menu(w, "N4", {{"N24", "&Help"}, {"N25", "&About"}, {"N26", "&Protocol"}});
    // The sound submenu does not exist at all in this edition, not just hidden.
    EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("N38")), nullptr);
}

// Every trigger and the command it starts, in both editions.
struct Binding {
    const char* name;
    WindowCommand command;
};
// Several triggers share one command: N5, SpeedButton1 and Button1 all start Load. SpeedButton2
// starts SaveToolbar while N6 and Button2 start Save.
const Binding bindings[] = {
    {"N5", WindowCommand::Load},
    {"N6", WindowCommand::Save},
    {"N8", WindowCommand::Exit},
    {"N9", WindowCommand::Program},
    {"N10", WindowCommand::Erase},
    {"N11", WindowCommand::BlankCheck},
    {"N12", WindowCommand::Read},
    {"EEPROM1", WindowCommand::WriteEeprom},
    {"N13", WindowCommand::WriteRom},
    {"ID1", WindowCommand::WriteFuses},
    {"N14", WindowCommand::Verify},
    {"N15", WindowCommand::Calibration},
    {"N16", WindowCommand::ResetBoard},
    {"N29", WindowCommand::FindBoard},
    {"N22", WindowCommand::DevicePosition},
    {"N161", WindowCommand::EditBuffer},
    {"N19", WindowCommand::Fuses},
    {"N21", WindowCommand::SerialNumbers},
    {"N_autoprog", WindowCommand::AutoMode},
    {"N34", WindowCommand::ChipInTime},
    {"N23", WindowCommand::Upgrade},
    {"N24", WindowCommand::HelpTopics},
    {"N25", WindowCommand::About},
    {"N26", WindowCommand::Version},
    {"SpeedButton1", WindowCommand::Load},
    {"Button1", WindowCommand::Load},
    {"SpeedButton2", WindowCommand::SaveToolbar},
    {"Button2", WindowCommand::Save},
    {"SpeedButton3", WindowCommand::EditBuffer},
    {"SpeedButton4", WindowCommand::Erase},
    {"SpeedButton5", WindowCommand::BlankCheck},
    {"SpeedButton6", WindowCommand::Program},
    {"Button5", WindowCommand::Program},
    {"Button9", WindowCommand::Program},
    {"SpeedButton7", WindowCommand::Verify},
    {"SpeedButton8", WindowCommand::Read},
    {"Button3", WindowCommand::Fuses},
    {"Button4", WindowCommand::Calibration},
    {"Button7", WindowCommand::CounterReset},
    {"Button8", WindowCommand::CounterPreset},
    {"Button10", WindowCommand::AutoRun},
};

TEST(MainWindowMenus, EveryItemAndButtonStartsItsCommandInBothEditions)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        SimulatedWindow sw(*ed);
        TForm1& w = *sw.w;
        for (const Binding& b : bindings) {
            SCOPED_TRACE(b.name);
            // Menu items are actions and the toolbar and push buttons are widgets, so an action is
            // looked for first, then a button of that name.
            const QObject* trigger = w.findChild<QAction*>(QString::fromLatin1(b.name));
            if (!trigger)
                trigger = w.findChild<QAbstractButton*>(QString::fromLatin1(b.name));
            ASSERT_NE(trigger, nullptr);
            // Compared with an engaged optional, so a trigger that bound_command does not know
            // (nullopt) fails.
            EXPECT_EQ(w.bound_command(trigger), std::optional(b.command));
        }
        const QAction* n37 = w.findChild<QAction*>(QStringLiteral("N37"));
        // N37 exists exactly when the edition's upgrade_instructions is set. When present, it must
        // be bound like the rest.
        EXPECT_EQ(n37 != nullptr, ed->upgrade_instructions);
        if (n37) {
            EXPECT_EQ(w.bound_command(n37), std::optional(WindowCommand::UpgradeInstructions));
        }
    }
}

bool shown_enabled(TForm1& w, const char* name)
{
    // Actions are tried first for the same reason as in the bindings test.
    if (const auto* a = w.findChild<QAction*>(QString::fromLatin1(name)))
        return a->isEnabled();
    return w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
}

TEST(MainWindowMenus, ModelItemsFollowTheModel)
{
    struct Case {
        const char* model_item;
        bool upgrade, picture, icsp_and_auto;
    };
    // Each row triggers one model item, then reads back which items are enabled. The last row
    // returns from the board that greys everything, so the items must come back.
    const Case cases[] = {
        {"N_TYPE_KESTO", false, true, true},
        {"N_TYPE_MIRREN", true, true, true},
        {"N_TYPE_SOLAN", true, false, true},
        {"TORVABRESK1", true, false, false},
        {"N_TYPE_SOLAN", true, false, true}, // back from the development board
    };
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    w.core().ctx.controls.N_chip_not.checked = true; // no socket picture on each choice
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model_item);
        w.findChild<QAction*>(QString::fromLatin1(c.model_item))->trigger();
        // Exactly one model is ticked after each choice, whichever it was before.
        for (const char* model : {"N_TYPE_KESTO", "N_TYPE_MIRREN", "N_TYPE_SOLAN", "TORVABRESK1"})
            EXPECT_EQ(w.findChild<QAction*>(QString::fromLatin1(model))->isChecked(),
                      QLatin1String(model) == QLatin1String(c.model_item));
        EXPECT_EQ(shown_enabled(w, "N23"), c.upgrade);
        // The socket-picture item and the switch that suppresses the picture both follow the same
        // flag.
        EXPECT_EQ(shown_enabled(w, "N22"), c.picture);
        EXPECT_EQ(shown_enabled(w, "N_chip_not"), c.picture);
        EXPECT_EQ(shown_enabled(w, "N_ICSP"), c.icsp_and_auto);
        EXPECT_EQ(shown_enabled(w, "N_autoprog"), c.icsp_and_auto);
    }
}

TEST(MainWindowMenus, ChipCommandsAndOptionsFollowTheChip)
{
    struct Case {
        const char* chip;
        bool erase, eeprom, fuses_blank_verify, calibration;
    };
    // One row per chip with the four things it allows. The serial memory 24xx01 allows none of
    // them, only writing, programming and reading.
    const Case cases[] = {
        {"12F629", true, true, true, true},
        {"16F877A", true, true, true, false},
        {"16F57", true, false, true, false},
        {"24xx01", false, false, false, false},
        {"18F452", true, true, true, false},
    };
    SimulatedWindow sw(english_edition());
    TForm1& w = *sw.w;
    Controls& controls = w.core().ctx.controls;
    controls.N_chip_not.checked = true;
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        // What the user unticked comes back with the next chip.
        for (const char* box : {"CheckBox_blank", "CheckBox_erase", "CheckBox_wr_ee", "CheckBox_wr_id"})
            if (auto* b = w.findChild<QCheckBox*>(QString::fromLatin1(box)); b->isChecked())
                b->click();
        // The edit text is set as a user would type it. The assert below shows that the core's
        // chip text took it before anything is read back.
        chip_box->setEditText(QString::fromLatin1(c.chip));
        ASSERT_EQ(w.core().chip_selection.chip_text, QString::fromLatin1(c.chip));

        // Button10 is greyed for every chip here, because automatic mode is never switched on in
        // this test.
        const struct {
            const char* name;
            bool allowed;
        } triggers[] = {
            {"N10", c.erase},          {"SpeedButton4", c.erase},
            {"N11", c.fuses_blank_verify}, {"SpeedButton5", c.fuses_blank_verify},
            {"N14", c.fuses_blank_verify}, {"SpeedButton7", c.fuses_blank_verify},
            {"ID1", c.fuses_blank_verify}, {"Button3", c.fuses_blank_verify},
            {"EEPROM1", c.eeprom},     {"N15", c.calibration},
            {"Button4", c.calibration}, {"N13", true},
            {"N9", true},              {"N12", true},
            {"Button10", false},       {"N19", true},
        };
        for (const auto& t : triggers)
            EXPECT_EQ(shown_enabled(w, t.name), t.allowed) << t.name;

        const struct {
            const char* name;
            bool on;
        } boxes[] = {
            {"CheckBox_blank", c.fuses_blank_verify},
            {"CheckBox_erase", c.erase},
            {"CheckBox_wr_ee", c.eeprom},
            {"CheckBox_wr_id", c.fuses_blank_verify},
            {"CheckBox_wr_rom", true},
            {"N36", true},
        };
        // Each box must be both ticked and enabled exactly when the chip allows it; e.g. for
        // 16F57, CheckBox_wr_ee is unticked and greyed.
        for (const auto& b : boxes) {
            const auto* box = w.findChild<QCheckBox*>(QString::fromLatin1(b.name));
            EXPECT_EQ(box->isChecked(), b.on) << b.name;
            EXPECT_EQ(box->isEnabled(), b.on) << b.name;
        }
    }
}

TEST(MainWindowMenus, OptionBoxesShowTheLogicsTicks)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    Controls& c = w.core().ctx.controls;
    auto* n36 = w.findChild<QCheckBox*>(QStringLiteral("N36"));
    auto* rom = w.findChild<QCheckBox*>(QStringLiteral("CheckBox_wr_rom"));
    // Clicking the two boxes must untick them in the window and in the logic's switches; N36 maps
    // to read_back_writes.
    n36->click();
    rom->click();
    EXPECT_FALSE(c.read_back_writes.checked);
    EXPECT_FALSE(c.CheckBox_wr_rom.checked);
    EXPECT_FALSE(n36->isChecked());
    // A chip choice leaves these two as the user set them.
    c.N_chip_not.checked = true;
    w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("16F84A"));
    EXPECT_FALSE(n36->isChecked());
    EXPECT_FALSE(rom->isChecked());
    // Clicking again ticks the logic's switch, so the box was not left stuck by the chip choice.
    n36->click();
    EXPECT_TRUE(c.read_back_writes.checked);
}

TEST(MainWindowMenus, SwitchesToggleAndTheRadioPairsChooseOne)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    Controls& c = w.core().ctx.controls;
    const auto action = [&](const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); };
    // Each row holds a reference to the logic's switch, so the test reads the logic, not only the
    // menu tick.
    const struct {
        const char* name;
        Switch& state;
    } toggles[] = {
        {"N31", c.mute}, {"N32", c.skip_device_id_check}, {"N33", c.no_success_box}, {"N35", c.reload_changed_file},
        {"UseVPPFirstProgramEntry1", c.UseVPPFirstProgramEntry1},
    };
    // (N_chip_not is greyed for this board, which shows no socket picture.)
    for (const auto& t : toggles) {
        const bool before = t.state.checked;
        action(t.name)->trigger();
        // One trigger must flip both the logic and the tick; the second trigger restores the
        // starting value.
        EXPECT_EQ(t.state.checked, !before) << t.name;
        EXPECT_EQ(action(t.name)->isChecked(), !before) << t.name;
        action(t.name)->trigger();
        EXPECT_EQ(t.state.checked, before) << t.name;
    }
    // The second round triggers items that are already chosen, which must leave them chosen rather
    // than toggle them off.
    for (int round = 0; round < 2; ++round) {
        action("N40")->trigger();
        EXPECT_TRUE(action("N40")->isChecked());
        EXPECT_FALSE(action("N39")->isChecked());
        action("N_calfile")->trigger();
        EXPECT_TRUE(c.N_calfile.checked);
        EXPECT_FALSE(c.n_calchip.checked);
    }
    // Choosing the first items again must move the single tick back in both pairs.
    action("N39")->trigger();
    action("n_calchip")->trigger();
    EXPECT_TRUE(action("N39")->isChecked() && !action("N40")->isChecked());
    EXPECT_TRUE(action("n_calchip")->isChecked() && !action("N_calfile")->isChecked());
}

TEST(MainWindowMenus, AChipChangeClearsVppFirstAndAutomaticModeButLeavesIcsp)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    Controls& c = w.core().ctx.controls;
    c.N_chip_not.checked = true;
    const auto action = [&](const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); };
    // The switches are set in the controls directly. w.sync() then carries them into the actions,
    // which the next check confirms before any chip is chosen.
    c.UseVPPFirstProgramEntry1.checked = true;
    c.N_autoprog.checked = true;
    c.automatic_run.enabled = true;
    c.N_ICSP.checked = true;
    w.sync();
    EXPECT_TRUE(action("N_autoprog")->isChecked());
    // Both chips, including the serial memory, must clear VPP-first and automatic mode and grey
    // Button10. ICSP must stay ticked.
    for (const char* chip : {"16F84A", "24xx01"}) {
        w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(QString::fromLatin1(chip));
        EXPECT_FALSE(action("UseVPPFirstProgramEntry1")->isChecked()) << chip;
        EXPECT_FALSE(action("N_autoprog")->isChecked()) << chip;
        EXPECT_FALSE(w.findChild<QAbstractButton*>(QStringLiteral("Button10"))->isEnabled()) << chip;
        EXPECT_TRUE(action("N_ICSP")->isChecked()) << chip << ": even for a serial memory";
    }
}

TEST(MainWindowMenus, IcspIsRefusedForASerialMemoryAndSwitchedOffWithoutAQuestion)
{
    SimulatedWindow sw(english_edition());
    TForm1& w = *sw.w;
    Controls& c = w.core().ctx.controls;
    c.N_chip_not.checked = true;
    QAction* icsp = w.findChild<QAction*>(QStringLiteral("N_ICSP"));
    w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("24xx01"));
    // Turning ICSP on with a serial memory chosen must leave it off and show exactly one box with
    // that text.
    icsp->trigger();
    EXPECT_FALSE(icsp->isChecked());
    ASSERT_EQ(sw.pc.boxes.messages.size(), 1u);
    EXPECT_EQ(sw.pc.boxes.messages.front().text, QStringLiteral("Then chip not icsp mode"));

    // ICSP is forced on through the controls. Its trigger must then switch it off without adding a
    // second box.
    c.N_ICSP.checked = true;
    w.sync();
    icsp->trigger();
    EXPECT_FALSE(icsp->isChecked());
    EXPECT_EQ(sw.pc.boxes.messages.size(), 1u);
}

// Each key of the edition and the item it starts.
struct Key {
    const char* item;
    QKeyCombination keys;
};
// F1 to F8 are shared by both editions.
const Key function_keys[] = {
    {"N9", Qt::Key_F1}, {"ID1", Qt::Key_F2}, {"N13", Qt::Key_F3}, {"EEPROM1", Qt::Key_F4},
    {"N14", Qt::Key_F5}, {"N15", Qt::Key_F6}, {"N10", Qt::Key_F7}, {"N11", Qt::Key_F8},
};
// These Ctrl keys exist only in the English edition; the Chinese test below checks that they are
// absent.
const Key ctrl_keys[] = {
    {"N5", Qt::CTRL | Qt::Key_I}, {"N6", Qt::CTRL | Qt::Key_E},  {"N8", Qt::CTRL | Qt::Key_Q},
    {"N12", Qt::CTRL | Qt::Key_R}, {"N16", Qt::CTRL | Qt::Key_G}, {"N29", Qt::CTRL | Qt::Key_F},
    {"N22", Qt::CTRL | Qt::Key_D}, {"N_autoprog", Qt::CTRL | Qt::Key_A},
};

// Presses the keys into whatever has the focus and counts how often each item
// fired. The items are cut from their commands and enabled, so that only the
// routing of the keys is tested.
void expect_keys_reach_items(TForm1& w, const std::vector<Key>& keys, int expected)
{
    // Kept as unique_ptr because QSignalSpy can be neither copied nor moved inside the vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const Key& k : keys) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(k.item));
        // Removing every receiver keeps the commands from running, e.g. Exit closing the window
        // mid-test. Enabling keeps a greyed item from swallowing its key.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
        spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
    }
    // The empty name means no box is given the focus, and the keys go to whatever has it, or to
    // the window.
    for (const char* focus : {"", "cmbbxcomnum", "ComboBox2", "ComboBox1"}) {
        SCOPED_TRACE(focus);
        if (*focus) {
            auto* box = w.findChild<QComboBox*>(QString::fromLatin1(focus));
            box->setFocus();
            // An editable combo box may pass its focus on to its line edit, so either one is
            // accepted.
            ASSERT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
        }
        const QString text_before = *focus ? w.findChild<QComboBox*>(QString::fromLatin1(focus))->currentText() : QString();
        for (size_t i = 0; i < keys.size(); ++i) {
            spies[i]->clear();
            // Keys go to the focused widget so that they take the same path as a user's keypress.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(target, keys[i].keys.key(), keys[i].keys.keyboardModifiers());
            // Each key must fire its own item exactly once.
            EXPECT_EQ(spies[i]->count(), expected) << keys[i].item;
        }
        if (*focus) {
            // None of the keys may have typed into the box or changed its text.
            EXPECT_EQ(w.findChild<QComboBox*>(QString::fromLatin1(focus))->currentText(), text_before);
        }
    }
}

TEST(MainWindowKeys, FunctionKeysReachTheirItemsWhereverTheFocusIs)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        SimulatedWindow sw(*ed);
        expect_keys_reach_items(*sw.w, std::vector<Key>(std::begin(function_keys), std::end(function_keys)), 1);
    }
}

TEST(MainWindowKeys, AnEditableBoxLeavesTheCtrlKeysToTheirItems)
{
    SimulatedWindow sw(english_edition());
    // Ctrl keys are tested only in English, the one edition that has them.
    expect_keys_reach_items(*sw.w, std::vector<Key>(std::begin(ctrl_keys), std::end(ctrl_keys)), 1);
}

TEST(MainWindowKeys, TheChineseEditionHasNoCtrlKeys)
{
    SimulatedWindow sw(chinese_edition());
    // An empty shortcut means the key stays with the focused widget.
    for (const Key& k : ctrl_keys)
        EXPECT_TRUE(sw.w->findChild<QAction*>(QString::fromLatin1(k.item))->shortcut().isEmpty()) << k.item;
}

TEST(MainWindowKeys, WithoutItsItemACtrlKeyStaysTheBoxsOwn)
{
    SimulatedWindow sw(english_edition());
    TForm1& w = *sw.w;
    // Automatic mode is off for the development board: Ctrl+A selects the typed text.
    w.findChild<QAction*>(QStringLiteral("N_autoprog"))->setEnabled(false);
    auto* box = w.findChild<QComboBox*>(QStringLiteral("cmbbxcomnum"));
    box->setFocus();
    // Deselecting first means any selection afterwards must come from the key press.
    box->lineEdit()->deselect();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // With its item disabled, Ctrl+A stays with the line edit, which selects all of its text.
    EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText());
}

} // namespace
