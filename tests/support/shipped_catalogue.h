#pragma once
#include "catalogue/board_model.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Copies the chip catalogue that the build wrote beside the Chinese program
// into `folder`, each file by its name. Nothing else of the program's folder
// comes along: a person who ran the program from there has left settings
// beside it, and no test may start from those.
inline void copy_shipped_catalogue(const QString& folder)
{
    static const char* const kSuffixes[] = {"-chip.ini",      "-chip12bit.ini", "-chip14bit.ini",
                                            "-chip16bit.ini", "-eeprom.ini",    "-chip0.ini"};
    const QDir from(QStringLiteral(PICSOLAN_BUILD_DIR "/zh"));
    for (const BoardModel& model : board_models())
        for (const char* suffix : kSuffixes) {
            const QString name = QString::number(model.prog_type) + QLatin1String(suffix);
            EXPECT_TRUE(QFile::copy(from.filePath(name), QDir(folder).filePath(name))) << name.toStdString();
        }
}
