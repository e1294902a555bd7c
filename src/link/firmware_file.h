#pragma once
#include <QString>

// The board's firmware image file, read whole and checked before the user is
// asked anything, so that no board is put into its boot loader for a file that
// cannot be sent.
//
// Line 1 holds the version after one leading character. Then data lines: a
// colon and 32 hex digits, eight words written low byte first; anything after
// them is ignored. Empty lines are skipped; the data ends at the end line
// ":00000001FF", at a line that does not begin with a colon, at the end of the
// file, or once the firmware area is full.

namespace firmware {

// Words of the board's firmware area, all of which the file must give.
inline constexpr int words = 6144;
inline constexpr int image_digits = words * 4;
// Digits of a data line's words, after its colon.
inline constexpr int line_digits = 32;

} // namespace firmware

struct FirmwareFile {
    enum class Status {
        Ok,
        OpenFailed, // `error` is the system's text
        ReadFailed, // `error` is the system's text
        NotValid,   // a data line without its 32 digits, or too few words
    };
    Status status = Status::Ok;
    QString error;
    QString version; // line 1 without its first character
    // The firmware area as upper-case hex text, four digits a word, high byte first.
    QString image;

    bool ok() const { return status == Status::Ok; }
};

FirmwareFile read_firmware_file(const QString& path);
