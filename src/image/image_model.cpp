/*
 * Keeps the image as a grid of text cells: each row has an address column, eight data cells and
 * their character forms, with a ROM block, an optional EEPROM block below its own header row, and
 * label texts for the ID, configuration words, calibration, band gap and checksum. clrbuffer lays
 * the grid out from the chip's sizes and fills it with blanks. spread cuts the hex texts into
 * cells, and calc_checksum joins them back and sums them the way the core format requires. Every
 * change is reported to observers through notify with its kind, and take_content moves the content
 * of another image, such as a copy that was read into, over this one.
 */
#include "image/image_model.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/buffer_presentation.h"
#include "image/image_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

namespace {

// Returned by reference for positions and indices outside the grid, so the accessors always have a
// const reference to hand back.
const QString kEmpty;

// A cell that already owns a text of the same length is overwritten in
// place: spreading a second image into the cells allocates nothing.
void assign_text(QString& cell, QStringView text)
{
    // Only an unshared text of the same length is written in place; data() on a shared text would
    // detach it and allocate anyway, so that case takes a fresh copy.
    if (cell.size() == text.size() && cell.isDetached())
        std::copy(text.begin(), text.end(), cell.data());
    else
        cell = text.toString();
}

// Sizes are clamped to 0..kMaxCells and rounded down to whole rows of eight: a size of 20 gives 2
// rows, and the last 4 cells get no row.
int64_t rows_of(int64_t size) { return std::clamp<int64_t>(size, 0, BufferImage::kMaxCells) / 8; }

// Sum of 16-bit values, wrapping; a value of -1 (no hex) adds 0xFFFF.
struct Sum16 {
    uint32_t v = 0;
    // The 32-bit wrap followed by the mask keeps the sum modulo 0x10000: with v = 5, adding -1
    // gives 0x100000004, which wraps to 4.
    void add(int64_t x) { v = (v + uint32_t(x)) & 0xFFFF; }
    // Each missing piece counts as -1, so n of them subtract n; masking n to 16 bits first is
    // enough because the sum is taken modulo 0x10000.
    void add_missing(int64_t pieces) { add(-(pieces & 0xFFFF)); }
};

int64_t piece_value(const QString& text, qsizetype pos, qsizetype len)
{
    // A position past the end of the text counts as an absent piece; a piece cut short by the end
    // is converted from the digits that remain.
    if (pos >= text.size())
        return -1;
    return hex_to_int(QStringView(text).mid(pos, std::min(len, text.size() - pos)));
}

} // namespace

BufferImage::BufferImage(Context& ctx, const Tchip_param& chip) : ctx_(ctx), chip_(chip)
{
    // The window's design captions, until the first chip choice sets the blanks.
    lab_id1_ = QStringLiteral("0xFFFFFFFFFFFFFFFF");
    // Configuration labels are indexed from 1, matching the range that lab_fuse and set_lab_fuse
    // accept.
    for (int k = 1; k <= kConfigWords; ++k)
        lab_fuse_[size_t(k)] = QStringLiteral("0xFFFF");
    lab_checksum_ = ctx_.ed.t(ImageText::ChecksumInitial);
    lab_cal_ = QStringLiteral("OSCCAL    0x3FFF");
    lab_band_ = QStringLiteral("BandGap   11");
}

void BufferImage::take_content(BufferImage&& other)
{
    // A layout change is announced only when the row count differs, both before and after the
    // move; otherwise only a cell change is announced, followed by a label change.
    const bool resized = other.rows_ != rows_;
    if (resized)
        notify(ImageChange::LayoutAboutToChange);
    // Only the grid, its geometry and the labels move; the chip reference, observers, address
    // cache and the pending hex texts stay this image's own.
    cells_ = std::move(other.cells_);
    rows_ = other.rows_;
    rom_rows_ = other.rom_rows_;
    eeprom_rows_ = other.eeprom_rows_;
    has_eeprom_ = other.has_eeprom_;
    lab_id1_ = std::move(other.lab_id1_);
    lab_fuse_ = std::move(other.lab_fuse_);
    lab_cal_ = std::move(other.lab_cal_);
    lab_band_ = std::move(other.lab_band_);
    lab_checksum_ = std::move(other.lab_checksum_);
    notify(resized ? ImageChange::Layout : ImageChange::Cells);
    notify(ImageChange::Labels);
}

// ---- Geometry and cells ----

