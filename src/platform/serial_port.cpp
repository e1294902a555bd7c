#include "platform/serial_port.h"

#include <QRegularExpression>

bool is_plain_port_name(const QString& name)
{
    // The controlling terminal, the text consoles tty0, tty1, ... and the
    // kernel's log terminal are terminal devices too, but no serial port:
    // raising DTR on them or writing commands to them does harm, and the
    // program often runs as root on a bench.
    static const QRegularExpression console(QStringLiteral("^tty([0-9]*|printk)$"));
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && !name.contains(QLatin1String("..")) && !console.match(name).hasMatch();
}
