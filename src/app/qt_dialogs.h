#pragma once
#include "platform/dialogs.h"

class QWidget;

// Qt's message boxes and file dialogs, modal over `parent`.
class QtDialogs : public Dialogs {
public:
    QWidget* parent = nullptr;

    void message(const QString& caption, const QString& text, MsgIcon icon) override;
    bool question(const QString& caption, const QString& text) override;
    // Captioned with the parent window's title.
    void error_report(const QString& text) override;
    QString open_file_name(const QString& filter) override;
    QString save_file_name(const QString& filter, const QString& default_suffix) override;
};
