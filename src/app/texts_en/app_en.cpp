#include "app/app_texts.h"
#include "app/texts_en/texts_en.h"

QString en_app_text(AppText id)
{
    switch (id) {
    case AppText::WindowCaption: return QStringLiteral("TORVA-PROG V2.37");
    case AppText::MenuFile: return QStringLiteral("&File");
    case AppText::MenuExit: return QStringLiteral("&Exit");
    case AppText::MenuOption: return QStringLiteral("&Option");
    case AppText::MenuResetProgrammer: return QStringLiteral("&Reset Programmer");
    case AppText::MenuTurnSerialOff: return QStringLiteral("&Turn Serial Off");
    case AppText::PortSelector: return QStringLiteral("Port Selector");
    case AppText::PortLabelInitial: return QStringLiteral("COM1");
    }
    return {};
}
