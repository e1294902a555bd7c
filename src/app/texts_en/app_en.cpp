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
    case AppText::MenuSelectProgrammer: return QStringLiteral("Select Programmer");
    case AppText::MenuFindBoard: return QStringLiteral("Auto &Find Board/Reconnect hardware");
    case AppText::MenuHelp: return QStringLiteral("&Help");
    case AppText::MenuVersion: return QStringLiteral("&Protocol");
    case AppText::ChipFamilyLabel: return QStringLiteral("Chip Family");
    case AppText::ChipSelectLabel: return QStringLiteral("Chip Select");
    case AppText::MenuDevicePosition: return QStringLiteral("View Device &Position");
    case AppText::MenuModel1: return QStringLiteral("TORVAKESTOU2/VELLOKESTOU2");
    case AppText::MenuModel2: return QStringLiteral("TORVA-MIRREN");
    case AppText::MenuModel3: return QStringLiteral("TORVA-PICSOLAN");
    case AppText::MenuModel4: return QStringLiteral("TORVABRESK");
    }
    return {};
}
