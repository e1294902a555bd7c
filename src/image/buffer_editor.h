#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct Context;
class BufferImage;
enum class ImageText : int;

// The buffer editor without its window: a copy of the program memory and
// data EEPROM cells, edited cell by cell and filled by ranges, and handed
// back as the image's pending texts only when OK finds every cell whole.
class BufferEditor {
public:
    enum Area { Rom = 0, Eeprom = 1 };
    static constexpr int kAddressWidth = 4; // the fill's start and end edits

    // Copies the cells out of the image.
    BufferEditor(Context& ctx, const BufferImage& image);

    bool has_eeprom() const { return has_eeprom_; }
    int rows(Area area) const { return int(cells_[area].size() / 8); }
    // Hex digits a cell (and the fill value) of the area holds.
    int cell_width(Area area) const { return area == Rom ? rom_width_ : 2; }
    // Cell of grid column 1..8 in a row: location row * 8 + col - 1.
    const QString& cell(Area area, int row, int col) const;

    // The grid's current cell: a data column makes it editable; either way
    // the cell is fresh: the next key that puts something into it replaces it.
    void select(Area area, int row, int col);
    // A character key in the grid ('\b' is Backspace): hex digits (a-f as
    // A-F) up to the cell's width, others dropped. A fresh cell is emptied
    // first only by a digit or Backspace; other keys leave it as it is.
    void key(Area area, QChar c);
    // Pasted text goes in as typed, and only whole: the hex digits of the
    // text when they fit the cell (a fresh cell: when they fit an empty
    // one, which they then replace), else nothing.
    void paste(Area area, QStringView text);

    // The fill command of an area with the texts of its three edits; the
    // first failed check is shown and nothing is filled.
    bool fill(Area area, const QString& start, const QString& end, const QString& value);

    // OK: every cell must hold exactly its width of hex digits, else the
    // refusal is shown and nothing is handed back. Program words are cut to
    // the bits of the chip's memory word.
    bool accept();
    const QString& rom_image_hex() const { return rom_result_; }
    const QString& eeprom_image_hex() const { return eeprom_result_; }

    // Set when a cell of the grid is selected, cleared by the next key that
    // puts something into the cell.
    bool rom_cell_fresh = false;
    bool eeprom_cell_fresh = false;

private:
    QString* current(Area area);
    bool& fresh(Area area) { return area == Rom ? rom_cell_fresh : eeprom_cell_fresh; }
    bool refuse(ImageText text);
    bool whole(Area area) const;

    Context& ctx_;
    int64_t rom_size_;
    int32_t eeprom_size_;
    int64_t rom_blank_;
    int rom_width_;
    bool has_eeprom_;
    std::array<std::vector<QString>, 2> cells_;
    struct Current {
        int row = -1;
        int col = -1;
    };
    std::array<Current, 2> current_;
    QString rom_result_;
    QString eeprom_result_;
};
