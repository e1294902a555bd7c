/*
 * Turns a data cell's hex digits into the text of its character column, and decides which grid
 * cells paint in the header or serial-number colours. The character texts come from two tables of
 * shared QStrings: one holds each printable character and the other each pair of them. Both are
 * built on first use and indexed through pair_index, so a lookup hands back a reference and builds
 * no string. The painting tests read only the image's serial settings and row layout.
 */
#include "image/buffer_presentation.h"

#include "catalogue/hex_text.h"

#include <vector>

namespace {

const QString kEmpty;

// There are 95 printable characters, 0x20..0x7E, as indices 0..94; kDot is the index of '.', which
// is 14.
constexpr int kPrintable = 0x7F - 0x20;
constexpr int kDot = '.' - 0x20;

// A digit's value whatever its letter case; other characters as hex_to_chars
// takes them (unchecked), so a damaged cell still shows some byte.
int nibble(QChar c)
{
    const char16_t u = c.unicode();
    // Lowercase digits are handled here; digits and uppercase letters go to hex_nibble.
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return hex_nibble(c);
}

// The character of the digit pair at pos, as an index into the printable set.
int pair_index(QStringView text, qsizetype pos)
{
    // A short text shows a dot instead of being read past its end, for example a Word cell that
    // holds only two digits.
    if (text.size() < pos + 2)
        return kDot;
    // The mask keeps even damaged digits within one byte. For "41": 16*4+1 = 0x41, which gives
    // index 0x21, 'A'. "7F" is not printable and gives kDot.
    const int v = (16 * nibble(text[pos]) + nibble(text[pos + 1])) & 0xFF;
    return (v >= 0x20 && v <= 0x7E) ? v - 0x20 : kDot;
}

const QString& one_char_text(int a)
{
    // Built once, on the first call, under C++ static-local initialisation; the references it
    // returns stay valid for the rest of the program.
    static const std::vector<QString> table = [] {
        std::vector<QString> t(kPrintable);
        for (int i = 0; i < kPrintable; ++i)
            t[size_t(i)] = QString(QChar(0x20 + i));
        return t;
    }();
    return table[size_t(a)];
}

const QString& two_char_text(int a, int b)
{
    static const std::vector<QString> table = [] {
        // 95*95 = 9025 strings, row-major by first character.
        std::vector<QString> t(size_t(kPrintable) * kPrintable);
        for (int i = 0; i < kPrintable; ++i)
            for (int j = 0; j < kPrintable; ++j) {
                const QChar pair[2] = {QChar(0x20 + i), QChar(0x20 + j)};
                t[size_t(i) * kPrintable + size_t(j)] = QString(pair, 2);
            }
        return t;
    }();
    return table[size_t(a) * kPrintable + size_t(b)];
}

} // namespace

// ---- Character forms ----

const QString& char_form(CharForm form, QStringView text)
{
    switch (form) {
    // Digits 0-1 and 2-3 give the two characters, so "4142" becomes "AB".
    case CharForm::Word: return two_char_text(pair_index(text, 0), pair_index(text, 2));
    case CharForm::OneChar: return one_char_text(pair_index(text, 0));
    // The first pair's character followed by a dot.
    case CharForm::TwoChar: return two_char_text(pair_index(text, 0), kDot);
    }
    // Reached only for a value outside the enum; the static empty string keeps the returned
    // reference valid.
    return kEmpty;
}

QString showchar4bit(QStringView text) { return char_form(CharForm::Word, text); }

QString showchar2bit(QStringView text) { return char_form(CharForm::OneChar, text); }

// ---- Painting ----

bool serial_highlight(const BufferImage& image, int row, int col)
{
    const SerialNumberSettings& serial = image.serial;
    // Only columns 1..8 can be highlighted.
    if (!serial.inc_enabled || col < 1 || col > 8)
        return false;
    int first_row = 0;
    int area_rows = 0;
    // inc_rom wins over inc_eeprom. ROM rows start after header row 0, and EEPROM rows start two
    // rows after the last ROM row.
    if (serial.inc_rom) {
        first_row = 1;
        area_rows = image.rom_rows();
    } else if (serial.inc_eeprom && image.has_eeprom_area()) {
        first_row = image.rom_rows() + 2;
        area_rows = image.eeprom_rows();
    } else {
        return false; // the ID: nothing to show
    }
    if (row < first_row || row >= first_row + area_rows)
        return false;
    // Eight cells a row: ROM row 3, column 5 gives (3-1)*8+4 = 20.
    const int64_t location = int64_t(row - first_row) * 8 + (col - 1);
    // Both ends of the range are inclusive.
    return location >= serial.inc_start_add && location <= serial.inc_end_add;
}

bool header_text(const BufferImage& image, int row, int col)
{
    if (col < 1 || col > 4 || row < 0 || row >= image.row_count())
        return false;
    return row == 0 || row == image.eeprom_header_row();
}
