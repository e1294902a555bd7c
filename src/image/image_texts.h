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
};
