/*
 * Turns a "description|patterns|description|patterns" filter into Qt name filters, one per
 * description and pattern pair.
 */
#include "app/file_filters.h"

QStringList qt_name_filters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // A trailing description with no patterns is dropped; "Hex|*.hex;*.*" gives "Hex (*.hex *
    // *.HEX)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        for (QString& p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        if (patterns.contains(QStringLiteral("*.hex")))
            patterns << QStringLiteral("*.HEX");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}
