/*
 * Maps each AppText id to its text for the Chinese edition's main window: menus and buttons,
 * programmer model and port choices, option toggles, the help and about windows, the
 * firmware-upgrade instructions and the program-options dialog. Every case returns a QString
 * literal from one switch, so the result depends only on id and no state is kept. Texts containing
 * %1 are templates that callers complete with QString::arg.
 */
#include "app/app_texts.h"
#include "app/texts_zh/texts_zh.h"

// The Chinese Edition stores a pointer to this function next to the other zh_* lookups, and that
// is how it is reached.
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
    // One string holds two menu labels separated by a vertical bar; it is returned whole, so any
    // split into two labels happens in the caller.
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
    // The four model entries are numbered 1 to 4, the same numbering the link texts use for found,
    // chosen, connected, failed and closed programmers.
    case AppText::MenuModel1: return QStringLiteral("TORVAKESTOU2/VELLOKESTOU2");
    case AppText::MenuModel2: return QStringLiteral("TORVA-MIRREN");
    case AppText::MenuModel3: return QStringLiteral("TORVA-PICSOLAN");
    case AppText::MenuModel4: return QStringLiteral("TORVABRESK");
    // The help menu, the help file and the about window.
    case AppText::MenuHelpTopics: return QStringLiteral("帮助主题");
    case AppText::MenuAbout: return QStringLiteral("关于我们");
    case AppText::MenuUpgradeInstructions: return QStringLiteral("硬件升级方法");
    case AppText::HelpFileName: return QStringLiteral("torva-prog.chm");
    // %1 follows the message directly with no space; arg("a.chm") gives 找不到帮助文件a.chm.
    case AppText::HelpFileMissing: return QStringLiteral("找不到帮助文件%1");
    case AppText::HelpNoViewer: return QStringLiteral("没有找到可以打开帮助文件的程序");
    case AppText::AboutCaption: return QStringLiteral("About");
    case AppText::AboutProduct: return QStringLiteral("TORVA-PROG PIC PROGRAMMER");
    // This edition shows the maker's name as a picture.
    case AppText::AboutMaker: return QStringLiteral("托瓦电子科技");
    // Each contact detail is split into a label id and a value id, so a label and its value are
    // separate strings.
    case AppText::AboutTelLabel: return QStringLiteral("电话：");
    case AppText::AboutTel: return QStringLiteral("0755-00000000");
    case AppText::AboutFaxLabel: return QStringLiteral("传真：");
    case AppText::AboutFax: return QStringLiteral("0755-00000001");
    case AppText::AboutWebLabel: return QStringLiteral("网站：");
    case AppText::AboutWeb: return QStringLiteral("www.torva-prog.example");
    case AppText::AboutEmailLabel: return QStringLiteral("邮件：");
    case AppText::AboutEmail: return QStringLiteral("support@torva-prog.example");
    case AppText::AboutOk: return QStringLiteral("OK");
    case AppText::UpgradeCaption: return QStringLiteral("编程器硬件升级方法");
    case AppText::UpgradeClose: return QStringLiteral("关闭");
    // Adjacent string literals are joined into one literal before QStringLiteral builds the
    // string, giving a single text whose \n escapes split it into headed sections with blank lines
    // between them.
    case AppText::UpgradeText:
        return QStringLiteral(
            "编程器硬件升级方法：适用于TORVA-MIRREN,TORVA-PICSOLAN,TORVABRESK编程器\n"
            "\n"
            "一、故障现象\n"
            "编程时出现接收数据错误、编程失败或者找不到器件等情况，都可能是编程器内的固件"
            "被擦除或者不完整造成的。\n"
            "\n"
            "二、固件被擦除\n"
            "先让编程器与电脑建立通信，然后执行[设置]菜单下的[在线升级硬件/修复固件]命令，"
            "即可修复固件。\n"
            "\n"
            "三、固件不完整\n"
            "方法一：从我们的网站下载并安装最新的编程软件，连接好编程器后运行软件，待编程器"
            "与电脑建立通信后，执行[设置]菜单下的[在线升级硬件/修复固件]命令，固件和软件即"
            "同时升级到最新版本。下载地址：www.torva-prog.example\n"
            "方法二：如果以上方法仍不能解决问题，请致电我们的技术部：0755-00000000 转 801。"
            "如属软件或固件故障，我们将为您寄送更新的软件；如属硬件故障，我们将为您维修编程器。\n"
            "\n"
            "四、建议\n"
            "在把编程器寄回维修之前，请先按以上方法试一试，这样可以为您节省时间和费用。"
            "感谢您的支持！\n");
    // Several ids hold identical text: MenuProgram and ButtonProgram, MenuCalibration and
    // ButtonCalibration, and the blank-check, erase, write-EEPROM and write-program menu commands
    // and their OptionBlank, OptionErase, OptionWriteEeprom and OptionWriteRom counterparts, so
    // changing one wording means changing both ids to keep them alike.
    case AppText::MenuProgram: return QStringLiteral("编程");
    case AppText::MenuProgramByOptions: return QStringLiteral("按编程选项编程");
    case AppText::MenuErase: return QStringLiteral("擦除");
    case AppText::MenuBlankCheck: return QStringLiteral("查空");
    case AppText::MenuRead: return QStringLiteral("读出");
    case AppText::MenuWriteEeprom: return QStringLiteral("写入EEPROM并校验");
    case AppText::MenuWriteRom: return QStringLiteral("写入程序并校验");
    case AppText::MenuWriteFuses: return QStringLiteral("写入ID及配置位");
    case AppText::MenuVerify: return QStringLiteral("校验");
    case AppText::MenuCalibration: return QStringLiteral("时钟校正");
    case AppText::MenuEditBuffer: return QStringLiteral("编辑缓冲区");
    case AppText::MenuFuses: return QStringLiteral("设置芯片配置位");
    case AppText::MenuSerialNumbers: return QStringLiteral("序号自动增加设置");
    case AppText::MenuAutoProgram: return QStringLiteral("全自动量产编程");
    case AppText::MenuChipInTime: return QStringLiteral("器件插入完成时间调整");
    case AppText::ProgramOptionsTitle: return QStringLiteral("编程选项设置");
    case AppText::OptionBlank: return QStringLiteral("查空");
    case AppText::OptionErase: return QStringLiteral("擦除");
    case AppText::OptionWriteEeprom: return QStringLiteral("写入EEPROM并校验");
    case AppText::OptionWriteRom: return QStringLiteral("写入程序并校验");
    case AppText::OptionVerifyAgain: return QStringLiteral("写完成后再校验一次");
    case AppText::OptionWriteId: return QStringLiteral("写入ID+配置字并校验");
    case AppText::ButtonProgram: return QStringLiteral("编程");
    case AppText::ButtonFuses: return QStringLiteral("配置位");
    case AppText::ButtonCalibration: return QStringLiteral("时钟校正");
    // The percent sign in 90% is followed by a Chinese character, not a digit, so QString::arg
    // would not treat it as a placeholder; the bracketed names match the MenuHelp and
    // MenuUpgradeInstructions texts above.
    case AppText::TipLine: return QStringLiteral("温馨提示:当编程器出现异常时,请执行硬件升级(90%的异常都能通过升级修复),参照[帮助]菜单下[硬件升级方法]");
    }
    // Reached only when no case matches id; the caller then gets an empty QString.
    return {};
}
