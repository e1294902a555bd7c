/*
 * Maps each ProductionText id to its English text for the production screens: pass/fail
 * statistics, the target-count preset dialog, auto programming, chip-in-socket timing and the
 * serial-number dialog with its address checks. The mapping is one switch in which every case
 * returns a QString literal, so the result depends only on id and nothing is kept between calls.
 * Texts holding %1 are templates that callers complete with QString::arg.
 */
#include "app/texts_en/texts_en.h"
#include "production/production_texts.h"

// Pure lookup: the same id always yields an equal string, so callers may fetch a text as often as
// they need without caching it.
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
    // The 0-9999 range is only stated in this text; nothing in this function enforces it.
    case ProductionText::PresetRange: return QStringLiteral("Target Count 0-9999 PCS");
    case ProductionText::PresetTargetLabel: return QStringLiteral("Target Count");
    case ProductionText::PresetPassLabel: return QStringLiteral("Pass Count");
    case ProductionText::PresetUnit: return QStringLiteral("PCS");
    // The ampersand marks the next letter as the keyboard mnemonic when Qt shows the text on a
    // button, so these read OK and Cancel and can be pressed with Alt+O and Alt+C.
    case ProductionText::PresetOk: return QStringLiteral("&OK");
    case ProductionText::PresetCancel: return QStringLiteral("&Cancel");
    case ProductionText::DigitsOnlyText: return QStringLiteral("Can only import number 0-9");
    case ProductionText::DigitsOnlyCaption: return QStringLiteral("picsolan-en");
    case ProductionText::ResaveNoteCaption: return QStringLiteral("Information");
    case ProductionText::ResaveNotHexText:
        return QStringLiteral("The current file is not a HEX file; the serial number was not saved to it");
    case ProductionText::ResaveChangedOutsideText:
        // %1 is replaced through QString::arg; arg("a.hex") gives a message that begins "File
        // a.hex was changed outside the program".
        return QStringLiteral("File %1 was changed outside the program; the serial number was not saved to it");
    case ProductionText::ResaveNoFileText:
        return QStringLiteral("There is no current file; the serial number was not saved to a file");
    case ProductionText::NoProgramOptionsCaption: return QStringLiteral("Information");
    case ProductionText::NoProgramOptionsText: return QStringLiteral("No Program Options");
    case ProductionText::StopAutoFirstCaption: return QStringLiteral("Error");
    case ProductionText::StopAutoFirstText: return QStringLiteral("Please stop running \"Auto Program\",");
    case ProductionText::OtpWarningCaption: return QStringLiteral("Information");
    case ProductionText::OtpWarningText: return QStringLiteral("OTP chip cannot work in Auto Program Mode");
    case ProductionText::IcspNoteCaption: return QStringLiteral("Information");
    case ProductionText::IcspNoteText: return QStringLiteral("Auto Program Mode may not work correctly when ICSP is enabled");
    case ProductionText::AutoProgButton: return QStringLiteral("Auto Program");
    case ProductionText::AutoStopButton: return QStringLiteral("Stop");
    // AutoStarting and AutoWaitInsert return identical text, so either id shows the same
    // waiting-for-insertion message.
    case ProductionText::AutoStarting: return QStringLiteral("Waiting for chip insertion...");
    case ProductionText::AutoWaitInsert: return QStringLiteral("Waiting for chip insertion...");
    case ProductionText::AutoWaitRemove: return QStringLiteral("Waiting for chip removal...");
    case ProductionText::AutoTargetCaption: return QStringLiteral("Information");
    // The count is spliced in with no spaces around it: arg(100) yields "Programming
    // complete100pcs.", and TargetReachedText below uses the same template.
    case ProductionText::AutoTargetText: return QStringLiteral("Programming complete%1pcs.");
    case ProductionText::ChipInTimeCaption: return QStringLiteral("Time Settings for Chip In Socket");
    // %1 sits inside the parentheses and is filled by the caller through QString::arg; arg("x")
    // gives "Chip In Socket Time(x)".
    case ProductionText::ChipInTimeLabel: return QStringLiteral("Chip In Socket Time(%1)");
    // Unlike PresetOk and PresetCancel these carry no ampersand, so Qt gives these buttons no
    // mnemonic.
    case ProductionText::ChipInTimeOk: return QStringLiteral("OK");
    case ProductionText::ChipInTimeCancel: return QStringLiteral("Cancel");
    case ProductionText::IncCaption: return QStringLiteral("Serial Number");
    case ProductionText::IncEnabled: return QStringLiteral("Serial Number Enabled");
    case ProductionText::IncRegionGroup: return QStringLiteral("Memory region for serial number");
    case ProductionText::IncRom: return QStringLiteral("Program Memory");
    case ProductionText::IncEeprom: return QStringLiteral("Data EEPROM");
    case ProductionText::IncId: return QStringLiteral("ID");
    case ProductionText::IncAreaGroup: return QStringLiteral("AutoInc. Operation");
    case ProductionText::IncStartLabel: return QStringLiteral("Start Addr（HEX）");
    case ProductionText::IncEndLabel: return QStringLiteral("End Addr（HEX）");
    // A bare "H", the hexadecimal marker that matches the (HEX) wording of the two address labels
    // above.
    case ProductionText::IncHexSuffix: return QStringLiteral("H");
    case ProductionText::IncStepLabel: return QStringLiteral("Inc. Step");
    // Four spaces rather than an empty string, so the text is non-empty yet shows nothing visible.
    case ProductionText::IncHint: return QStringLiteral("    ");
    case ProductionText::IncFormatGroup: return QStringLiteral("Format");
    case ProductionText::IncHex: return QStringLiteral("Hex");
    case ProductionText::IncDecimal: return QStringLiteral("Dec");
    case ProductionText::IncSettingGroup: return QStringLiteral("Setting");
    case ProductionText::IncHighAddress: return QStringLiteral("Increment From High Address");
    case ProductionText::IncIgnoreHighByte: return QStringLiteral("Ignore High Byte of Word");
    case ProductionText::IncSaveToFile: return QStringLiteral("Save buffer to current file after successfully programmed");
    case ProductionText::IncOk: return QStringLiteral("OK");
    case ProductionText::IncCancel: return QStringLiteral("Calcel");
    case ProductionText::IncTest: return QStringLiteral("TEST");
    case ProductionText::IncErrorCaption: return QStringLiteral("Error");
    // The range errors are split by address (start or end) and by memory region (ROM or EEPROM),
    // giving four separate ids.
    case ProductionText::IncStartOutsideRom: return QStringLiteral("Auto increment start address exceeded chip rom size");
    case ProductionText::IncStartOutsideEeprom: return QStringLiteral("Auto increase start address exceed chip eepromsize");
    case ProductionText::IncEndOutsideRom: return QStringLiteral("Auto increment end address exceeded chip rom size");
    case ProductionText::IncEndOutsideEeprom: return QStringLiteral("Auto increase end address exceed chip eepromsize");
    case ProductionText::IncEndBeforeStart: return QStringLiteral("Auto increment end address can not be less than start address");
    case ProductionText::IncOutsideChip: return QStringLiteral("Serial number address is outside the chip");
    case ProductionText::IncStepBlank: return QStringLiteral("Inc. step cannot be blank");
    case ProductionText::IncStartBlank: return QStringLiteral("Start address cannot be blank");
    case ProductionText::IncEndBlank: return QStringLiteral("End address cannot be blank");
    case ProductionText::IncBusyCaption: return QStringLiteral("Information");
    case ProductionText::IncBusyText: return QStringLiteral("A chip command is running, try again later");
    // ProgramPassed and ProgramPassedIdle return the same text; ProgramFailedIdle is the failing
    // counterpart.
    case ProductionText::ProgramPassed: return QStringLiteral("Programming result...");
    case ProductionText::ProgramPassedIdle: return QStringLiteral("Programming result...");
    case ProductionText::ProgramFailedIdle: return QStringLiteral("Programming fail...");
    case ProductionText::TargetReachedText: return QStringLiteral("Programming complete%1pcs.");
    case ProductionText::TargetReachedCaption: return QStringLiteral("Information");
    case ProductionText::ProgramPassedText: return QStringLiteral("Programming complete.");
    case ProductionText::ProgramPassedCaption: return QStringLiteral("Information");
    }
    // Reached only when no case matches id, for example an integer cast to ProductionText outside
    // its enumerators; the caller then receives an empty QString.
    return {};
}
