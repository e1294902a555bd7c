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
};
