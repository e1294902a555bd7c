#include "app/texts_en/texts_en.h"
#include "image/image_texts.h"

QString en_image_text(ImageText id)
{
    switch (id) {
    case ImageText::ChecksumPrefix: return QStringLiteral("Checksum 0x");
    case ImageText::ChecksumInitial: return QStringLiteral("Checksum  0xFFFF");
    case ImageText::ConfigWordTitle: return QStringLiteral("Configuration Word");
    case ImageText::UserIdTitle: return QStringLiteral("User ID");
    case ImageText::CalcChecksumButton: return QStringLiteral("Calc Checksum");
    case ImageText::ChecksumBoxText: return QStringLiteral("Current buffer ");
    case ImageText::ChecksumBoxCaption: return QStringLiteral("Information");
    case ImageText::NoDataText: return QStringLiteral("No data could be loaded from file %1");
    case ImageText::NoDataCaption: return QStringLiteral("Information");
    case ImageText::OpenErrorText: return QStringLiteral("Error in file %1.");
    case ImageText::OpenErrorCaption: return QStringLiteral("Error");
    case ImageText::SaveErrorText: return QStringLiteral("Error occured when saving file");
    case ImageText::SaveErrorCaption: return QStringLiteral("Error");
    case ImageText::SaveDamagedText: return QStringLiteral("The buffer holds data that is not hex or has too few digits");
    case ImageText::SaveNotHexText: return QStringLiteral("Only HEX files can be saved; the file name must end in .hex");
    case ImageText::SaveNotHexCaption: return QStringLiteral("Information");
    case ImageText::ReloadFailedText: return QStringLiteral("Automatic update of file %1 failed");
    case ImageText::ReloadFailedCaption: return QStringLiteral("Information");
    }
    return {};
}
