/*
 * Shows the logic's messages, yes/no questions, error reports and file choices in Qt dialogs that
 * are modal over `parent`. Every box goes through run_box, which turns Windows line breaks into
 * Qt's and shows the text as plain text. Both file choices go through run_file_dialog, which
 * returns an empty string when nothing is chosen. `parent` is set only after the main window has
 * been built.
 */
#include "app/qt_dialogs.h"

#include "app/file_filters.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace {

// The logic keeps Windows line breaks in its texts; Qt wants its own.
QString qt_lines(const QString& text)
{
    QString t = text;
    // Only "\r\n" pairs are replaced, so a lone "\r" stays in the text.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// Boxes show their texts as they stand: a file name or a board's version text
// holding "<b>" or "<img ...>" must not be taken for markup.
int run_box(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, qt_lines(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

QString run_file_dialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent);
    // Qt's own dialog is used rather than the system's, so the options set here always apply.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // Opening needs an existing file, while saving also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(qt_name_filters(filter));
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(QString(suffix).remove(QStringLiteral("*.")));
    // Cancelling, or accepting with no file selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

void QtDialogs::message(const QString& caption, const QString& text, MsgIcon icon)
{
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: qicon = QMessageBox::NoIcon; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    }
    run_box(parent, qicon, caption, text, QMessageBox::Ok);
}

bool QtDialogs::question(const QString& caption, const QString& text)
{
    // Only Yes counts as true; No, Escape or closing the box all give false.
    return run_box(parent, QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::error_report(const QString& text)
{
    // The caption is the parent window's title, or empty when there is no parent yet.
    run_box(parent, QMessageBox::Critical, parent ? parent->windowTitle() : QString(), text, QMessageBox::Ok);
}

QString QtDialogs::open_file_name(const QString& filter)
{
    return run_file_dialog(parent, QFileDialog::AcceptOpen, filter, QString());
}

QString QtDialogs::save_file_name(const QString& filter, const QString& default_suffix)
{
    return run_file_dialog(parent, QFileDialog::AcceptSave, filter, default_suffix);
}
