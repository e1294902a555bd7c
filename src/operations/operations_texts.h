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
    VerifyResult, // all compared: the status line before the result is told
    VerifyErrorHead,
    VerifyErrorCaption,
    VerifyIdEntry,
    VerifyFuseEntry,
    VerifyRomEntry,
    VerifyEepromEntry,
    // Writes with read-back: status lines.
    WritingRom,
    CheckingRomWrite,
    WritingEeprom,
    CheckingEepromWrite,
    WritingFuses,
    CheckingFusesWrite,
    BlankRead18,
    // Their failures: %1 an address or a number, %2 what was written, %3 what was read.
    RomWriteError, // %1 the address as the edition shows it
    RomCheckError,
    EepromCheckError,
    IdCheckError,
    FuseCheckError,
    CaptionProgramFailed, // 编程失败
    CaptionRomCheck,      // 程序区校验出错
    // Chip set-up.
    SendingChipInfo,
    // The device-ID question, in pieces: the head (followed by the chip's name
    // in the edition that names it), the expected ID, the ID read, the question.
    IdQuestionHead,
    IdQuestionExpected,
    IdQuestionRead,
    IdQuestionContinue,
    // The development board's checklist, with its leading line break.
    DevBoardChecklist,
    // Pre-check of Write data EEPROM.
    NoEeprom,
    // Success endings of the single-step commands: status line, box, caption.
    EraseDone,
    EraseDoneBox,
    BlankResult,
    BlankResultCaption,
    WriteEepromDone,
    WriteEepromDoneBox,
    WriteFusesDone,
    WriteFusesDoneBox,
    WriteRomDone,
    WriteRomDoneBox,
    VerifyDone,
    VerifyDoneBox,
    CaptionCongratulations,       // 恭喜
    CaptionCongratulationsVerify, // 恭禧
    // Calibration reads.
    ReadingCal,
    ReadingBandgap,
    // The calibration dialog Tcal_form: caption, note, labels, buttons, and
    // its two read failures.
    CalDialogCaption,
    CalDialogNote,
    CalValueLabel,
    CalBandgapLabel,
    CalReadButton,
    CalOkButton,
    CalCancelButton,
    ReadCalFailed,
    ReadBandgapFailed,
    // The programming sequence's question for a chip that is not blank: its
    // caption, and the question after the blank-check lines (with its line break).
    NotBlankCaption,
    NotBlankQuestion,
};
