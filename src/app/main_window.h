#pragma once
#include "app/app_core.h"
#include "app/seams.h"
#include "platform/ui.h"

#include <QKeySequence>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QCloseEvent;
class QMenu;
struct Switch;

class BufferView;
class ImageValuesPanel;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
enum class AppText : int;

// What the window's menu items, buttons and keys start, each command once
// whatever triggers it.
enum class WindowCommand {
    Load,
    Save,        // the menu item and Button2
    SaveToolbar, // SpeedButton2
    Exit,
    Program,
    Erase,
    BlankCheck,
    Read,
    WriteEeprom,
    WriteRom,
    WriteFuses,
    Verify,
    Calibration,
    ResetBoard,
    FindBoard,
    DevicePosition,
    EditBuffer,
    Fuses,
    SerialNumbers,
    AutoMode,
    AutoRun,
    ChipInTime,
    Upgrade,
    HelpTopics,
    About,
    Version,
    UpgradeInstructions,
    CounterPreset,
    CounterReset,
};

// The main window: owns the program state and wires its widgets to it.
class TForm1 : public QMainWindow, public Ui {
    Q_OBJECT
public:
    // Runs the start-up: settings, port, chip, last file, board reset. The
    // seams must outlive the window.
    TForm1(const Edition& ed, const QString& program_dir, const Seams& seams, QWidget* parent = nullptr);
    ~TForm1() override;

    // Runs the message loop until the window has closed, then writes the
    // settings back, once. A command that waits on the board when the window
    // closes runs to its end first (its waits keep the messages flowing), so
    // the settings written are those after it.
    int run_until_closed();

    AppCore& core() { return *core_; }

    // The serial-number settings window: one more, modeless, for each choice.
    void open_serial_number_window();
    // True when the keys start one of the window's enabled menu items: an
    // editable box then leaves them to the item.
    bool is_window_shortcut(const QKeySequence& keys) const;
    // The command a menu item or button starts, if it is bound to one.
    std::optional<WindowCommand> bound_command(const QObject* trigger) const;

    // Ui
    void message(const QString& caption, const QString& text, MsgIcon icon) override;
    bool question(const QString& caption, const QString& text) override;
    void error_report(const QString& text) override;
    void set_status(const QString& text) override;
    void set_model_line(const QString& text) override;
    void set_port_label(const QString& text) override;
    void set_port_label_enabled(bool enabled) override;
    void set_progress_max(int max) override;
    void set_progress(int position) override;
    QString open_file_name(const QString& filter) override;
    QString save_file_name(const QString& filter, const QString& default_suffix) override;
    void set_wait_cursor(bool on) override;
    void sync() override;

private:
    void closeEvent(QCloseEvent* event) override;
    // The window is never maximised, whoever asks.
    void changeEvent(QEvent* event) override;

    void build_menu();
    void build_file_menu();
    void build_program_menu();
    void build_option_menu();
    void build_help_menu();
    void build_body();
    void build_toolbar(QWidget* body);
    void build_chip_boxes(QWidget* body);
    void build_image(QWidget* body);
    void build_options(QWidget* body);
    void build_bottom(QWidget* body);
    void build_counters(QWidget* body);
    void port_box_activated(int index);
    void refill_port_box();
    void sync_chip_boxes();
    void show_socket_picture();

    QMenu* menu(const char* name, AppText text, QMenu* parent = nullptr);
    void separator(QMenu* menu, const char* name);
    // A menu item bound to its command. F keys hold in both editions, Ctrl
    // keys only in the edition that has them. `state` is the logic's switch
    // whose enabled state the item shows.
    QAction* item(QMenu* menu, const char* name, AppText text, WindowCommand c, QKeySequence keys = {},
                  const Switch* state = nullptr);
    // A menu item that shows and toggles one of the logic's switches.
    // `click` replaces the plain toggle where the item does more.
    QAction* add_switch(QMenu* menu, const char* name, AppText text, Switch& state, std::function<void()> click = {});
    // A button bound to its command, greyed as `state` says.
    QAbstractButton* button(QAbstractButton* b, const char* name, const QRect& place, WindowCommand c,
                            const Switch* state = nullptr);
    // The command behind a trigger.
    std::function<void()> command(WindowCommand c);
    void run(WindowCommand c);

    const Edition& ed_;
    Dialogs& dialogs_;
    std::unique_ptr<AppCore> core_;

    // Every trigger of a command, with the switch that greys it.
    struct Trigger {
        QObject* object;
        WindowCommand command;
        const Switch* state;
    };
    std::vector<Trigger> triggers_;
    std::vector<std::pair<QAction*, Switch*>> switches_;
    std::vector<std::pair<QCheckBox*, Switch*>> option_boxes_;

    QComboBox* cmbbxcomnum_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label11_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* lab_aim_ = nullptr;
    QLabel* lab_pass_ = nullptr;
    QLabel* lab_error_ = nullptr;
    BufferView* string_grid1_ = nullptr;
    ImageValuesPanel* image_values_ = nullptr;
    QAction* n16_ = nullptr;
    QAction* n18_ = nullptr;
    QAction* n_autoprog_ = nullptr;
    QAbstractButton* button10_ = nullptr;
    QComboBox* combo_box2_ = nullptr; // family
    QComboBox* combo_box1_ = nullptr; // chip
    QAction* model_actions_[4] = {};
    bool filling_ports_ = false;
    bool filling_chip_boxes_ = false;
};
