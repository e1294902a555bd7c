#include "operations/calibration_dialog.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/board_command.h"
#include "link/link.h"
#include "operations/calibration.h"
#include "operations/operations_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

CalibrationDialog::CalibrationDialog(Context& ctx, Link& link, Calibration& calibration, const Tchip_param& chip,
                                     BufferImage& image, CommandScope& opener)
    : ctx_(ctx), link_(link), calibration_(calibration), chip_(chip), image_(image), opener_(opener)
{
    // The opcode of the core's calibration word; the 12-bit core's where it keeps none.
    const CoreFormatInfo* format = core_format(chip_.chip_bit);
    opcode = format && !format->cal_opcode.isEmpty() ? QString(format->cal_opcode) : QStringLiteral("0C");
    if (band_gap())
        band_gap_bits = QStringLiteral("11");
}

bool CalibrationDialog::band_gap() const { return chip_.band_gap; }

std::optional<QString> CalibrationDialog::cal_byte_entry(const QString& text) { return hex_entry(text, 2); }

std::optional<QString> CalibrationDialog::band_gap_bits_entry(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c == u'0' || c == u'1')
            digits.append(c);
    if (digits.size() > 2)
        return std::nullopt;
    return digits;
}

void CalibrationDialog::read_calibration()
{
    // The reads make their own link test.
    BoardCommand hold(ctx_, link_, {.hold = CommandScope::BusyOnly, .link_test = false, .collect = false});
    if (!hold)
        return;
    // A port released while the dialog was open is reopened by the port
    // check, and the reopened link shakes hands with collect mode off; the
    // reads need it on.
    if (link_.connected())
        opener_.collect();

    const std::optional<uint16_t> cal = calibration_.read_cal();
    if (!cal) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(OpsText::ReadCalFailed), MsgIcon::Error);
        return;
    }
    cal_byte = int_to_hex(*cal & 0xFF, 2);
    if (!band_gap())
        return;
    const std::optional<uint16_t> word = calibration_.read_bandgap();
    if (!word) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(OpsText::ReadBandgapFailed), MsgIcon::Error);
        return;
    }
    const QString bits = BufferImage::band_gap_text(*word);
    if (!bits.isEmpty())
        band_gap_bits = bits;
}

void CalibrationDialog::store_calibration()
{
    if (cal_byte.isEmpty())
        cal_byte = QStringLiteral("FF");
    // The image's program cells hold four digits: a single typed digit is the
    // byte's low digit.
    image_.set_cal_word(uint16_t(hex4_to_int(opcode + cal_byte.rightJustified(2, u'0'))));
    if (!band_gap())
        return;
    if (band_gap_bits.size() == 2)
        image_.set_band_gap(band_gap_bits.toInt(nullptr, 2));
    else // an entry that is no pair of bits is shown as typed, word 1 unchanged
        image_.set_lab_band(BufferImage::band_prefix() + band_gap_bits);
}
