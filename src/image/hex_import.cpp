#include "image/hex_import.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// Configuration bytes the largest layout holds.
constexpr int kConfigBytes = 14;
constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr qsizetype kChunk = 64 * 1024;
// The longest record is 9 + 2 * 255 + 2 characters; what a line holds beyond
// that is never looked at.
constexpr qsizetype kMaxLine = 1024;

// 0-9, A-F, a-f only: anything else is no hex digit.
int digit(char c) { return hex_digit_strict(QLatin1Char(c)); }

bool all_digits(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (digit(p[i]) < 0)
            return false;
    return true;
}

int byte_at(const char* p) { return digit(p[0]) * 16 + digit(p[1]); }

bool is_digit(QChar c) { return hex_digit_strict(c) >= 0; }

// One reading of one file into the image: the windows of the layout, the ID
// and configuration bytes gathered on the way, and the labels made from them at
// the end.
class Reader {
public:
    Reader(BufferImage& image, CoreFormat layout, bool hex_text)
        : im_(image), chip_(image.chip()), layout_(layout), f_(core_format(layout)), hex_(hex_text),
          eeprom1214_(f_.eeprom_at / 2), config1214_(f_.config_at / 2), id14_(f_.id_at / 2), id16_(f_.id_at),
          config16_(f_.config_at), eeprom16_(f_.eeprom_at), program16_end_(f_.program_end)
    {
        program_end_ = std::min(chip_.rom_size, im_.rom_cells());
        // Word layouts: two file bytes a location.
        if (f_.program_end >= 0)
            program_end_ = std::min(program_end_, f_.program_end / 2);
        program_end_ = std::max<int64_t>(program_end_, 0);
        eeprom_end_ = std::max<int64_t>(std::min<int64_t>(chip_.eeprom_size, im_.eeprom_cells()), 0);
        id12_ = std::max<int64_t>(chip_.rom_size, 0);
        eeprom_form_ = hex_ ? im_.eeprom_hex_char_form() : CharForm::OneChar;
        id_.fill(-1);
        config_.fill(-1);
    }

    bool data_taken() const { return taken_; }

    // File bytes a raw image can place at all: nothing lies beyond.
    int64_t raw_limit() const
    {
        switch (layout_) {
        case CoreFormat::Core12:
        case CoreFormat::Core14: return 2 * std::max(program_end_, eeprom1214_ + eeprom_end_);
        case CoreFormat::Core16:
        case CoreFormat::Words: return 2 * program_end_;
        case CoreFormat::Bytes: return program_end_;
        }
        return 0;
    }

    // One data byte (two hex digits) at its full byte address.
    void take(int64_t a, const char* d)
    {
        switch (layout_) {
        case CoreFormat::Core12:
        case CoreFormat::Core14: take_1214(a, d); break;
        case CoreFormat::Core16: take_16(a, d); break;
        case CoreFormat::Bytes:
            if (a >= 0 && a < program_end_) {
                im_.set_rom_cell(a, QString::fromLatin1(d, 2), CharForm::OneChar);
                taken_ = true;
            }
            break;
        case CoreFormat::Words: break; // by whole words only
        }
    }

    // One word of a word-organised memory: its low and its high byte.
    void take_word(int64_t w, const char* low, const char* high)
    {
        if (w < 0 || w >= program_end_)
            return;
        const char text[4] = {high[0], high[1], low[0], low[1]};
        im_.set_rom_cell(w, QString::fromLatin1(text, 4), CharForm::Word);
        taken_ = true;
    }

    // After the last byte: the word being built goes into its cell and the
    // labels that the file left out get their blank values.
    void complete()
    {
        close_word();
        switch (layout_) {
        case CoreFormat::Core12:
            im_.set_lab_id1(QStringLiteral("0x") + id_text(f_.id_bytes));
            im_.set_config_word(1, config_word(1, true));
            for (int k = 2; k <= BufferImage::kConfigWords; ++k)
                im_.set_config_word(k, 0xFFFF);
            break;
        case CoreFormat::Core14:
            im_.set_lab_id1(QStringLiteral("0x") + id_text(f_.id_bytes));
            im_.set_config_word(1, config_word(1, true));
            im_.set_config_word(2, im_.fuse_enabled(2) ? config_word(2, false) : 0xFFFF);
            for (int k = 3; k <= BufferImage::kConfigWords; ++k)
                im_.set_config_word(k, 0xFFFF);
            if (chip_.band_gap)
                im_.show_bandgap();
            break;
        case CoreFormat::Core16:
            im_.set_lab_id1(QStringLiteral("0x") + id_text(f_.id_bytes));
            for (int k = 1; k <= f_.config_words; ++k)
                im_.set_config_word(k, config_word(k, false));
            break;
        case CoreFormat::Bytes:
        case CoreFormat::Words: break;
        }
    }

