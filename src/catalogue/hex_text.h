#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Hex text as the whole program keeps it: commands, replies, cells and words.

// 0..15 for 0-9, A-F, a-f; 0 for the character with code 0; -1 otherwise.
int hex_digit_value(QChar c);
// 0..15 for 0-9, A-F, a-f; -1 for everything else, the character with code 0 too.
int hex_digit_strict(QChar c);
// 1 to 9 characters, formed in 32-bit two's complement and widened with its
// sign (FFFFFFFF is -1, like a failure); -1 when any character is no digit.
int64_t hex_to_int(QStringView text);
// The same for 1 to 4 characters.
int64_t hex4_to_int(QStringView text);
// Unchecked: code - 48 for 0-9, code - 55 for everything else.
int hex_nibble(QChar c);
// Two characters per byte; an odd last character is ignored.
QByteArray hex_to_chars(QStringView text);

// Whether two hex texts are the same, letter case aside (cells taken from a
// HEX file keep the file's).
bool same_hex(QStringView a, QStringView b);

// Upper-case hex, padded with zeros to at least `digits`, never cut short.
QString int_to_hex(int64_t value, int digits);
// Bytes as upper-case hex text, two digits a byte.
QString bytes_to_hex(const QByteArray& bytes);

// What a hex entry field (an edit or a grid cell) holds after the user typed
// or pasted `text` into it: its hex digits, upper case, everything else
// dropped; nothing (the change is refused) when they are more than `width`.
std::optional<QString> hex_entry(QStringView text, qsizetype width);
