/*
 * Maps each CatalogueText id to its Chinese text for chip-family choice and the device placement
 * picture window, returning a literal from one switch.
 */
#include "app/texts_zh/texts_zh.h"
#include "catalogue/catalogue_texts.h"

QString zh_catalogue_text(CatalogueText id)
{
    switch (id) {
    case CatalogueText::Family12bit: return QStringLiteral("PIC 12位单片机");
    case CatalogueText::Family14bit: return QStringLiteral("PIC 14位单片机");
    case CatalogueText::Family16bit: return QStringLiteral("PIC 16位单片机");
    case CatalogueText::FamilySerialEeprom: return QStringLiteral("串行EEPROM");
    case CatalogueText::FamilyAll: return QStringLiteral("所有芯片");
    case CatalogueText::CaptionInformation: return QStringLiteral("提示");
    case CatalogueText::NoSerialEeprom: return QStringLiteral("本编程器暂时不支持串行EEPROM");
    case CatalogueText::PictureWindow: return QStringLiteral("器件插放位置图");
    case CatalogueText::PictureOk: return QStringLiteral("确定");
    // The three picture texts put %1 right after 器件, so arg with a chip name X gives, for example,
    // 器件X只能ICSP下载.
    case CatalogueText::PictureIcspOnly: return QStringLiteral("器件%1只能ICSP下载");
    case CatalogueText::PictureIcspMode: return QStringLiteral("器件%1在ICSP模式:");
    case CatalogueText::PictureNormal: return QStringLiteral("器件%1的插放图:");
    case CatalogueText::PictureLever: return QStringLiteral("手柄");
    }
    // Empty QString when no case matches id.
    return {};
}
