#pragma once
#include "catalogue/core_format.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct Context;
class BufferImage;
struct Tchip_param;

// One option of a configuration-bit row: its name and the AND mask that
// sets the row's bits to it (-1 when the catalogue's mask is not hex).
struct FuseOption {
    QString name;
    int32_t mask = 0xFFFF;
};

// One row of the configuration-bit dialog, parsed from a catalogue entry
//   TAG"setting" ... "option"=MASK "option"=MASK ...
// where the tag groups the rows into configuration words.
struct FuseRow {
    static constexpr int kMaxOptions = 31;

    QString tag;  // the text before the first double quote
    QString name; // the setting name, the row's label
    std::vector<FuseOption> options; // at most kMaxOptions, in entry order
    bool quoted = true;              // the entry has a double quote at all
};

FuseRow parse_fuse_row(QStringView entry);

// The configuration word (1..7) of each row. A row's tag FUSE2 starts word
// 2 (only while the chip has a second word), for 16-bit cores FUSE2..FUSE7
// start words 2..7; any other row belongs to the word of the row before it.
std::vector<int> fuse_words_of_rows(const std::vector<FuseRow>& rows, int chip_bit, bool second_word);

// The option a row shows for the word's value: the one with the smallest
// mask that keeps every bit of the value (the first among equal masks); an
// option of mask FFFF, or nothing, when none does.
QString shown_option(const FuseRow& row, int64_t word);
// The mask of the option named exactly `text`; FFFF (no change) for any
// other text, the empty one too.
int32_t chosen_mask(const FuseRow& row, const QString& text);

// The configuration-bit editor without its window: the rows of the selected
// chip, what they show when the dialog opens, and what its OK writes.
class FuseEditor {
public:
    // Parses the chip's rows (LIST1 up to the first empty entry). An entry
    // without any double quote is warned of where the edition does so.
    FuseEditor(Context& ctx, const BufferImage& image);

    const std::vector<FuseRow>& rows() const { return rows_; }
    int word_of_row(int row) const { return words_[size_t(row)]; }
    // The ID edit: disabled where the ID follows program memory (12-bit
    // cores); its width in hex digits.
    bool id_enabled() const { return !format_.id_follows_program; }
    int id_width() const { return format_.id_entry_digits; }

    // The rows' texts and the ID as the dialog shows them: at opening the
    // options that the image's words hold and the image's ID; the dialog
    // puts the user's texts back here on OK.
    QStringList chosen;
    QString id;

    // OK: composes each word from the chip's erased value and the masks of
    // the chosen options and writes the words and the ID, padded with F, into
    // the image's labels. The bandgap bits of a bandgap chip stay as they
    // were: the dialog offers no choice of them.
    void apply(BufferImage& image) const;

private:
    const Tchip_param& chip_;
    const CoreFormatInfo& format_;
    std::vector<FuseRow> rows_;
    std::vector<int> words_;
};
