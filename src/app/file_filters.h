#pragma once
#include <QString>
#include <QStringList>

// "Hex File (*.hex)|*.hex|All Files|*.*" as a file dialog's name filters. The
// shown text stays the given one; the patterns behind it also match upper-case
// HEX names, which a case-sensitive file system would otherwise hide.
QStringList qt_name_filters(const QString& filter);