    // Finishes the word being built before something else reads the cells.
    void close_word()
    {
        if (open_ < 0)
            return;
        im_.set_rom_cell(open_, QString(word_.data(), 4), CharForm::Word);
        open_ = -1;
    }

private:
    void take_1214(int64_t a, const char* d)
    {
        const bool core12 = layout_ == CoreFormat::Core12;
        const int64_t w = a >> 1;
        const bool high = a & 1;
        if (w < program_end_) {
            program_byte(w, high, d);
        } else if (w >= eeprom1214_ && w < eeprom1214_ + eeprom_end_) {
            if (!high)
                eeprom_byte(w - eeprom1214_, d);
        } else if (w == config1214_ || (!core12 && w == config1214_ + 1 && im_.fuse_enabled(2))) {
            config_[size_t(2 * (w - config1214_) + high)] = byte_at(d);
            taken_ = true;
        } else if (const int64_t first_id = core12 ? id12_ : id14_;
                   (hex_ || !core12) && w >= first_id && w < first_id + 4) {
            // 12-bit IDs follow program memory; a raw 12-bit image carries none.
            if (!high)
                id_byte(w - first_id, d);
        }
    }

    void take_16(int64_t a, const char* d)
    {
        if (a < program16_end_ && (a >> 1) < program_end_) {
            program_byte(a >> 1, a & 1, d);
        } else if (!hex_) {
            // A raw image holds program memory only.
        } else if (a >= id16_ && a < id16_ + 8) {
            id_byte(a - id16_, d);
        } else if (a >= config16_ && a < config16_ + 2 * f_.config_words) {
            config_[size_t(a - config16_)] = byte_at(d);
            taken_ = true;
        } else if (a >= eeprom16_ && a < eeprom16_ + eeprom_end_) {
            eeprom_byte(a - eeprom16_, d);
        }
    }

    // A program word is built byte by byte from what its cell holds (the
    // erased word when the cell is not four hex digits). The 12- and 14-bit
    // cores keep only the bits they have in the high byte: one from the file is
    // written anew, masked, and one kept from the cell when it has other bits.
    void program_byte(int64_t w, bool high, const char* d)
    {
        const int mask = int(f_.word_mask >> 8);
        const bool masked = mask != 0xFF;
        auto put_high = [&](int v) {
            word_[0] = QLatin1Char(kUpperDigits[(v & mask) >> 4]);
            word_[1] = QLatin1Char(kUpperDigits[v & mask & 0xF]);
        };
        if (w != open_) {
            close_word();
            open_ = w;
            const QString& cell = im_.rom_cell(w);
            const bool whole = cell.size() == 4 && std::all_of(cell.begin(), cell.end(), is_digit);
            for (size_t i = 0; i < 4; ++i)
                word_[i] = whole ? cell[qsizetype(i)] : QChar(u'F');
            const int kept = hex_digit_strict(word_[0]) * 16 + hex_digit_strict(word_[1]);
            if (masked && (kept & mask) != kept)
                put_high(kept);
        }
        if (!high) {
            word_[2] = QLatin1Char(d[0]);
            word_[3] = QLatin1Char(d[1]);
        } else if (masked) {
            put_high(byte_at(d));
        } else {
            word_[0] = QLatin1Char(d[0]);
            word_[1] = QLatin1Char(d[1]);
        }
        taken_ = true;
    }

    void eeprom_byte(int64_t b, const char* d)
    {
        im_.set_eeprom_cell(b, QString::fromLatin1(d, 2), eeprom_form_);
        taken_ = true;
    }

    void id_byte(int64_t slot, const char* d)
    {
        id_[size_t(slot)] = byte_at(d);
        id_digits_[size_t(2 * slot)] = QLatin1Char(d[0]);
        id_digits_[size_t(2 * slot + 1)] = QLatin1Char(d[1]);
        taken_ = true;
    }

