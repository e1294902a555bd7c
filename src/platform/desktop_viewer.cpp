#include "platform/desktop_viewer.h"

#include <QMimeDatabase>
#include <QProcess>

bool open_with_desktop_viewer(const QString& path)
{
    // xdg-open starts even when nothing can show the type and fails out of
    // sight, so ask first whether the desktop has a program for it.
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0
        || query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}
