#include "app/app_texts.h"
#include "app/texts_zh/texts_zh.h"

QString zh_app_text(AppText id)
{
    switch (id) {
    case AppText::WindowCaption: return QStringLiteral("TORVA-PROG V2.37");
    case AppText::MenuFile: return QStringLiteral("文件");
    case AppText::MenuExit: return QStringLiteral("退出");
    case AppText::MenuLoad: return QStringLiteral("载入文件");
    case AppText::MenuSave: return QStringLiteral("保存文件");
    case AppText::ButtonLoad: return QStringLiteral("载入");
    case AppText::ButtonSave: return QStringLiteral("保存");
    case AppText::MenuOption: return QStringLiteral("设置");
    case AppText::MenuResetProgrammer: return QStringLiteral("复位编程器");
    case AppText::MenuTurnSerialOff: return QStringLiteral("关闭端口");
    case AppText::PortSelector: return QStringLiteral("选择通信端口");
    case AppText::PortLabelInitial: return QStringLiteral("COM1");
    case AppText::MenuSelectProgrammer: return QStringLiteral("选择编程器型号");
    case AppText::MenuFindBoard: return QStringLiteral("自动查找硬件|重新连接硬件");
    case AppText::MenuHelp: return QStringLiteral("帮助");
    case AppText::MenuVersion: return QStringLiteral("硬件版本");
    case AppText::MenuUpgrade: return QStringLiteral("在线升级硬件/修复固件");
    case AppText::ChipFamilyLabel: return QStringLiteral("选择芯片种类");
    case AppText::ChipSelectLabel: return QStringLiteral("选择芯片");
    case AppText::MenuDevicePosition: return QStringLiteral("查看器件插放位置");
    case AppText::MenuMute: return QStringLiteral("静音");
    case AppText::MenuSoundOutput: return QStringLiteral("声音播放方式");
    case AppText::MenuSoundSpeaker: return QStringLiteral("用电脑自带的蜂鸣器发音");
    case AppText::MenuSoundCard: return QStringLiteral("从电脑声卡输出声音");
    case AppText::MenuUseVppFirst: return QStringLiteral("Use VPP First Program Entry");
    case AppText::MenuNoSuccessBox: return QStringLiteral("编程完成后不弹出提示对话框");
    case AppText::MenuNoPictureOnChoice: return QStringLiteral("选器件时不弹出芯片插放图");
    case AppText::MenuNoDeviceIdCheck: return QStringLiteral("编程时不识别器件ID");
    case AppText::MenuIcspMode: return QStringLiteral("ICSP在线下载模式");
    case AppText::MenuCalibrationPolicy: return QStringLiteral("内部时钟校正编程设置");
    case AppText::MenuKeepCalibration: return QStringLiteral("保护芯片内部的时钟校准值");
    case AppText::MenuUseFileCalibration: return QStringLiteral("用文件中的值");
    case AppText::MenuAutoUpdateFiles: return QStringLiteral("文件自动更新");
    case AppText::IcspNotForThisChip: return QStringLiteral("该芯片不支持ICSP在线下载");
    case AppText::CaptionInformation: return QStringLiteral("提示");
    case AppText::MenuModel1: return QStringLiteral("TORVAKESTOU2/VELLOKESTOU2");
    case AppText::MenuModel2: return QStringLiteral("TORVA-MIRREN");
    case AppText::MenuModel3: return QStringLiteral("TORVA-PICSOLAN");
    case AppText::MenuModel4: return QStringLiteral("TORVABRESK");
    }
    return {};
}
