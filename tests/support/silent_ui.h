/*
 * A Ui whose overrides show nothing and give the plainest answer, so the logic can be timed
 * without recording costs.
 */
#pragma once
#include "platform/ui.h"

// A user interface that shows nothing, for measuring the logic alone.
class SilentUi : public Ui {
public:
    void message(const QString&, const QString&, MsgIcon) override {}
    // Every question gets No, so code that waits for consent takes its refusing path.
    bool question(const QString&, const QString&) override { return false; }
    void error_report(const QString&) override {}
    void set_status(const QString&) override {}
    void set_model_line(const QString&) override {}
    void set_port_label(const QString&) override {}
    void set_port_label_enabled(bool) override {}
    void set_progress_max(int) override {}
    void set_progress(int) override {}
    // Both file dialogs give an empty name.
    QString open_file_name(const QString&) override { return {}; }
    QString save_file_name(const QString&, const QString&) override { return {}; }
    void set_wait_cursor(bool) override {}
};
