#include "image/buffer_editor.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "image/image_texts.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

namespace {

bool all_hex(const QString& text)
{
    for (QChar c : text)
        if (hex_digit_strict(c) < 0)
            return false;
    return true;
}

} // namespace

BufferEditor::BufferEditor(Context& ctx, const BufferImage& image)
    : ctx_(ctx), rom_size_(image.chip().rom_size),
      eeprom_size_(image.chip().eeprom_size), rom_blank_(hex_to_int(image.chip().rom_blank_word)),
      rom_width_(image.rom_cell_digits()), has_eeprom_(eeprom_size_ != 0)
{
    // Cell by cell rather than cut from the joined text: a cell of another
    // width (from a file) stays one cell, which OK then refuses.
    cells_[Rom].reserve(size_t(image.rom_cells()));
    for (int64_t a = 0; a < image.rom_cells(); ++a)
        cells_[Rom].push_back(image.rom_cell(a));
    if (has_eeprom_)
        for (int64_t b = 0; b < image.eeprom_cells(); ++b)
            cells_[Eeprom].push_back(image.eeprom_cell(b));
}

const QString& BufferEditor::cell(Area area, int row, int col) const
{
    static const QString kNone;
    const int64_t i = int64_t(row) * 8 + col - 1;
    if (row < 0 || col < 1 || col > 8 || i >= int64_t(cells_[area].size()))
        return kNone;
    return cells_[area][size_t(i)];
}

QString* BufferEditor::current(Area area)
{
    const Current& c = current_[area];
    const int64_t i = int64_t(c.row) * 8 + c.col - 1;
    if (c.row < 0 || c.col < 1 || c.col > 8 || i >= int64_t(cells_[area].size()))
        return nullptr;
    return &cells_[area][size_t(i)];
}

void BufferEditor::select(Area area, int row, int col)
{
    current_[area] = {.row = row, .col = col};
    fresh(area) = true;
}

void BufferEditor::key(Area area, QChar c)
{
    paste(area, QStringView(&c, 1));
}

void BufferEditor::paste(Area area, QStringView text)
{
    QString* cell = current(area);
    if (!cell)
        return;
    // The first key after a selection that puts something into the cell (a
    // hex digit, Backspace, a paste that fits) replaces it; a key that puts
    // nothing in (Enter, a letter past F, a paste that does not fit) leaves
    // the cell and its freshness as they are, so a value the user meant to
    // keep is not lost to it.
    const bool replace = fresh(area);
    if (text == u"\b") {
        fresh(area) = false;
        if (replace)
            cell->clear();
        else
            cell->chop(1);
        return;
    }
    const QString before = replace ? QString() : *cell;
    const auto held = hex_entry(before + text.toString(), cell_width(area));
    if (!held || held->size() <= before.size())
        return;
    fresh(area) = false;
    *cell = *held;
}

bool BufferEditor::refuse(ImageText text)
{
    ctx_.ui.message(ctx_.ed.t(ImageText::EditErrorCaption), ctx_.ed.t(text), MsgIcon::Error);
    return false;
}

bool BufferEditor::fill(Area area, const QString& start, const QString& end, const QString& value)
{
    const bool rom = area == Rom;
    const int64_t bound = (rom ? rom_size_ : eeprom_size_) - 1;
    if (start.isEmpty())
        return refuse(ImageText::FillStartBlank);
    if (end.isEmpty())
        return refuse(ImageText::FillEndBlank);
    if (value.isEmpty())
        return refuse(rom ? ImageText::RomFillValueBlank : ImageText::EepromFillValueBlank);
    if (value.size() != cell_width(area) || !all_hex(value))
        return refuse(!rom              ? ImageText::EepromFillValueShort
                      : rom_width_ == 2 ? ImageText::RomFillValueShort2
                                        : ImageText::RomFillValueShort4);
    const int64_t from = hex4_to_int(start);
    const int64_t to = hex4_to_int(end);
    if (from > bound || from < 0)
        return refuse(rom ? ImageText::RomFillStartTooHigh : ImageText::EepromFillStartTooHigh);
    if (to > bound || to < 0)
        return refuse(rom ? ImageText::RomFillEndTooHigh : ImageText::EepromFillEndTooHigh);
    if (from > to)
        return refuse(ImageText::FillStartAboveEnd);
    auto& cells = cells_[area];
    for (int64_t a = from; a <= to && a < int64_t(cells.size()); ++a)
        cells[size_t(a)] = value;
    return true;
}

bool BufferEditor::whole(Area area) const
{
    for (const QString& c : cells_[area])
        if (c.size() != cell_width(area) || !all_hex(c))
            return false;
    return true;
}

bool BufferEditor::accept()
{
    // Nothing is handed back unless both areas are whole: a cell of another
    // width would shift every later cell of the image.
    if (!whole(Rom) || (has_eeprom_ && !whole(Eeprom)))
        return refuse(ImageText::EditCellsIncomplete);
    rom_result_.clear();
    rom_result_.reserve(qsizetype(cells_[Rom].size()) * rom_width_);
    for (const QString& c : cells_[Rom])
        rom_result_ += rom_width_ == 2 ? c : int_to_hex(hex4_to_int(c) & rom_blank_ & 0xFFFF, 4);
    eeprom_result_.clear();
    if (has_eeprom_)
        for (const QString& c : cells_[Eeprom])
            eeprom_result_ += c;
    return true;
}
