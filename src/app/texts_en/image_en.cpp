/*
 * Supplies English texts for the hex image's windows and messages: checksum labels, load and save
 * error boxes, the fuse editor, and the buffer editor with its fill checks. Identifiers are
 * matched by a switch, and an unknown value falls through to an empty string.
 */
#include "app/texts_en/texts_en.h"
#include "image/image_texts.h"

QString en_image_text(ImageText id)
{
    switch (id) {
    // ChecksumPrefix ends at 0x so that hex digits can follow it; ChecksumInitial is a complete
    // label, with two spaces before 0x.
    case ImageText::ChecksumPrefix: return QStringLiteral("Checksum 0x");
    case ImageText::ChecksumInitial: return QStringLiteral("Checksum  0xFFFF");
    case ImageText::ConfigWordTitle: return QStringLiteral("Configuration Word");
    case ImageText::UserIdTitle: return QStringLiteral("User ID");
    case ImageText::CalcChecksumButton: return QStringLiteral("Calc Checksum");
    case ImageText::ChecksumBoxText: return QStringLiteral("Current buffer ");
    case ImageText::ChecksumBoxCaption: return QStringLiteral("Information");
    // %1 marks the file's place in this text and in the open-error and reload-failed texts.
    case ImageText::NoDataText: return QStringLiteral("No data could be loaded from file %1");
    case ImageText::NoDataCaption: return QStringLiteral("Information");
    case ImageText::OpenErrorText: return QStringLiteral("Error in file %1.");
    case ImageText::OpenErrorCaption: return QStringLiteral("Error");
    case ImageText::SaveErrorText: return QStringLiteral("Error occured when saving file");
    case ImageText::SaveErrorCaption: return QStringLiteral("Error");
    // Two save refusals: one for buffer cells that are not hex or have too few digits, and one for
    // a file name without the .hex ending.
    case ImageText::SaveDamagedText: return QStringLiteral("The buffer holds data that is not hex or has too few digits");
    case ImageText::SaveNotHexText: return QStringLiteral("Only HEX files can be saved; the file name must end in .hex");
    case ImageText::SaveNotHexCaption: return QStringLiteral("Information");
    case ImageText::ReloadFailedText: return QStringLiteral("Automatic update of file %1 failed");
    case ImageText::ReloadFailedCaption: return QStringLiteral("Information");
    case ImageText::FuseNoQuoteText: return QStringLiteral("No opening quote found");
    case ImageText::FuseNoQuoteCaption: return QStringLiteral("Information");
    case ImageText::FuseFormCaption: return QStringLiteral("Edit Fuses");
    // Button texts shared by the image dialogs.
    case ImageText::DialogOk: return QStringLiteral("OK");
    case ImageText::DialogCancel: return QStringLiteral("Cancel");
    case ImageText::DialogHelp: return QStringLiteral("Help");
    case ImageText::EditFormCaption: return QStringLiteral("Edit buffer");
    case ImageText::EditRomLabel: return QStringLiteral("ROM DATA:");
    case ImageText::EditEepromLabel: return QStringLiteral("EEPROM DATA:");
    case ImageText::EditRomFill: return QStringLiteral("ROM Fill");
    case ImageText::EditEepromFill: return QStringLiteral("EEPROM Fill");
    // Labels of the buffer editor's fill area, where start, end and fill value are typed in
    // hexadecimal.
    case ImageText::EditStartAddress: return QStringLiteral("Start Addr");
    case ImageText::EditEndAddress: return QStringLiteral("End Addr");
    case ImageText::EditFillValue: return QStringLiteral("Fill value");
    case ImageText::EditHexNote: return QStringLiteral("Input value in Hex");
    case ImageText::EditStartFill: return QStringLiteral("Start fill");
    case ImageText::EditErrorCaption: return QStringLiteral("Error");
    // Fill checks: blank fields, a ROM fill value shorter than 2 or 4 digits (two separate texts),
    // an EEPROM value shorter than 2 digits, addresses past the chip's ROM or EEPROM size, and a
    // start address above the end.
    case ImageText::FillStartBlank: return QStringLiteral("Start address cannot be blank");
    case ImageText::FillEndBlank: return QStringLiteral("End address cannot be blank");
    case ImageText::RomFillValueBlank: return QStringLiteral("Fill value can not for empty");
    case ImageText::RomFillValueShort2: return QStringLiteral("Fill value can not be less than 2bit data");
    case ImageText::RomFillValueShort4: return QStringLiteral("Fill value cannot be less than 4 digit data");
    case ImageText::RomFillStartTooHigh: return QStringLiteral("Start address cannot exceed chips rom size");
    case ImageText::RomFillEndTooHigh: return QStringLiteral("End address cannot exceed chips rom size");
    case ImageText::EepromFillValueBlank: return QStringLiteral("Fill value cannot be blank");
    case ImageText::EepromFillValueShort: return QStringLiteral("Fill value cannot be less than 2 digit data");
    case ImageText::EepromFillStartTooHigh: return QStringLiteral("Start address can not exceed chip eepromsize");
    case ImageText::EepromFillEndTooHigh: return QStringLiteral("End address can not exceed chip eepromsize");
    case ImageText::FillStartAboveEnd: return QStringLiteral("Start address can not be more than end address");
    // The text for editor cells in the program area that are blank or too short.
    case ImageText::EditCellsIncomplete: return QStringLiteral("Program area have blank or insufficient data");
    }
    // Reached only for a value outside the enumeration.
    return {};
}
