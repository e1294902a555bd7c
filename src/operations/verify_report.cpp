#include "operations/verify_report.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/config_block.h"
#include "operations/operations_texts.h"
#include "state/edition.h"

namespace {

// One entry: the entry text's three places filled at once, so that a value
// holding a marker is shown as it stands.
QString entry(const Edition& ed, OpsText text, const QString& where, QStringView expected, QStringView read)
{
    return ed.t(text).arg(where, expected.toString(), read.toString());
}

} // namespace

bool same_hex(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString fuse_differences(const Edition& ed, const BufferImage& image, const ConfigBlock& block)
{
    const CoreFormatInfo& format = core_format_or(image.chip().chip_bit, CoreFormat::Core14);
    const int id_bytes = format.id_label_digits() / 2;
    const int words = format.config_words_fixed ? format.config_words : image.fuse_enabled(2) ? 2 : 1;
    const QStringView ids = block.id_bytes;
    const QString expected_ids = image.id_digits();

    QString report;
    for (int k = 0; k < id_bytes; ++k) {
        const QStringView want = QStringView(expected_ids).mid(2 * k, 2);
        const QStringView got = ids.mid(2 * k, 2);
        if (!same_hex(want, got))
            report += entry(ed, OpsText::VerifyIdEntry, QString::number(k + 1), want, got);
    }
    for (int k = 1; k <= words; ++k) {
        const QString got = block.word(k);
        const QString want = image.fuse_digits(k);
        if (!same_hex(want, got))
            report += entry(ed, OpsText::VerifyFuseEntry, QString::number(k), want, got);
    }
    return report;
}

int64_t first_difference(QStringView expected, QStringView read, int64_t count, int width)
{
    for (int64_t i = 0; i < count; ++i)
        if (!same_hex(expected.mid(i * width, width), read.mid(i * width, width)))
            return i;
    return -1;
}

QString rom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read, int width)
{
    return entry(ed, OpsText::VerifyRomEntry, int_to_hex(address, 4), expected.mid(address * width, width),
                 read.mid(address * width, width));
}

QString eeprom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read)
{
    return entry(ed, OpsText::VerifyEepromEntry, int_to_hex(address, 4), expected.mid(address * 2, 2),
                 read.mid(address * 2, 2));
}
