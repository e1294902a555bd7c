/*
 * Builds the entries of Verify's report. fuse_differences compares the ID bytes and configuration
 * words read back from the chip with the values the image's labels give. first_difference finds
 * the index of the first program location or EEPROM byte that differs. rom_difference and
 * eeprom_difference then cut the two cells at that index into one entry each. Every entry fills
 * one edition text with a place, the expected value and the read value.
 */
#include "operations/verify_report.h"

#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/config_block.h"
#include "operations/operations_texts.h"
#include "operations/write_plan.h"
#include "state/edition.h"

namespace {

// One entry: the entry text's three places filled at once, so that a value
// holding a marker is shown as it stands.
QString entry(const Edition& ed, OpsText text, const QString& where, QStringView expected, QStringView read)
{
    // The three values fill the text's three lowest-numbered markers in order: first the place,
    // then the expected value, then the read value.
    return ed.t(text).arg(where, expected.toString(), read.toString());
}

} // namespace

QString fuse_differences(const Edition& ed, const BufferImage& image, const ConfigBlock& block)
{
    // config_words sets the ID bytes past the core's count to FF, but the loop below stops at
    // compared_id_bytes, so those bytes are never compared.
    const ConfigWords expected = write_plan::config_words(image);
    QString report;
    // ID byte n's two digits start at digit 2*(n-1) of id_digits; byte 3, for example, is digits 4
    // and 5.
    for (int n = 1; n <= write_plan::compared_id_bytes(image.chip()); ++n) {
        // An ID byte that is not hex text matches no chip: it is shown as it stands.
        if (!image.id_byte_readable(n))
            report += entry(ed, OpsText::VerifyIdEntry, QString::number(n), image.id_digits().mid(2 * (n - 1), 2),
                            int_to_hex(block.id_byte(n), 2));
        else if (block.id_byte(n) != expected.id_byte(n))
            report += entry(ed, OpsText::VerifyIdEntry, QString::number(n), int_to_hex(expected.id_byte(n), 2),
                            int_to_hex(block.id_byte(n), 2));
    }
    // Only the words the chip has are compared, although config_words fills all seven.
    for (int k = 1; k <= image.config_word_count(); ++k)
        if (block.word(k) != expected.word(k))
            report += entry(ed, OpsText::VerifyFuseEntry, QString::number(k), int_to_hex(expected.word(k), 4),
                            int_to_hex(block.word(k), 4));
    return report;
}

int64_t first_difference(QStringView expected, QStringView read, int64_t count, int width)
{
    // Location i takes digits i*width to i*width+width-1. With width 4, location 3 is digits 12 to
    // 15. same_hex ignores letter case.
    for (int64_t i = 0; i < count; ++i)
        if (!same_hex(expected.mid(i * width, width), read.mid(i * width, width)))
            return i;
    return -1;
}

QString rom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read, int width)
{
    // The address is also the cell index, so the same index cuts both texts; it is shown as four
    // hex digits.
    return entry(ed, OpsText::VerifyRomEntry, int_to_hex(address, 4), expected.mid(address * width, width),
                 read.mid(address * width, width));
}

QString eeprom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read)
{
    // Two digits a byte, so byte 5 is digits 10 and 11.
    return entry(ed, OpsText::VerifyEepromEntry, int_to_hex(address, 4), expected.mid(address * 2, 2),
                 read.mid(address * 2, 2));
}
