/*
 * Maps each ImageText id to its text for the Chinese edition's buffer view: the checksum display,
 * file load and save messages, the configuration-bit dialog, and the buffer edit and fill dialog
 * with its input checks. One switch returns a literal per id, so nothing is stored between calls,
 * and texts with %1 are templates for QString::arg.
 */
#include "app/texts_zh/texts_zh.h"
#include "image/image_texts.h"

QString zh_image_text(ImageText id)
{
    switch (id) {
    // The prefix stops at 0x so hex digits can be appended after it; ChecksumInitial is a complete
    // text that already shows 0xFFFF.
    case ImageText::ChecksumPrefix: return QStringLiteral("校验和(checksum) 0x");
    case ImageText::ChecksumInitial: return QStringLiteral("校验和(checksum)  0xFFFF");
    case ImageText::ConfigWordTitle: return QStringLiteral("配置字(Configuration Word)");
    case ImageText::UserIdTitle: return QStringLiteral("User ID");
    case ImageText::CalcChecksumButton: return QStringLiteral("重算校验和");
    case ImageText::ChecksumBoxText: return QStringLiteral("当前缓冲区");
    case ImageText::ChecksumBoxCaption: return QStringLiteral("校验和");
    // %1 sits right after 文件, so arg("a.hex") gives 文件a.hex中没有可载入的数据.
    case ImageText::NoDataText: return QStringLiteral("文件%1中没有可载入的数据");
    case ImageText::NoDataCaption: return QStringLiteral("提示");
    case ImageText::OpenErrorText: return QStringLiteral("不能打开文件 %1.");
    case ImageText::OpenErrorCaption: return QStringLiteral("Error");
    case ImageText::SaveErrorText: return QStringLiteral("保存文件出现错误！");
    case ImageText::SaveErrorCaption: return QStringLiteral("出错");
    case ImageText::SaveDamagedText: return QStringLiteral("缓冲区有数据不是十六进制数或位数不够");
    case ImageText::SaveNotHexText: return QStringLiteral("只能保存为HEX文件，文件名须以.hex结尾");
    case ImageText::SaveNotHexCaption: return QStringLiteral("提示");
    case ImageText::ReloadFailedText: return QStringLiteral("文件%1自动更新失败");
    case ImageText::ReloadFailedCaption: return QStringLiteral("提示");
    // The escaped double quote puts a literal " character into the message.
    case ImageText::FuseNoQuoteText: return QStringLiteral("没有找到第一个\"");
    case ImageText::FuseNoQuoteCaption: return QStringLiteral("提示");
    case ImageText::FuseFormCaption: return QStringLiteral("配置位设置");
    case ImageText::DialogOk: return QStringLiteral("确定");
    case ImageText::DialogCancel: return QStringLiteral("取消");
    case ImageText::DialogHelp: return QStringLiteral("帮助");
    case ImageText::EditFormCaption: return QStringLiteral("编辑缓冲区");
    case ImageText::EditRomLabel: return QStringLiteral("程序区:");
    case ImageText::EditEepromLabel: return QStringLiteral("EEPROM区:");
    case ImageText::EditRomFill: return QStringLiteral("程序区填充");
    case ImageText::EditEepromFill: return QStringLiteral("EEPROM区填充");
    case ImageText::EditStartAddress: return QStringLiteral("起始地址");
    case ImageText::EditEndAddress: return QStringLiteral("结束地址");
    case ImageText::EditFillValue: return QStringLiteral("填充值");
    case ImageText::EditHexNote: return QStringLiteral("输入值均为16进制数");
    case ImageText::EditStartFill: return QStringLiteral("确定填充");
    case ImageText::EditErrorCaption: return QStringLiteral("出错");
    case ImageText::FillStartBlank: return QStringLiteral("起始地址不能为空");
    case ImageText::FillEndBlank: return QStringLiteral("结束地址不能为空");
    case ImageText::RomFillValueBlank: return QStringLiteral("填充值不能为空");
    // ROM fill has two minimum-length messages, for two and for four digits, while EEPROM fill has
    // only the two-digit one.
    case ImageText::RomFillValueShort2: return QStringLiteral("填充值不能小于2位数");
    case ImageText::RomFillValueShort4: return QStringLiteral("填充值不能小于4位数");
    case ImageText::RomFillStartTooHigh: return QStringLiteral("起始地址不能超出芯片容量范围");
    case ImageText::RomFillEndTooHigh: return QStringLiteral("结束地址不能超出芯片容量范围");
    case ImageText::EepromFillValueBlank: return QStringLiteral("填充值不能为空");
    case ImageText::EepromFillValueShort: return QStringLiteral("填充值不能小于2位数");
    case ImageText::EepromFillStartTooHigh: return QStringLiteral("起始地址不能超出芯片容量范围");
    case ImageText::EepromFillEndTooHigh: return QStringLiteral("结束地址不能超出芯片容量范围");
    // Like FillStartBlank and FillEndBlank this id carries no ROM or EEPROM prefix, unlike the
    // per-region limit messages above it.
    case ImageText::FillStartAboveEnd: return QStringLiteral("起始地址不能大于结束地址");
    case ImageText::EditCellsIncomplete: return QStringLiteral("程序区有数据为空或数据位数不够");
    }
    // Empty QString when no case matches id.
    return {};
}
