#pragma once

// Texts of this subsystem; each edition's table gives them.
enum class ProductionText : int {
    // Counter captions: the prefix, then the count.
    PassPrefix,
    FailPrefix,
    TargetPrefix,
    // The counter panel.
    StatisticsLabel,
    ResetButton,
    PresetButton,
    // The counter preset window Tprog_name.
    PresetCaption,
    PresetRange,
    PresetTargetLabel,
    PresetPassLabel,
    PresetUnit,
    PresetOk,
    PresetCancel,
    DigitsOnlyText,
    DigitsOnlyCaption, // the application's title
    // The re-save of the serial number after a passed chip.
    ResaveNoteCaption,
    ResaveNotHexText,
    ResaveChangedOutsideText, // %1: the file
    ResaveNoFileText,
    // The Program command and the automatic run refuse to start with no option ticked.
    NoProgramOptionsCaption,
    NoProgramOptionsText,
    // The automatic run: the boxes of the mode switch N_autoprog.
    StopAutoFirstCaption,
    StopAutoFirstText,
    OtpWarningCaption,
    OtpWarningText,
    IcspNoteCaption,
    IcspNoteText,
    // Button10: idle and running.
    AutoProgButton,
    AutoStopButton,
    // Its status lines.
    AutoStarting,
    AutoWaitInsert,
    AutoWaitRemove,
    // The target reached in the automatic run; %1: the count.
    AutoTargetCaption,
    AutoTargetText,
    // The insertion-count window Tchipintime_form.
    ChipInTimeCaption,
    ChipInTimeLabel, // %1: the position
    ChipInTimeOk,
    ChipInTimeCancel,
    // The serial-number settings window Tinc_form.
    IncCaption,
    IncEnabled,
    IncRegionGroup,
    IncRom,
    IncEeprom,
    IncId,
    IncAreaGroup,
    IncStartLabel,
    IncEndLabel,
    IncHexSuffix,
    IncStepLabel,
    IncHint,
    IncFormatGroup,
    IncHex,
    IncDecimal,
    IncSettingGroup,
    IncHighAddress,
    IncIgnoreHighByte,
    IncSaveToFile,
    IncOk,
    IncCancel,
    IncTest,
    IncErrorCaption,
    IncStartOutsideRom,
    IncStartOutsideEeprom,
    IncEndOutsideRom,
    IncEndOutsideEeprom,
    IncEndBeforeStart,
    IncOutsideChip, // a region the chip chosen now does not offer, or a last row the image lacks
    IncStepBlank,
    IncStartBlank,
    IncEndBlank,
    IncBusyCaption, // OK or TEST while a chip command holds the image
    IncBusyText,
    // The Program command: the status lines, the target box (%1 the pass
    // count) and the success box.
    ProgramPassed,
    ProgramPassedIdle,
    ProgramFailedIdle,
    TargetReachedText,
    TargetReachedCaption,
    ProgramPassedText,
    ProgramPassedCaption,
};
