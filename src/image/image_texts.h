#pragma once

// Texts of this subsystem; each edition's table gives them.
enum class ImageText : int {
    ChecksumPrefix,     // lab_checksum before its four digits
    ChecksumInitial,    // lab_checksum as the window first shows it
    ConfigWordTitle,    // lab_fuse
    UserIdTitle,        // Label17
    CalcChecksumButton, // Button6
    ChecksumBoxText,    // Button6's box, before the checksum caption
    ChecksumBoxCaption,
    NoDataText,         // the load took nothing from the file; %1 the file name
    NoDataCaption,
    OpenErrorText,      // a raw image that does not open; %1 the file name
    OpenErrorCaption,
    SaveErrorText,      // a HEX file that could not be written
    SaveErrorCaption,
    SaveDamagedText,    // after SaveErrorText: a cell or label is no hex of its width, so nothing was written
    SaveNotHexText,     // a save name that does not end in .hex: nothing is written
    SaveNotHexCaption,
    ReloadFailedText,    // the file watch could not take the changed file over; %1 the file name
    ReloadFailedCaption,
    FuseNoQuoteText, // a configuration-bit row of the catalogue has no double quote
    FuseNoQuoteCaption,
    FuseFormCaption, // the configuration-bit dialog
    DialogOk, // the editors' buttons
    DialogCancel,
    DialogHelp,
    EditFormCaption, // the buffer editor
    EditRomLabel,
    EditEepromLabel,
    EditRomFill,
    EditEepromFill,
    EditStartAddress,
    EditEndAddress,
    EditFillValue,
    EditHexNote,
    EditStartFill,
    EditErrorCaption, // the buffer editor's refusals
    FillStartBlank,
    FillEndBlank,
    RomFillValueBlank,
    RomFillValueShort2, // a byte memory's fill value
    RomFillValueShort4,
    RomFillStartTooHigh,
    RomFillEndTooHigh,
    EepromFillValueBlank,
    EepromFillValueShort,
    EepromFillStartTooHigh,
    EepromFillEndTooHigh,
    FillStartAboveEnd,
    EditCellsIncomplete, // OK refused: a cell is empty or short
};