BufferImage::CellPos BufferImage::rom_pos(int64_t a) const
{
    // ROM index a lies in row a/8+1 (row 0 is the ROM header) and column a%8+1 (column 0 holds the
    // address): index 19 is row 3, column 4. An index out of range gives a default position.
    if (a < 0 || a >= rom_cells())
        return {};
    return {.row = int(a / 8) + 1, .col = int(a % 8) + 1};
}

BufferImage::CellPos BufferImage::eeprom_pos(int64_t b) const
{
    if (b < 0 || b >= eeprom_cells())
        return {};
    // EEPROM rows start below the ROM rows and the EEPROM header: with 4 ROM rows, index 9 falls
    // in row 4+2+1 = 7, column 2.
    return {.row = rom_rows_ + 2 + int(b / 8), .col = int(b % 8) + 1};
}

const QString& BufferImage::cell(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return kEmpty;
    return cells_[size_t(row) * kColumns + size_t(col)];
}

void BufferImage::set_cell(int row, int col, const QString& text)
{
    // Writes outside the grid are dropped without any notification.
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return;
    at(row, col) = text;
    notify(ImageChange::Cells);
}

const QString& BufferImage::data_at(CellPos p) const { return cell(p.row, p.col); }

const QString& BufferImage::char_at(CellPos p) const
{
    // A data cell's character form sits kCharOffset columns to its right.
    return p.valid() ? cell(p.row, p.col + kCharOffset) : kEmpty;
}

void BufferImage::set_data(CellPos p, const QString& text) { set_cell(p.row, p.col, text); }

void BufferImage::set_data(CellPos p, const QString& text, CharForm form)
{
    // The cell and its character form are set together and announced once.
    if (!p.valid())
        return;
    at(p.row, p.col) = text;
    at(p.row, p.col + kCharOffset) = char_form(form, text);
    notify(ImageChange::Cells);
}

// ---- Labels ----

void BufferImage::set_lab_id1(const QString& text)
{
    lab_id1_ = text;
    notify(ImageChange::Labels);
}

const QString& BufferImage::lab_fuse(int k) const
{
    return (k >= 1 && k <= kConfigWords) ? lab_fuse_[size_t(k)] : kEmpty;
}

void BufferImage::set_lab_fuse(int k, const QString& text)
{
    if (k < 1 || k > kConfigWords)
        return;
    lab_fuse_[size_t(k)] = text;
    notify(ImageChange::Labels);
}

uint16_t BufferImage::config_word(int k) const
{
    const QString digits = fuse_digits(k);
    // Anything other than exactly four digits, or digits that do not convert, reads as the blank
    // 0xFFFF.
    const int64_t v = digits.size() == 4 ? hex4_to_int(digits) : -1;
    return v < 0 ? 0xFFFF : uint16_t(v);
}

uint8_t BufferImage::id_byte(int n) const
{
    // Byte n, counted from 1, is the digit pair at offset 2+2(n-1), after the "0x": in "0x12AB",
    // byte 2 is "AB", which is 171. A missing or unreadable pair reads as 0xFF.
    const QStringView digits = QStringView(lab_id1_).mid(2 + 2 * qsizetype(n - 1), 2);
    const int high = digits.size() == 2 ? hex_digit_strict(digits[0]) : -1;
    const int low = digits.size() == 2 ? hex_digit_strict(digits[1]) : -1;
    return high < 0 || low < 0 ? 0xFF : uint8_t(high * 16 + low);
}

bool BufferImage::id_byte_readable(int n) const
{
    const QStringView digits = QStringView(lab_id1_).mid(2 + 2 * qsizetype(n - 1), 2);
    // A byte past the end of the label counts as readable because it reads as the blank 0xFF; only
    // a pair that is present and holds a non-hex digit does not.
    return digits.size() < 2 || (hex_digit_strict(digits[0]) >= 0 && hex_digit_strict(digits[1]) >= 0);
}

int BufferImage::config_word_count() const
{
    // Formats with a fixed count return that count. Otherwise the count is two only when the chip
    // enables the second word; a chip without a format is treated as Core14.
    const CoreFormatInfo& f = format_or(CoreFormat::Core14);
    if (f.config_words_fixed)
        return f.config_words;
    return fuse_enabled(2) ? 2 : 1;
}

void BufferImage::set_config_word(int k, uint16_t word) { set_lab_fuse(k, QStringLiteral("0x") + int_to_hex(word, 4)); }

