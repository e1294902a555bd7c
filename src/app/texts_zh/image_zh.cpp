#include "app/texts_zh/texts_zh.h"
#include "image/image_texts.h"

QString zh_image_text(ImageText id)
{
    switch (id) {
    case ImageText::ChecksumPrefix: return QStringLiteral("校验和(checksum) 0x");
    case ImageText::ChecksumInitial: return QStringLiteral("校验和(checksum)  0xFFFF");
    case ImageText::ConfigWordTitle: return QStringLiteral("配置字(Configuration Word)");
    case ImageText::UserIdTitle: return QStringLiteral("User ID");
    case ImageText::CalcChecksumButton: return QStringLiteral("重算校验和");
    case ImageText::ChecksumBoxText: return QStringLiteral("当前缓冲区");
    case ImageText::ChecksumBoxCaption: return QStringLiteral("校验和");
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
    }
    return {};
}
