#pragma once
#include "app/app_core.h"
#include "app/seams.h"
#include "platform/ui.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCloseEvent;
class QMenu;
struct Switch;

class BufferView;
class ImageValuesPanel;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;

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
    void N21Click();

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

    void build_menu();
    void build_body();
    void build_counters(QWidget* body);
    // The counter preset window.
    void Button8Click();
    void port_box_activated(int index);
    void refill_port_box();
    void sync_chip_boxes();
    void show_socket_picture();
    // The edition's Ctrl shortcut of a menu item.
    void shortcut(QAction* action, QKeyCombination keys);
    // A menu item that shows and toggles one of the logic's switches.
    // `click` replaces the plain toggle where the item does more.
    QAction* add_switch(QMenu* menu, const QString& text, Switch& state, std::function<void()> click = {});

    const Edition& ed_;
    Dialogs& dialogs_;
    std::unique_ptr<AppCore> core_;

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
    QComboBox* combo_box2_ = nullptr; // family
    QComboBox* combo_box1_ = nullptr; // chip
    QAction* model_actions_[4] = {};
    QAction* n22_ = nullptr;
    QAction* n23_ = nullptr;
    std::vector<std::pair<QAction*, Switch*>> switches_;
    bool filling_ports_ = false;
    bool filling_chip_boxes_ = false;
};
