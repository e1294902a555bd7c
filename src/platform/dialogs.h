#pragma once
#include "platform/ui.h"

#include <QString>

// The window's modal boxes and file dialogs, which wait for the user: Qt's in
// the programs, scripted in window tests. The calls mean what Ui's of the same
// names mean.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString& caption, const QString& text, MsgIcon icon) = 0;
    virtual bool question(const QString& caption, const QString& text) = 0;
    virtual void error_report(const QString& text) = 0;
    virtual QString open_file_name(const QString& filter) = 0;
    virtual QString save_file_name(const QString& filter, const QString& default_suffix) = 0;
};
