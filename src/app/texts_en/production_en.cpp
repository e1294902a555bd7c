#include "app/texts_en/texts_en.h"
#include "production/production_texts.h"

QString en_production_text(ProductionText id)
{
    switch (id) {
    case ProductionText::PassPrefix: return QStringLiteral("Pass:");
    case ProductionText::FailPrefix: return QStringLiteral("Fail:");
    case ProductionText::TargetPrefix: return QStringLiteral("Target:");
    case ProductionText::StatisticsLabel: return QStringLiteral("Statistics:");
    case ProductionText::ResetButton: return QStringLiteral("Reset");
    case ProductionText::PresetButton: return QStringLiteral("Pset");
    case ProductionText::PresetCaption: return QStringLiteral("Statistic");
    case ProductionText::PresetRange: return QStringLiteral("Target Count 0-9999 PCS");
    case ProductionText::PresetTargetLabel: return QStringLiteral("Target Count");
    case ProductionText::PresetPassLabel: return QStringLiteral("Pass Count");
    case ProductionText::PresetUnit: return QStringLiteral("PCS");
    case ProductionText::PresetOk: return QStringLiteral("&OK");
    case ProductionText::PresetCancel: return QStringLiteral("&Cancel");
    case ProductionText::DigitsOnlyText: return QStringLiteral("Can only import number 0-9");
    case ProductionText::DigitsOnlyCaption: return QStringLiteral("picsolan-en");
    case ProductionText::ResaveNoteCaption: return QStringLiteral("Information");
    case ProductionText::ResaveNotHexText:
        return QStringLiteral("The current file is not a HEX file; the serial number was not saved to it");
    case ProductionText::ResaveChangedOutsideText:
        return QStringLiteral("File %1 was changed outside the program; the serial number was not saved to it");
    case ProductionText::ResaveNoFileText:
        return QStringLiteral("There is no current file; the serial number was not saved to a file");
    }
    return {};
}
