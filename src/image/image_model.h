#pragma once
#include "image/serial_number_settings.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

struct Context;
struct CoreFormatInfo;
enum class CoreFormat : int32_t;
struct Tchip_param;

// How a character cell shows its data cell.
enum class CharForm {
    Word,    // 4-digit cell: the characters of both bytes ("4142" -> "AB")
    OneChar, // 2-digit cell: the byte's character ("41" -> "A")
    TwoChar, // 2-digit cell: the byte's character and "." ("41" -> "A.")
};

// What changed, for the views.
enum class ImageChange {
    LayoutAboutToChange, // the row count is about to change
    Layout,              // the row count has changed
    Cells,               // cell texts or the serial-number range
    Labels,              // label captions
};

// The memory image of the selected chip, kept as the texts the main window
// shows: the cells of the buffer grid StringGrid1 and the captions of the
// labels. It is the one copy of the image: HEX files, chip operations and the
// editors read and write it here, and the views only paint it.
//
// Grid rows (R = rom_size div 8, E = eeprom_size div 8): row 0 the program
// memory header, rows 1..R program memory, eight locations a row; with data
// EEPROM, row R+1 its header and rows R+2..R+1+E its bytes. Columns: 0 the
// address, 1..8 data cells, 9 a gap, 10..17 the character cells of the data
// cells nine columns to their left, 18 never written.
class BufferImage {
public:
    static constexpr int kColumns = 19;
    static constexpr int kCharOffset = 9; // data column + 9 = its character column
    // Locations and EEPROM bytes the grid holds at most, whatever the catalogue
    // says (no HEX layout addresses more).
    static constexpr int64_t kMaxCells = 0x100000;
    // Configuration word labels, lab_fuse1 to lab_fuse7.
    static constexpr int kConfigWords = 7;

    BufferImage(Context& ctx, const Tchip_param& chip);
    // A copy holds the same cells, labels and settings for the same chip, and
    // no views: something can be read into it and taken over only when that
    // worked (take_content).
    BufferImage(const BufferImage& other) = default;
    BufferImage& operator=(const BufferImage&) = delete;

    // The chip record the image is laid out for.
    const Tchip_param& chip() const { return chip_; }
    // Takes the grid and the labels of a copy of this image (made for the same
    // chip), and tells the views once.
    void take_content(BufferImage&& other);

    // ---- Grid geometry (as laid out by the last clrbuffer) ----
    int row_count() const { return rows_; }
    int rom_rows() const { return rom_rows_; }       // R
    int eeprom_rows() const { return eeprom_rows_; } // E
    bool has_eeprom_area() const { return has_eeprom_; }
    int eeprom_header_row() const { return has_eeprom_ ? rom_rows_ + 1 : -1; }
    int64_t rom_cells() const { return int64_t(rom_rows_) * 8; }
    int64_t eeprom_cells() const { return int64_t(eeprom_rows_) * 8; }

    struct CellPos {
        int row = -1;
        int col = -1;
        bool valid() const { return row >= 0; }
        bool operator==(const CellPos&) const = default;
    };
    // The data cell of program location a / EEPROM byte b; invalid when the
    // grid has no such cell.
    CellPos rom_pos(int64_t a) const;
    CellPos eeprom_pos(int64_t b) const;

    // ---- Cells ----
    // Any cell by grid position; a cell that does not exist reads empty and
    // ignores writes.
    const QString& cell(int row, int col) const;
    void set_cell(int row, int col, const QString& text);

    // Data and character cells by memory address (nothing happens, and the
    // empty text is read, where the grid has no cell). The two-argument
    // setters leave the character cell as it is.
    const QString& rom_cell(int64_t a) const { return data_at(rom_pos(a)); }
    void set_rom_cell(int64_t a, const QString& text) { set_data(rom_pos(a), text); } // data cell only
    void set_rom_cell(int64_t a, const QString& text, CharForm form) { set_data(rom_pos(a), text, form); }
    const QString& rom_char(int64_t a) const { return char_at(rom_pos(a)); }
    const QString& eeprom_cell(int64_t b) const { return data_at(eeprom_pos(b)); }
    void set_eeprom_cell(int64_t b, const QString& text) { set_data(eeprom_pos(b), text); }
    void set_eeprom_cell(int64_t b, const QString& text, CharForm form) { set_data(eeprom_pos(b), text, form); }
    const QString& eeprom_char(int64_t b) const { return char_at(eeprom_pos(b)); }

    // The same by grid position of a data cell; an invalid position does nothing.
    const QString& data_at(CellPos p) const;
    const QString& char_at(CellPos p) const;
    void set_data(CellPos p, const QString& text);
    void set_data(CellPos p, const QString& text, CharForm form); // and its character cell

    // ---- Labels ----
    const QString& lab_id1() const { return lab_id1_; }
    void set_lab_id1(const QString& text);
    const QString& lab_fuse(int k) const; // k = 1..kConfigWords
    void set_lab_fuse(int k, const QString& text);
    // The label's enabled state (from the chip record); lab_fuse2 enabled means
    // the chip has a second configuration word.
    bool fuse_enabled(int k) const;
    const QString& lab_cal() const { return lab_cal_; }
    void set_lab_cal(const QString& text);
    const QString& lab_band() const { return lab_band_; }
    void set_lab_band(const QString& text);
    const QString& lab_checksum() const { return lab_checksum_; }
    void set_lab_checksum(const QString& text);

