#pragma once

// Texts of the chip operations; each edition's table gives them.
enum class OpsText : int {
    // Erase.
    Erasing,
    CalProtectError, // the board could not put the calibration word back
    EraseFailed,     // status line: an area is not blank after the erase
    EraseFailedBox,
    CaptionFailure, // 失败
    // Blank check: status lines, then the report's lines, each area blank / not blank.
    BlankChecking,
    BlankCheckingRom,
    BlankCheckingEeprom,
    ReportIdBlank,
    ReportIdNotBlank,
    ReportConfigBlank,
    ReportConfigNotBlank,
    ReportRomBlank,
    ReportRomBlankWithCal,   // the calibration location reads blank too
    ReportRomBlankExceptCal, // the calibration location aside
    ReportRomNotBlank,
    ReportEepromBlank,
    ReportEepromNotBlank,
    // Read.
    Reading,
    ReadingEeprom,
    ReadingRom,
    ReadDone,
    // Verify: status lines, the report's head and caption, and its entries
    // (%1 the number or address, %2 the expected value, %3 the value read).
    VerifyingFuses,
    VerifyingRom,
    VerifyingEeprom,
    VerifyFinished,
    VerifyErrorHead,
    VerifyErrorCaption,
    VerifyIdEntry,
    VerifyFuseEntry,
    VerifyRomEntry,
    VerifyEepromEntry,
};
