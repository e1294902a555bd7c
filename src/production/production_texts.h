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
};
