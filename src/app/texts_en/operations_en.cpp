/*
 * Provides English texts for chip operations. They cover progress lines for erase, blank check,
 * read, verify and programming, and the blank-check report for each area. They also cover error
 * messages with an address and good and bad values, completion boxes, and the OSCCAL calibration
 * dialog. Identifiers are matched by a switch with no shared logic, and an unknown value gives an
 * empty string.
 */
#include "app/texts_en/texts_en.h"
#include "operations/operations_texts.h"

QString en_operations_text(OpsText id)
{
    switch (id) {
    case OpsText::Erasing: return QStringLiteral("Erasing...");
    case OpsText::CalProtectError: return QStringLiteral("Error in protecting OSCCAL value");
    case OpsText::EraseFailed: return QStringLiteral("Erase Failure");
    case OpsText::EraseFailedBox: return QStringLiteral("Chip erase Failure");
    case OpsText::CaptionFailure: return QStringLiteral("Error");
    case OpsText::BlankChecking: return QStringLiteral("Blank checking....");
    case OpsText::BlankCheckingRom: return QStringLiteral("Blank ROM...");
    case OpsText::BlankCheckingEeprom: return QStringLiteral("Blank EEPROM...");
    // Each report fragment starts and ends with spaces, so fragments joined one after another stay
    // apart.
    case OpsText::ReportIdBlank: return QStringLiteral("   ID=Erased  ");
    case OpsText::ReportIdNotBlank: return QStringLiteral("   ID=Not Erased  ");
    case OpsText::ReportConfigBlank: return QStringLiteral("   config=Erased  ");
    case OpsText::ReportConfigNotBlank: return QStringLiteral("   config=Not Erased  ");
    case OpsText::ReportRomBlank: return QStringLiteral("   ROM=Erased  ");
    // The three erased-ROM variants say whether the calibration ROM was counted.
    case OpsText::ReportRomBlankWithCal: return QStringLiteral("   ROM=Erased(including calibration ROM)  ");
    case OpsText::ReportRomBlankExceptCal: return QStringLiteral("   ROM=Erased(except calibration ROM)  ");
    case OpsText::ReportRomNotBlank: return QStringLiteral("   ROM=Not Erased  ");
    case OpsText::ReportEepromBlank: return QStringLiteral("   EEPROM=Erased  ");
    case OpsText::ReportEepromNotBlank: return QStringLiteral("   EEPROM=Not Erased  ");
    case OpsText::Reading: return QStringLiteral("Reading.....");
    case OpsText::ReadingEeprom: return QStringLiteral("Reading EEPROM.....");
    case OpsText::ReadingRom: return QStringLiteral("Reading ROM.....");
    case OpsText::ReadDone: return QStringLiteral("Read chip completed,showing to buffer");
    case OpsText::VerifyingFuses: return QStringLiteral("Verifying ID and FUSES...");
    case OpsText::VerifyingRom: return QStringLiteral("Verifying ROM...");
    case OpsText::VerifyingEeprom: return QStringLiteral("Verifying EEPROM...");
    case OpsText::VerifyResult: return QStringLiteral("Verify result...");
    // VerifyErrorHead and the ID, fuse and ROM entries end in \r\n; the EEPROM entry does not.
    case OpsText::VerifyErrorHead: return QStringLiteral("Error in verification\r\n");
    case OpsText::VerifyErrorCaption: return QStringLiteral("Error");
    // In each verify entry, %1 is the position: the ID index, the fuse number, or a hex address
    // after 0x. %2 fills the Good line and %3 the Bad line.
    case OpsText::VerifyIdEntry: return QStringLiteral("ID%1error\r\nGood:%2\r\nBad:%3\r\n");
    case OpsText::VerifyFuseEntry: return QStringLiteral("FUSES error at FUSE%1\r\nGood:%2\r\nBad:%3\r\n");
    case OpsText::VerifyRomEntry: return QStringLiteral("ROM error at address 0x%1\r\nGood:%2\r\nBad:%3\r\n");
    case OpsText::VerifyEepromEntry: return QStringLiteral("EEPROM error at address 0x%1\r\nGood:%2\r\nBad:%3");
    case OpsText::WritingRom: return QStringLiteral("Programming ROM...");
    case OpsText::CheckingRomWrite: return QStringLiteral("Verifying ROM...");
    case OpsText::WritingEeprom: return QStringLiteral("Programming EEPROM....");
    case OpsText::CheckingEepromWrite: return QStringLiteral("Verifying EEPROM........");
    case OpsText::WritingFuses: return QStringLiteral("Programming ID and FUSES...");
    case OpsText::CheckingFusesWrite: return QStringLiteral("Verifying ID and FUSES...");
    // BlankRead18's text reads as programming the ID, whatever its identifier says.
    case OpsText::BlankRead18: return QStringLiteral("Programming ID...");
    // RomWriteError carries only the address; the check errors below add Good and Bad values in %2
    // and %3.
    case OpsText::RomWriteError: return QStringLiteral("Error in programming ROM at address 0x%1");
    case OpsText::RomCheckError: return QStringLiteral("Error in programming ROM at address 0x%1\r\nGood:%2\r\nBad:%3");
    case OpsText::EepromCheckError: return QStringLiteral("Error in programming EEPROM at address 0x%1\r\nGood:%2\r\nBad:%3");
    case OpsText::IdCheckError: return QStringLiteral("Error in programming ID..%1\r\nGood:%2\r\nBad:%3");
    case OpsText::FuseCheckError: return QStringLiteral("Error in programming FUSES..%1\r\nGood:%2\r\nBad:%3");
    case OpsText::CaptionProgramFailed: return QStringLiteral("Error");
    case OpsText::CaptionRomCheck: return QStringLiteral("Error");
    case OpsText::SendingChipInfo: return QStringLiteral("write chip message.....");
    // The parts of the ID question carry their own line breaks: the expected label and the
    // continue question start with \r\n, while the read label has none.
    case OpsText::IdQuestionHead: return QStringLiteral("Invalid target device ID");
    case OpsText::IdQuestionExpected: return QStringLiteral("\r\nexpected:");
    case OpsText::IdQuestionRead: return QStringLiteral("read:");
    case OpsText::IdQuestionContinue: return QStringLiteral("\r\nContinue to program this chip?");
    // The checklist starts with \r\n, so anything placed before it ends on its own line.
    case OpsText::DevBoardChecklist:
        return QStringLiteral("\r\nPlease check:\r\n1.Power supply switch is ON\r\n2.Power supply jumper (J2) position\r\n"
                              "3.Programer jumper J5/6/7/8 position");
    case OpsText::NoEeprom: return QStringLiteral("This chip does not have EEPROM");
    // Each finished operation has a short status text and a longer text for its box.
    case OpsText::EraseDone: return QStringLiteral("Erase result...");
    case OpsText::EraseDoneBox: return QStringLiteral("Chip erase complete.");
    case OpsText::BlankResult: return QStringLiteral("Blank Result...");
    case OpsText::BlankResultCaption: return QStringLiteral("Information");
    case OpsText::WriteEepromDone: return QStringLiteral("Programming EEPROM result...");
    case OpsText::WriteEepromDoneBox: return QStringLiteral("Programming EEPROM complete.");
    case OpsText::WriteFusesDone: return QStringLiteral("Programming ID/FUSES result...");
    case OpsText::WriteFusesDoneBox: return QStringLiteral("Programming ID and FUSES complete.");
    case OpsText::WriteRomDone: return QStringLiteral("Writing ROM result...");
    case OpsText::WriteRomDoneBox: return QStringLiteral("Write to ROM complete.");
    case OpsText::VerifyDone: return QStringLiteral("Verify result...");
    case OpsText::VerifyDoneBox: return QStringLiteral("Data verification complete");
    // Both congratulation captions read Information in this edition.
    case OpsText::CaptionCongratulations: return QStringLiteral("Information");
    case OpsText::CaptionCongratulationsVerify: return QStringLiteral("Information");
    // Both calibration reads show an Initializing status, differing only in the number of dots.
    case OpsText::ReadingCal: return QStringLiteral("Initializing...");
    case OpsText::ReadingBandgap: return QStringLiteral("Initializing.....");
    case OpsText::CalDialogCaption: return QStringLiteral("OSCCAL");
    // The dialog sets its note again when it opens, with one blank in front.
    case OpsText::CalDialogNote:
        // The escaped quotes keep the menu names quoted inside the note.
        return QStringLiteral(" This function will work only if under \"OPTION \"--> \"Cal program options \" is set to "
                              "\"use file \", but setting to \"Preserve OSCCAL calibration value\" is recommended");
    case OpsText::CalValueLabel: return QStringLiteral("OSCCAL Value");
    case OpsText::CalBandgapLabel: return QStringLiteral("Bandgap");
    case OpsText::CalReadButton: return QStringLiteral("Read Chip");
    case OpsText::CalOkButton: return QStringLiteral("OK");
    case OpsText::CalCancelButton: return QStringLiteral("Cancel");
    // The OSCCAL read and the bandgap read have separate failure texts.
    case OpsText::ReadCalFailed: return QStringLiteral("Read OSCCAL fail");
    case OpsText::ReadBandgapFailed: return QStringLiteral("Read bandgap fail");
    case OpsText::NotBlankCaption: return QStringLiteral("Information");
    // NotBlankQuestion has the same text as IdQuestionContinue.
    case OpsText::NotBlankQuestion: return QStringLiteral("\r\nContinue to program this chip?");
    }
    // Reached only for a value outside the enumeration.
    return {};
}
