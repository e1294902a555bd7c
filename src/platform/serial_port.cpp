#include "platform/serial_port.h"

bool is_plain_port_name(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && !name.contains(QLatin1String(".."));
}
