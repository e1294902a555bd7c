/*
 * Gives the English text for each catalogue text identifier: the chip family names for the family
 * box, and the captions and lines of the chip-position window.
 */
#include "app/texts_en/texts_en.h"
#include "catalogue/catalogue_texts.h"

QString en_catalogue_text(CatalogueText id)
{
    switch (id) {
    case CatalogueText::Family12bit: return QStringLiteral("PIC 12bit MCU");
    case CatalogueText::Family14bit: return QStringLiteral("PIC 14bit MCU");
    case CatalogueText::Family16bit: return QStringLiteral("PIC 16bit MCU");
    case CatalogueText::FamilySerialEeprom: return QStringLiteral("I2C/SPI EEPROM");
    // default_settings uses this text as the default chip_mode, so changing it changes which
    // family a saved default names.
    case CatalogueText::FamilyAll: return QStringLiteral("All Chip");
    case CatalogueText::CaptionInformation: return QStringLiteral("Information");
    case CatalogueText::NoSerialEeprom: return QString(); // never shown in this edition
    case CatalogueText::PictureWindow: return QStringLiteral("Device Position");
    case CatalogueText::PictureOk: return QStringLiteral("OK");
    // %1 sits inside the chip[...] brackets in each of these three position lines.
    case CatalogueText::PictureIcspOnly: return QStringLiteral("chip[%1] requires ICSP Mode");
    case CatalogueText::PictureIcspMode: return QStringLiteral("chip[%1]in the ICSP Mode");
    case CatalogueText::PictureNormal: return QStringLiteral("chip[%1] Position:");
    case CatalogueText::PictureLever: return QStringLiteral("lever");
    }
    return {};
}
