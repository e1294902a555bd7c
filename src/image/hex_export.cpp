#include "image/hex_export.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/hex_import.h"
#include "image/image_model.h"
#include "platform/file_write.h"

#include <algorithm>

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Builds the records one at a time. Every record is placed by its full byte
// address: when the upper 16 bits differ from those of the last extended
// linear address record, such a record comes first.
class Records {
public:
    explicit Records(qsizetype expected_size) { out_.reserve(expected_size); }

    bool ok() const { return ok_; }
    QByteArray take() { return std::move(out_); }

    // The extended linear address record, written whether it changes anything or not.
    void extended(int64_t upper)
    {
        const char value[4] = {kUpperDigits[(upper >> 12) & 0xF], kUpperDigits[(upper >> 8) & 0xF],
                               kUpperDigits[(upper >> 4) & 0xF], kUpperDigits[upper & 0xF]};
        emit_record(4, 0, value, 4, int((upper >> 8) & 0xFF) + int(upper & 0xFF));
        upper_ = upper;
    }

    // A data byte given as two digits of the image (taken as they stand).
    void digits(QStringView text, qsizetype pos)
    {
        const int hi = text.size() >= pos + 2 ? hex_digit_strict(text[pos]) : -1;
        const int lo = hi >= 0 ? hex_digit_strict(text[pos + 1]) : -1;
        if (lo < 0 || !room()) {
            ok_ = false;
            return;
        }
        data_[n_++] = char(text[pos].unicode());
        data_[n_++] = char(text[pos + 1].unicode());
        sum_ += hi * 16 + lo;
    }

    // A data byte the layout makes itself.
    void value(int v)
    {
        if (!room()) {
            ok_ = false;
            return;
        }
        data_[n_++] = kUpperDigits[(v >> 4) & 0xF];
        data_[n_++] = kUpperDigits[v & 0xF];
        sum_ += v;
    }

    // A byte cell.
    void byte_cell(QStringView text)
    {
        if (text.size() != 2) {
            ok_ = false;
            return;
        }
        digits(text, 0);
    }

    // A word cell HHLL as LL HH.
    void word(QStringView text)
    {
        if (text.size() != 4) {
            ok_ = false;
            return;
        }
        digits(text, 2);
        digits(text, 0);
    }

    // The data gathered so far as one data record at byte address a.
    void data_at(int64_t a)
    {
        if ((a >> 16) != upper_)
            extended(a >> 16);
        emit_record(0, a & 0xFFFF, data_, n_, sum_);
        n_ = 0;
        sum_ = 0;
    }

    void end() { emit_record(1, 0, nullptr, 0, 0); }

private:
    bool room() const { return n_ + 2 <= int(sizeof data_); }

    // One line: data holds n digits whose bytes sum to data_sum.
    void emit_record(int type, int64_t address, const char* data, int n, int data_sum)
    {
        const int count = n / 2;
        const int sum = count + int(address >> 8) + int(address & 0xFF) + type + data_sum;
        char head[9] = {':'};
        auto put = [](char* p, int v) {
            p[0] = kUpperDigits[(v >> 4) & 0xF];
            p[1] = kUpperDigits[v & 0xF];
        };
        put(head + 1, count);
        put(head + 3, int(address >> 8));
        put(head + 5, int(address & 0xFF));
        put(head + 7, type);
        out_.append(head, 9);
        out_.append(data, n);
        char tail[4] = {0, 0, '\r', '\n'};
        put(tail, (256 - (sum & 0xFF)) & 0xFF);
        out_.append(tail, 4);
    }

    QByteArray out_;
    bool ok_ = true;
    int64_t upper_ = 0;
    char data_[2 * 255];
    int n_ = 0;
    int sum_ = 0;
};

// Program memory as records of eight words (LL HH each) at byte address 2L.
void program_words(Records& r, const BufferImage& im)
{
    for (int64_t l = 0; l < im.rom_cells(); l += 8) {
        for (int64_t j = 0; j < 8; ++j)
            r.word(im.rom_cell(l + j));
        r.data_at(2 * l);
    }
}

// Program memory of a byte memory: sixteen bytes a record.
void program_bytes(Records& r, const BufferImage& im)
{
    for (int64_t l = 0; l < im.rom_cells(); l += 16) {
        const int64_t end = std::min(l + 16, im.rom_cells());
        for (int64_t a = l; a < end; ++a) {
            r.byte_cell(im.rom_cell(a));
        }
        r.data_at(l);
    }
}

