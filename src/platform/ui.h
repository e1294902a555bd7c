#pragma once
#include <QString>

enum class MsgIcon { None, Information, Warning, Error };

// Everything the logic tells or asks the user goes through here: the window
// implements it with widgets, tests script and record it. Texts keep their
// "\r\n" line breaks; only the widget layer turns them into Qt's.
class Ui {
public:
    virtual ~Ui() = default;

    // A message box with the OK button.
    virtual void message(const QString& caption, const QString& text, MsgIcon icon) = 0;
    // A question with Yes and No and no icon; true for Yes.
    virtual bool question(const QString& caption, const QString& text) = 0;
    // The application's general error report, with the error's own text.
    virtual void error_report(const QString& text) = 0;

    virtual void set_status(const QString& text) = 0;     // status line Label11
    virtual void set_model_line(const QString& text) = 0; // model and link line Label10
    virtual void set_port_label(const QString& text) = 0; // Label5
    virtual void set_port_label_enabled(bool enabled) = 0;
    virtual void set_progress_max(int max) = 0;           // ProgressBar1
    virtual void set_progress(int position) = 0;
    // The progress bar at rest: empty, on its scale of 32 steps.
    void idle_progress()
    {
        set_progress(0);
        set_progress_max(32);
    }

    // The open and save dialogs: the chosen path, or empty when cancelled.
    // Filters are given as "Hex File (*.hex)|*.hex|All Files|*.*".
    virtual QString open_file_name(const QString& filter) = 0;
    virtual QString save_file_name(const QString& filter, const QString& default_suffix) = 0;
    // The hourglass while a file is read.
    virtual void set_wait_cursor(bool on) = 0;

    // State that widgets mirror (check marks, enabled controls) has changed.
    virtual void sync() {}
};