void BufferImage::set_id_bytes(std::span<const uint8_t> bytes)
{
    QString caption = QStringLiteral("0x");
    // Only as many bytes as the format's ID label holds are written, two digits each, and any
    // extra bytes are ignored.
    const size_t shown = std::min(bytes.size(), size_t(format_or(CoreFormat::Core14).id_label_digits() / 2));
    for (size_t n = 0; n < shown; ++n)
        caption += int_to_hex(bytes[n], 2);
    set_lab_id1(caption);
}

void BufferImage::set_band_gap(int top_digit)
{
    // The low four bits of the digit replace bits 12-15 of word 1: top digit 2 on 0x3FFF gives
    // 0x2FFF.
    set_config_word(1, uint16_t((top_digit & 0xF) << 12 | (config_word(1) & 0x0FFF)));
    show_bandgap();
}

void BufferImage::set_cal_word(uint16_t word)
{
    // The calibration word goes into the last ROM cell, and the same text appears in the
    // calibration label after its prefix.
    const QString text = int_to_hex(word, rom_cell_digits());
    set_rom_cell(chip_.rom_size - 1, text, rom_char_form());
    set_lab_cal(cal_prefix() + text);
}

QString BufferImage::band_gap_text(int64_t word1)
{
    // Only words up to 0x3FFF give a text, and bits 12-13 pick one of the four: 0x2FFF gives "10",
    // while 0x4FFF gives nothing.
    if (word1 < 0 || (word1 | 0xFFF) > 0x3FFF)
        return {};
    static const char* const texts[] = {"00", "01", "10", "11"};
    return QLatin1String(texts[(word1 >> 12) & 3]);
}

void BufferImage::show_bandgap()
{
    const QString bits = band_gap_text(hex_to_int(fuse_digits(1)));
    // An empty text leaves the band-gap label as it was.
    if (!bits.isEmpty())
        set_lab_band(band_prefix() + bits);
}

bool BufferImage::fuse_enabled(int k) const
{
    // Numbers outside 1..kConfigWords are never enabled.
    return k >= 1 && k <= kConfigWords && chip_.fuse_enabled[size_t(k)];
}

void BufferImage::set_lab_cal(const QString& text)
{
    lab_cal_ = text;
    notify(ImageChange::Labels);
}

void BufferImage::set_lab_band(const QString& text)
{
    lab_band_ = text;
    notify(ImageChange::Labels);
}

void BufferImage::set_lab_checksum(const QString& text)
{
    lab_checksum_ = text;
    notify(ImageChange::Labels);
}

// ---- Operations ----

void BufferImage::clrwindows()
{
    // A code without a format gets the blanks of the serial memories.
    const CoreFormatInfo& f = format_or(CoreFormat::Words);
    // Only the configuration, checksum and ID labels are reset; the cells and the calibration and
    // band-gap labels are left as they were.
    lab_fuse_[1] = f.fuse1_blank;
    // Word 2 gets the format's blank only on chips that enable it; otherwise it gets the plain
    // 0xFFFF.
    lab_fuse_[2] = fuse_enabled(2) ? f.fuse2_blank : QLatin1StringView("0xFFFF");
    for (int k = 3; k <= kConfigWords; ++k)
        lab_fuse_[size_t(k)] = QStringLiteral("0xFFFF");
    lab_checksum_ = ctx_.ed.t(ImageText::ChecksumPrefix) + QStringLiteral("FFFF");
    lab_id1_ = f.id_blank;
    notify(ImageChange::Labels);
}

const QString& BufferImage::address_text(int index)
{
    // Address texts are made on demand and cached by row index; index r is r*8 in four hex digits
    // followed by a colon, so index 3 stands for 24, which is 0x18.
    while (address_cache_.size() <= size_t(index))
        address_cache_.push_back(int_to_hex(int64_t(address_cache_.size()) * 8, 4) + QLatin1Char(':'));
    return address_cache_[size_t(index)];
}