    // The ID bytes in address order, as the file wrote their digits; bytes the
    // file does not give are FF.
    QString id_text(int bytes) const
    {
        QString out;
        out.reserve(2 * bytes);
        for (int i = 0; i < bytes; ++i) {
            if (id_[size_t(i)] < 0)
                out += QStringLiteral("FF");
            else
                out.append(id_digits_.data() + 2 * i, 2);
        }
        return out;
    }

    // Configuration word k from its two bytes, kept to the chip's implemented
    // bits (the FUSEblank mask); word 1 of the 12- and 14-bit cores also gets
    // the bits the chip forces to 1. A byte the file does not give is the
    // chip's erased byte, never all ones: on PIC18 parts that would switch on
    // bits such as XINST that an erased chip has off.
    uint16_t config_word(int k, bool with_or) const
    {
        const int lo = config_[size_t(2 * k - 2)];
        const int hi = config_[size_t(2 * k - 1)];
        const int64_t mask = chip_.fuse_blank[size_t(k)];
        const int64_t erased = chip_.fuse_erased[size_t(k)];
        if (lo < 0 && hi < 0)
            return uint16_t(erased);
        const int64_t word = (lo < 0 ? erased & 0xFF : lo) | ((hi < 0 ? (erased >> 8) & 0xFF : hi) << 8);
        return uint16_t(with_or ? ((word & mask) | chip_.fuse_or) : (word & mask));
    }

    BufferImage& im_;
    const Tchip_param& chip_;
    const CoreFormat layout_;
    const CoreFormatInfo& f_;
    const bool hex_;
    // The layout's addresses beyond program memory: word addresses for the
    // 12- and 14-bit cores, byte addresses for the 16-bit core.
    const int64_t eeprom1214_, config1214_, id14_;
    const int64_t id16_, config16_, eeprom16_, program16_end_;
    int64_t program_end_ = 0;
    int64_t eeprom_end_ = 0;
    int64_t id12_ = 0; // word address of the first 12-bit ID word
    CharForm eeprom_form_ = CharForm::TwoChar;
    bool taken_ = false;

    int64_t open_ = -1;           // the program word being built, -1 none
    std::array<QChar, 4> word_{}; // its text

    std::array<int, 8> id_{};        // ID bytes, -1 not given
    std::array<QChar, 16> id_digits_{};
    std::array<int, kConfigBytes> config_{}; // configuration bytes, low byte of word 1 first; -1 not given
};

// ---- Intel HEX text ----

// One line: returns false to stop reading.
bool take_record(Reader& reader, CoreFormat layout, const char* p, qsizetype n, int64_t& base)
{
    if (p[0] != ':')
        return false;
    // A record whose fields are not all hex digits, or that is shorter than its
    // count says, is passed over whole.
    if (n < 9 || !all_digits(p + 1, 8))
        return true;
    const int count = byte_at(p + 1);
    const int64_t address = int64_t(byte_at(p + 3)) * 256 + byte_at(p + 5);
    const int type = byte_at(p + 7);
    if (type == 1)
        return false;
    const char* data = p + 9;
    if (n < 9 + 2 * qsizetype(count) || !all_digits(data, 2 * qsizetype(count)))
        return true;
    switch (type) {
    case 0: break;
    case 2:
    case 4:
        if (count == 2) {
            const int64_t value = int64_t(byte_at(data)) * 256 + byte_at(data + 2);
            base = type == 4 ? value << 16 : value << 4;
        }
        return true;
    default: return true;
    }
    const int64_t start = base + address;
    if (layout == CoreFormat::Words) {
        // Whole words only: a last byte without its partner is dropped.
        for (int k = 0; k + 1 < count; k += 2)
            reader.take_word((start + k) / 2, data + 2 * k, data + 2 * k + 2);
    } else {
        for (int k = 0; k < count; ++k)
            reader.take(start + k, data + 2 * k);
    }
    return true;
}

