/*
 * Returns Qt's system translations folder, and installs the translation of Qt's own texts that the
 * edition names, but only when the edition names one and the file loads.
 */
#include "app/qt_translation.h"

#include "state/edition.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString qt_translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool install_qt_translation(QTranslator& translator, const Edition& ed, const QString& folder)
{
    if (!ed.qt_translation || !translator.load(QString::fromLatin1(ed.qt_translation), folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
