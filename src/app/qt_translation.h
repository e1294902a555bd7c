#pragma once
#include <QString>

class QTranslator;
struct Edition;

// Qt's translations folder of this system.
QString qt_translations_folder();

// Loads the translation of Qt's own texts that the edition names from `folder`
// into `translator` and installs it in the application until the translator
// goes. False when the edition names none, or the file is missing or
// unreadable: Qt's texts then stay English.
bool install_qt_translation(QTranslator& translator, const Edition& ed, const QString& folder = qt_translations_folder());