// Lines end at CR, LF or both; empty lines are skipped.
ImportResult read_hex(Reader& reader, CoreFormat layout, QIODevice& in)
{
    ImportResult result;
    QByteArray line;
    line.reserve(kMaxLine);
    int64_t base = 0;
    bool first = true;
    bool going = true;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    auto end_line = [&] {
        if (!line.isEmpty())
            going = take_record(reader, layout, line.constData(), line.size(), base);
        line.resize(0);
    };
    while (going) {
        const qint64 got = in.read(chunk.data(), kChunk);
        if (got < 0) {
            result.status = ImportResult::ReadFailed;
            result.error = in.errorString();
            reader.close_word();
            return result;
        }
        if (got == 0)
            break;
        const char* p = chunk.constData();
        const char* end = p + got;
        if (first) {
            first = false;
            if (got >= 3 && std::equal(p, p + 3, "\xEF\xBB\xBF")) // an editor's byte-order mark
                p += 3;
        }
        while (p < end && going) {
            const char* stop = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
            line.append(p, std::min<qsizetype>(stop - p, std::max<qsizetype>(kMaxLine - line.size(), 0)));
            if (stop == end)
                break;
            end_line();
            p = stop + 1;
        }
    }
    if (going)
        end_line();
    reader.complete();
    result.data_taken = reader.data_taken();
    return result;
}

// ---- Raw image ----

ImportResult read_raw(Reader& reader, CoreFormat layout, QIODevice& in)
{
    ImportResult result;
    result.kind = ImageFileKind::Raw;
    // Only the bytes that can land somewhere are read; one more tells an
    // empty file from a memory without room.
    const int64_t limit = reader.raw_limit();
    QByteArray bytes(qsizetype(std::max<int64_t>(limit, 1)), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const qint64 got = in.read(bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            result.status = ImportResult::ReadFailed;
            result.error = in.errorString();
            return result;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    if (have == 0)
        return result; // nothing at all: the image stays as it is
    bytes.resize(have);
    const qsizetype n = std::min<qsizetype>(bytes.size(), qsizetype(limit));
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData());
    auto digits = [](unsigned v, char* out) {
        out[0] = kUpperDigits[(v >> 4) & 0xF];
        out[1] = kUpperDigits[v & 0xF];
    };
    char lo[2];
    char hi[2];
    switch (layout) {
    case CoreFormat::Bytes:
        for (qsizetype i = 0; i < n; ++i) {
            digits(u[i], lo);
            reader.take(i, lo);
        }
        break;
    case CoreFormat::Words:
        // An odd last byte is half a word and is dropped.
        for (qsizetype i = 0; i + 1 < n; i += 2) {
            digits(u[i], lo);
            digits(u[i + 1], hi);
            reader.take_word(i / 2, lo, hi);
        }
        break;
    case CoreFormat::Core12:
    case CoreFormat::Core14:
    case CoreFormat::Core16: {
        const unsigned mask = core_format(layout).word_mask >> 8;
        for (qsizetype i = 0; i + 1 < n; i += 2) {
            digits(u[i], lo);
            digits(u[i + 1] & mask, hi);
            reader.take(i, lo);
            reader.take(i + 1, hi);
        }
        reader.complete();
        break;
    }
    }
    reader.close_word();
    result.data_taken = reader.data_taken();
    return result;
}

ImportResult read_with(BufferImage& image, CoreFormat layout, const QString& path)
{
    const ImageFileKind kind = image_file_kind(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ImportResult result;
        result.status = ImportResult::OpenFailed;
        result.kind = kind;
        result.error = f.errorString();
        return result;
    }
    return read_image(image, layout, f, kind);
}

} // namespace

ImageFileKind image_file_kind(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0 ? ImageFileKind::IntelHex
                                                                                            : ImageFileKind::Raw;
}

ImportResult read_image(BufferImage& image, CoreFormat layout, QIODevice& in, ImageFileKind kind)
{
    Reader reader(image, layout, kind == ImageFileKind::IntelHex);
    return kind == ImageFileKind::IntelHex ? read_hex(reader, layout, in) : read_raw(reader, layout, in);
}

ImportResult read_image_bytes(BufferImage& image, const QByteArray& bytes, ImageFileKind kind)
{
    const CoreFormatInfo* format = core_format(image.chip().chip_bit);
    if (!format) {
        ImportResult none;
        none.kind = kind;
        return none;
    }
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return read_image(image, format->format, in, kind);
}

ImportResult read_image_file(BufferImage& image, const QString& path)
{
    const CoreFormatInfo* format = core_format(image.chip().chip_bit);
    if (!format) {
        ImportResult none;
        none.kind = image_file_kind(path);
        return none;
    }
    return read_with(image, format->format, path);
}