    // Readers take the digits by position: characters 3..6 of a configuration
    // word's caption, characters from 3 on of the ID caption.
    QString fuse_digits(int k) const { return lab_fuse(k).mid(2, 4); }
    QString id_digits() const { return lab_id1_.mid(2); }
    // The values the captions show: configuration word k (1..7) and ID byte n
    // (counted from 1). Digits a caption lacks read as the erased value.
    uint16_t config_word(int k) const;
    uint8_t id_byte(int n) const;
    // False when ID byte n's two digits are there but are not hex: a
    // malformed file's ID text stands in the caption as the file gave it.
    bool id_byte_readable(int n) const;
    // The configuration words the chip has: all of a core that always has
    // them, else word 1 and, where the chip has it, word 2.
    int config_word_count() const;

    // The one writer of each value; its caption is the value's formatting.
    // Configuration word k (1..7): "0x" and four digits.
    void set_config_word(int k, uint16_t word);
    // The ID bytes the chip's core shows, from the first: "0x" and two digits
    // a byte.
    void set_id_bytes(std::span<const uint8_t> bytes);
    // Bits 15 to 12 of configuration word 1 (`top_digit`), where a bandgap
    // chip keeps its bandgap bits (13 and 12): into the word, and lab_band
    // shows the bits (a digit above 3 leaves lab_band as it is).
    void set_band_gap(int top_digit);
    // The calibration word of a chip that keeps one in its last program
    // location: that location's cell and character cell, and lab_cal.
    void set_cal_word(uint16_t word);
    // Bits 13 and 12 of configuration word 1 as lab_band shows them, "00" to
    // "11"; empty for a word whose top digit is no 0 to 3.
    static QString band_gap_text(int64_t word1);
    static QString cal_prefix() { return QStringLiteral("OSCCAL   0x"); } // + 4 digits
    static QString band_prefix() { return QStringLiteral("BandGap  "); }  // + "00".."11"
    // lab_band shows bits 13..12 of configuration word 1 as the caption holds
    // it; a word whose top digit is no 0 to 3 leaves it as it is.
    void show_bandgap();

    // ---- Pending texts: a whole image handed to the spread operations ----
    QString rom_image_hex;
    QString eeprom_image_hex;

    // ---- Serial-number settings, whose range the highlight shows ----
    // Plain state; whoever changes them calls refresh() so the grid repaints.
    SerialNumberSettings serial;

    // ---- Operations ----
    // Label blanks for the chip's core format; no checksum.
    void clrwindows();
    // Sizes the grid from the chip record and lays out the blank image;
    // switches serial numbering off.
    void clrbuffer();
    // Program memory's / data EEPROM's data cells joined in address order.
    QString buffer_rom() const;
    QString buffer_eeprom() const;
    // Spread the pending text into the cells (never past the area) and empty it.
    void str_rom_to_buffer();
    void str_eeprom_to_buffer();
    // The image's checksum into lab_checksum.
    void calc_checksum();
    // The checksum command: recompute and show it. Also while a command runs.
    void show_checksum();

    // ---- Character forms (their texts: image/buffer_presentation.h) ----
    // Hex digits of a program cell: 2 for byte memories, else 4.
    int rom_cell_digits() const;
    // Program cells: one-character form for byte memories, else word form.
    CharForm rom_char_form() const;
    // EEPROM bytes read from HEX text, by core format and edition.
    CharForm eeprom_hex_char_form() const;

    // ---- Views ----
    // Returns a handle for unobserve; a view unobserves before it goes.
    int observe(std::function<void(ImageChange)> observer);
    void unobserve(int handle);
    // Tells the views that state they paint changed outside the setters
    // (the serial-number fields).
    void refresh() { notify(ImageChange::Cells); }

private:
    // The chip's core format, or the given one for a code without a format.
    const CoreFormatInfo& format_or(CoreFormat fallback) const;
    QString& at(int row, int col) { return cells_[size_t(row) * kColumns + size_t(col)]; }
    const QString& address_text(int index);
    void spread(QString& text, qsizetype width, CharForm form, bool eeprom);
    void notify(ImageChange change);

    Context& ctx_;
    const Tchip_param& chip_;

    std::vector<QString> cells_;
    int rows_ = 0;
    int rom_rows_ = 0;
    int eeprom_rows_ = 0;
    bool has_eeprom_ = false;
    std::vector<QString> address_cache_;

    QString lab_id1_;
    std::array<QString, kConfigWords + 1> lab_fuse_; // [1..7]
    QString lab_cal_;
    QString lab_band_;
    QString lab_checksum_;

    // Views belong to the image they watch: a copy starts without any.
    struct Observers : std::vector<std::pair<int, std::function<void(ImageChange)>>> {
        Observers() = default;
        Observers(const Observers&) : vector() {}
        Observers& operator=(const Observers&) = delete;
    };
    Observers observers_;
    int next_observer_ = 0;
};
