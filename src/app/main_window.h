#pragma once
#include "app/app_core.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "platform/ui.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;

// The main window: owns the program state and wires its widgets to it.
class TForm1 : public QMainWindow, public Ui {
    Q_OBJECT
public:
    TForm1(const Edition& ed, const QString& program_dir, QWidget* parent = nullptr);
    ~TForm1() override;

    AppCore& core() { return *core_; }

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
    void sync() override;

private:
    void build_menu();
    void build_body();
    void port_box_activated(int index);
    void refill_port_box();

    const Edition& ed_;
    QtClock clock_;
    QtSerialPort port_;
    QtPortLister lister_;
    std::unique_ptr<AppCore> core_;

    QComboBox* cmbbxcomnum_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label11_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAction* n16_ = nullptr;
    QAction* n18_ = nullptr;
    QAction* model_actions_[4] = {};
    bool filling_ports_ = false;
};
