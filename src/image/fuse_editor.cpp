/*
 * Parses the chip catalogue's configuration-bit entries into rows of named options with AND masks
 * and assigns each row to a configuration word. It also maps in both directions between a word's
 * value and the name of an option. FuseEditor does the parsing when built and fills chosen and id
 * from the image's words and ID. The dialog edits chosen and id, and apply writes the composed
 * words and the ID label back. chosen, rows_ and words_ share the same row indices.
 */
#include "image/fuse_editor.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "image/image_texts.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

namespace {

constexpr char16_t kQuote = u'"';
// A mask of sixteen 1 bits: ANDing with it leaves a word unchanged.
constexpr int32_t kNoChange = 0xFFFF;
// Bits 12 and 13.
constexpr int64_t kBandgapBits = 0x3000;

} // namespace

FuseRow parse_fuse_row(QStringView entry)
{
    FuseRow row;
    // The tag is everything before the first quote, or the whole entry when there is none.
    qsizetype q = entry.indexOf(kQuote);
    row.quoted = q >= 0;
    row.tag = entry.left(q < 0 ? entry.size() : q).toString();
    if (q < 0)
        return row;
    const qsizetype name_end = entry.indexOf(kQuote, q + 1);
    // An unclosed name runs to the end of the entry.
    row.name = entry.mid(q + 1, name_end < 0 ? -1 : name_end - q - 1).toString();
    if (name_end < 0)
        return row;
    q = entry.indexOf(kQuote, name_end + 1);
    while (q >= 0) {
        const qsizetype close = entry.indexOf(kQuote, q + 1);
        // Parsing stops at a missing closing quote or an empty name "".
        if (close < 0 || close == q + 1)
            break;
        // Options past 31 are skipped, but scanning goes on past them.
        if (int(row.options.size()) < FuseRow::kMaxOptions) {
            // One separator character, then up to four characters of mask.
            const int64_t mask = hex4_to_int(entry.mid(close + 2).left(4));
            row.options.push_back(
                {.name = entry.mid(q + 1, close - q - 1).toString(), .mask = static_cast<int32_t>(mask)});
        }
        // The next search starts after the four mask characters, so a quote among them never
        // starts an option.
        const qsizetype after_mask = close + 2 + 4;
        q = after_mask < entry.size() ? entry.indexOf(kQuote, after_mask) : -1;
    }
    return row;
}

std::vector<int> fuse_words_of_rows(const std::vector<FuseRow>& rows, int chip_bit, bool second_word)
{
    std::vector<int> words;
    words.reserve(rows.size());
    // Rows before any FUSEk tag belong to word 1.
    int word = 1;
    for (const FuseRow& row : rows) {
        const QStringView tag5 = QStringView(row.tag).left(5);
        for (int k = 2; k <= BufferImage::kConfigWords; ++k) {
            // Only the first five characters are compared, so a tag "FUSE2x" also starts word 2.
            const bool starts = tag5 == QStringLiteral("FUSE%1").arg(k);
            // Cores with fixed config words take any FUSE2..FUSE7; others take only FUSE2, and
            // only with a second word.
            if (starts && (core_format_or(chip_bit, CoreFormat::Core14).config_words_fixed || (k == 2 && second_word)))
                word = k;
        }
        words.push_back(word);
    }
    return words;
}

QString shown_option(const FuseRow& row, int64_t word)
{
    // With masks 3FFF and 3FFB and word 3FFB, both keep every bit and 3FFB is smaller. With word
    // 3FFF, only the mask 3FFF qualifies.
    int32_t smallest = kNoChange;
    for (const FuseOption& o : row.options)
        if ((o.mask & word) == word && o.mask < smallest)
            smallest = o.mask;
    // With no match, smallest stays FFFF, so an option of mask FFFF shows if the row has one;
    // otherwise the text is empty.
    for (const FuseOption& o : row.options)
        if (o.mask == smallest)
            return o.name;
    return {};
}

int32_t chosen_mask(const FuseRow& row, const QString& text)
{
    for (const FuseOption& o : row.options)
        if (o.name == text)
            return o.mask;
    return kNoChange;
}

FuseEditor::FuseEditor(Context& ctx, const BufferImage& image)
    : chip_(image.chip()), format_(core_format_or(image.chip().chip_bit, CoreFormat::Core14))
{
    // LIST1..LIST46, stopping at the first empty entry.
    for (int n = 1; n <= 46 && !chip_.fuse_lists[size_t(n)].isEmpty(); ++n) {
        const QString& entry = chip_.fuse_lists[size_t(n)];
        if (ctx.ed.fuse_quote_warning && !entry.contains(kQuote))
            ctx.ui.message(ctx.ed.t(ImageText::FuseNoQuoteCaption), ctx.ed.t(ImageText::FuseNoQuoteText), MsgIcon::None);
        rows_.push_back(parse_fuse_row(entry));
    }
    words_ = fuse_words_of_rows(rows_, chip_.chip_bit, image.fuse_enabled(2));
    for (size_t r = 0; r < rows_.size(); ++r)
        chosen << shown_option(rows_[r], hex4_to_int(image.fuse_digits(words_[r])));
    if (id_enabled())
        id = hex_entry(image.id_digits().left(id_width()), id_width()).value_or(QString());
}

void FuseEditor::apply(BufferImage& image) const
{
    const int last_word = image.config_word_count();
    const int64_t before = hex4_to_int(image.fuse_digits(1));
    for (int k = 1; k <= last_word; ++k) {
        // Each word starts from the chip's erased value, and every row of that word ANDs in its
        // chosen mask.
        int64_t word = chip_.fuse_blank[size_t(k)];
        for (size_t r = 0; r < rows_.size(); ++r)
            if (words_[r] == k)
                word &= chosen_mask(rows_[r], r < size_t(chosen.size()) ? chosen[qsizetype(r)] : QString());
        // before is negative when word 1 is not hex; the bandgap bits then come from the erased
        // value.
        if (k == 1 && chip_.band_gap && before >= 0)
            word = (word & ~kBandgapBits) | (before & kBandgapBits);
        // Only the low 16 bits are stored.
        image.set_config_word(k, uint16_t(word));
    }
    const QString digits = id_enabled() ? hex_entry(QStringView(id).left(id_width()), id_width()).value_or(QString()) : QString();
    // A disabled or rejected ID pads to all F; if id_label_digits is 4, "12" becomes "0x12FF".
    image.set_lab_id1(QStringLiteral("0x") + digits.leftJustified(format_.id_label_digits(), QLatin1Char('F')));
}