// 12- and 14-bit EEPROM: each byte the low byte of a word.
void eeprom_words(Records& r, const BufferImage& im, const CoreFormatInfo& f)
{
    if (im.chip().eeprom_size <= 0)
        return;
    for (int64_t e = 0; e < im.eeprom_cells(); e += 8) {
        for (int64_t j = 0; j < 8; ++j) {
            r.byte_cell(im.eeprom_cell(e + j));
            r.value(0);
        }
        r.data_at(f.eeprom_at + f.eeprom_stride * e);
    }
}

// ID bytes from the digits after "0x" of lab_id1; in the 12- and 14-bit
// layouts each is the low byte of a word.
void id_bytes(Records& r, const BufferImage& im, int bytes, bool as_words)
{
    const QString id = im.id_digits();
    for (int i = 0; i < bytes; ++i) {
        r.digits(id, 2 * i);
        if (as_words)
            r.value(0);
    }
}

void config_word(Records& r, const BufferImage& im, int k) { r.word(im.fuse_digits(k)); }

QByteArray layout_12(Records& r, const BufferImage& im)
{
    const CoreFormatInfo& f = core_format(CoreFormat::Core12);
    const int64_t rom_size = std::max<int64_t>(im.chip().rom_size, 0);
    r.extended(0);
    program_words(r, im);
    id_bytes(r, im, f.id_bytes, true);
    r.data_at(2 * rom_size); // the ID follows program memory
    config_word(r, im, 1);
    r.data_at(f.config_at);
    eeprom_words(r, im, f);
    r.end();
    return r.take();
}

QByteArray layout_14(Records& r, const BufferImage& im)
{
    const CoreFormatInfo& f = core_format(CoreFormat::Core14);
    r.extended(0);
    program_words(r, im);
    id_bytes(r, im, f.id_bytes, true);
    r.data_at(f.id_at);
    config_word(r, im, 1);
    r.data_at(f.config_at);
    if (im.fuse_enabled(2)) {
        config_word(r, im, 2);
        r.data_at(f.config_at + 2);
    }
    eeprom_words(r, im, f);
    r.end();
    return r.take();
}

QByteArray layout_16(Records& r, const BufferImage& im)
{
    const CoreFormatInfo& f = core_format(CoreFormat::Core16);
    r.extended(0);
    program_words(r, im);
    r.extended(f.id_at >> 16);
    id_bytes(r, im, f.id_bytes, false);
    r.data_at(f.id_at);
    r.extended(f.config_at >> 16);
    for (int k = 1; k <= f.config_words; ++k)
        config_word(r, im, k);
    r.data_at(f.config_at);
    if (im.chip().eeprom_size > 0) {
        r.extended(f.eeprom_at >> 16);
        for (int64_t e = 0; e < im.eeprom_cells(); e += 16) {
            const int64_t end = std::min(e + 16, im.eeprom_cells());
            for (int64_t b = e; b < end; ++b) {
                r.byte_cell(im.eeprom_cell(b));
            }
            r.data_at(f.eeprom_at + e);
        }
    }
    r.end();
    return r.take();
}

bool write_layout(const BufferImage& image, CoreFormat layout, const QString& path, ExportFailure* failure)
{
    const std::optional<QByteArray> text = hex_file_text(image, layout);
    if (!text) {
        if (failure)
            *failure = {ExportFailure::DamagedImage, {}};
        return false;
    }
    QString reason;
    if (write_whole_file(path, *text, &reason))
        return true;
    if (failure)
        *failure = {.kind = ExportFailure::WriteFailed, .platform_reason = reason};
    return false;
}

} // namespace

std::optional<QByteArray> hex_file_text(const BufferImage& image, CoreFormat layout)
{
    // About 45 characters a record of eight words or sixteen bytes.
    Records r(qsizetype((image.rom_cells() / 8 + image.eeprom_cells() / 8 + 16) * 48));
    QByteArray text;
    switch (layout) {
    case CoreFormat::Core12: text = layout_12(r, image); break;
    case CoreFormat::Core14: text = layout_14(r, image); break;
    case CoreFormat::Core16: text = layout_16(r, image); break;
    case CoreFormat::Bytes:
        program_bytes(r, image);
        r.end();
        text = r.take();
        break;
    case CoreFormat::Words:
        program_words(r, image);
        r.end();
        text = r.take();
        break;
    }
    if (!r.ok())
        return std::nullopt;
    return text;
}

bool export_hex_file(const BufferImage& image, const QString& path, ExportFailure* failure)
{
    const CoreFormatInfo* format = core_format(image.chip().chip_bit);
    if (!format) {
        if (failure)
            *failure = {ExportFailure::NoLayout, {}};
        return false;
    }
    return write_layout(image, format->format, path, failure);
}