void BufferImage::clrbuffer()
{
    const int rom_rows = int(rows_of(chip_.rom_size));
    const bool has_eeprom = chip_.eeprom_size > 0;
    const int eeprom_rows = has_eeprom ? int(rows_of(chip_.eeprom_size)) : 0;
    // ROM alone needs one header row, and an EEPROM adds a second header: 512 ROM cells and 128
    // EEPROM cells give 64 + 16 + 2 = 82 rows.
    const int rows = has_eeprom ? rom_rows + eeprom_rows + 2 : rom_rows + 1;

    // A grid that changes its row count keeps the texts of the rows that stay.
    const bool resized = rows != rows_;
    if (resized) {
        notify(ImageChange::LayoutAboutToChange);
        cells_.resize(size_t(rows) * kColumns);
    }
    rows_ = rows;
    rom_rows_ = rom_rows;
    eeprom_rows_ = eeprom_rows;
    has_eeprom_ = has_eeprom;

    auto header = [this](int row, const QString& area) {
        for (int col = 0; col <= 17; ++col)
            if (col != kCharOffset)
                at(row, col).clear();
        at(row, 1) = QStringLiteral("----");
        at(row, 2) = area;
        at(row, 3) = QStringLiteral("DATA");
        at(row, 4) = QStringLiteral("----");
    };
    auto fill = [this](int first_row, int count, const QString& data, const QString* chars) {
        for (int r = 0; r < count; ++r) {
            const int row = first_row + r;
            // Each block numbers its addresses from row index 0, so the EEPROM rows start again at
            // address 0.
            at(row, 0) = address_text(r);
            for (int col = 1; col <= 8; ++col) {
                at(row, col) = data;
                if (chars)
                    at(row, col + kCharOffset) = *chars;
            }
        }
    };

    header(0, QStringLiteral("ROM"));
    // A code without a format leaves the character cells as they are.
    QString rom_chars;
    if (const CoreFormatInfo* f = core_format(chip_.chip_bit))
        rom_chars = f->rom_blank_chars;
    fill(1, rom_rows_, chip_.rom_blank_word, rom_chars.isNull() ? nullptr : &rom_chars);
    if (has_eeprom_) {
        header(rom_rows_ + 1, QStringLiteral("EEROM"));
        const QString dot = QStringLiteral(".");
        fill(rom_rows_ + 2, eeprom_rows_, QStringLiteral("FF"), &dot);
    }

    serial.inc_enabled = false;
    notify(resized ? ImageChange::Layout : ImageChange::Cells);
}

QString BufferImage::buffer_rom() const
{
    // Joins the ROM data cells row by row, each cell at its own width; calc_checksum cuts this
    // text at fixed widths, so a cell of a different length shifts every piece after it.
    QString out;
    out.reserve(qsizetype(rom_cells()) * rom_cell_digits());
    for (int row = 1; row <= rom_rows_; ++row)
        for (int col = 1; col <= 8; ++col)
            out += cell(row, col);
    return out;
}

QString BufferImage::buffer_eeprom() const
{
    QString out;
    out.reserve(qsizetype(eeprom_cells()) * 2);
    for (int r = 0; r < eeprom_rows_; ++r)
        for (int col = 1; col <= 8; ++col)
            out += cell(rom_rows_ + 2 + r, col);
    return out;
}

void BufferImage::spread(QString& text, qsizetype width, CharForm form, bool eeprom)
{
    // The piece count rounds up, so a short last piece still fills a cell: 10 digits at width 4
    // make 3 pieces, the last one of 2 digits.
    const qsizetype pieces = (text.size() + width - 1) / width;
    // Surplus digits have no cells to go to and are dropped.
    const int64_t n = std::min<int64_t>(pieces, eeprom ? eeprom_cells() : rom_cells());
    for (int64_t i = 0; i < n; ++i) {
        const QStringView piece = QStringView(text).mid(qsizetype(i) * width, width);
        const CellPos p = eeprom ? eeprom_pos(i) : rom_pos(i);
        at(p.row, p.col + kCharOffset) = char_form(form, piece);
        assign_text(at(p.row, p.col), piece);
    }
    // The hex text is used up and emptied even when nothing was placed; observers are told only
    // when at least one piece went into a cell.
    text.clear();
    if (n > 0)
        notify(ImageChange::Cells);
}

void BufferImage::str_rom_to_buffer()
{
    spread(rom_image_hex, rom_cell_digits(), rom_char_form(), false);
}

// EEPROM cells always take two digits each.
void BufferImage::str_eeprom_to_buffer() { spread(eeprom_image_hex, 2, CharForm::TwoChar, true); }

