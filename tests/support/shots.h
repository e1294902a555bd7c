#pragma once
#include <QDir>
#include <QWidget>

// Saves a picture of a window into the folder PICSOLAN_SHOTS names, when it
// names one, so that a person can look at the dialogs as the suite lays them
// out; without it nothing is written.
inline void save_shot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("PICSOLAN_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
