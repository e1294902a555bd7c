#include "app/app_texts.h"
#include "app/texts_zh/texts_zh.h"

QString zh_app_text(AppText id)
{
    switch (id) {
    case AppText::WindowCaption: return QStringLiteral("TORVA-PROG V2.37");
    case AppText::MenuFile: return QStringLiteral("文件");
    case AppText::MenuExit: return QStringLiteral("退出");
    case AppText::MenuOption: return QStringLiteral("设置");
    case AppText::MenuResetProgrammer: return QStringLiteral("复位编程器");
    case AppText::MenuTurnSerialOff: return QStringLiteral("关闭端口");
    case AppText::PortSelector: return QStringLiteral("选择通信端口");
    case AppText::PortLabelInitial: return QStringLiteral("COM1");
    }
    return {};
}