void BufferImage::calc_checksum()
{
    const QString rom = buffer_rom();
    Sum16 sum;
    // Pieces are cut from the joined text at fixed widths; those past its end
    // (sizes that are not whole rows) count as -1, without walking them one by one.
    auto add_pieces = [&](int64_t count, qsizetype width, bool two_bytes) {
        if (count <= 0)
            return;
        // Pieces the joined text does not reach are counted all at once: a ROM of 10 words has one
        // row of 8 cells, so 8 pieces are present and 2 are missing, each adding 0xFFFF.
        const int64_t present = std::min<int64_t>(count, (rom.size() + width - 1) / width);
        for (int64_t i = 0; i < present; ++i) {
            const qsizetype pos = qsizetype(i) * width;
            if (two_bytes) {
                // 16-bit cores add the two bytes of each word separately, the pair at pos+2 first:
                // the word "1234" adds 0x34 and then 0x12. A missing word therefore counts as two
                // missing pieces.
                sum.add(piece_value(rom, pos + 2, 2));
                sum.add(piece_value(rom, pos, 2));
            } else {
                sum.add(piece_value(rom, pos, width));
            }
        }
        sum.add_missing((count - present) * (two_bytes ? 2 : 1));
    };

    const CoreFormatInfo* f = core_format(chip_.chip_bit);
    const CoreFormat format = f ? f->format : CoreFormat::Core14; // the 12- and 14-bit sum for other codes
    if (format == CoreFormat::Core16) {
        add_pieces(chip_.rom_size, 4, true);
        for (int k = 1; k <= kConfigWords; ++k) {
            const QString& c = lab_fuse_[size_t(k)];
            // Each configuration label adds the two bytes after its "0x" as separate values.
            sum.add(piece_value(c, 2, 2));
            sum.add(piece_value(c, 4, 2));
        }
    } else if (f && f->serial_memory) {
        add_pieces(chip_.rom_size, f->cell_digits, false);
    } else {
        // 12- and 14-bit cores add each configuration word as one four-digit value, and word 2
        // only when the chip enables it.
        sum.add(piece_value(lab_fuse_[1], 2, 4));
        if (fuse_enabled(2))
            sum.add(piece_value(lab_fuse_[2], 2, 4));
        // The calibration word is the chip's own and stays out of the sum.
        add_pieces(chip_.cal_word ? chip_.rom_size - 1 : chip_.rom_size, 4, false);
    }
    // The sum is shown as four hex digits after the edition's prefix.
    set_lab_checksum(ctx_.ed.t(ImageText::ChecksumPrefix) + int_to_hex(sum.v, 4));
}

void BufferImage::show_checksum()
{
    calc_checksum();
    ctx_.ui.message(ctx_.ed.t(ImageText::ChecksumBoxCaption),
                    ctx_.ed.t(ImageText::ChecksumBoxText) + lab_checksum_, MsgIcon::None);
}

// ---- Character forms ----

int BufferImage::rom_cell_digits() const { return format_or(CoreFormat::Core14).cell_digits; }

// Two-digit cells show one character, and wider cells show the word form.
CharForm BufferImage::rom_char_form() const { return rom_cell_digits() == 2 ? CharForm::OneChar : CharForm::Word; }

CharForm BufferImage::eeprom_hex_char_form() const
{
    const CoreFormatInfo* f = core_format(chip_.chip_bit);
    // Only formats flagged for it show EEPROM hex as one character, and only while the edition
    // does not ask for two.
    if (f && f->eeprom_hex_edition_form && !ctx_.ed.eeprom14_hex_two_char_form)
        return CharForm::OneChar;
    return CharForm::TwoChar;
}

const CoreFormatInfo& BufferImage::format_or(CoreFormat fallback) const
{
    const CoreFormatInfo* f = core_format(chip_.chip_bit);
    // A chip without a core format gets the description of the fallback its caller names: Core14
    // for cells and labels, Words for the blanks in clrwindows.
    return f ? *f : core_format(fallback);
}

// ---- Views ----

int BufferImage::observe(std::function<void(ImageChange)> observer)
{
    // Each handle is one more than the last one given and is never reused, so unobserving an old
    // handle removes nothing.
    observers_.emplace_back(++next_observer_, std::move(observer));
    return next_observer_;
}

void BufferImage::unobserve(int handle)
{
    std::erase_if(observers_, [handle](const auto& o) { return o.first == handle; });
}

void BufferImage::notify(ImageChange change)
{
    // A copy: an observer may come or go while it is told.
    const auto observers = std::vector<std::pair<int, std::function<void(ImageChange)>>>(observers_);
    for (const auto& o : observers)
        o.second(change);
}
