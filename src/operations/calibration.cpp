/*
 * Reads the chip's factory calibration values over the link for the erase, the program-memory
 * write and the calibration dialog. Both reads first test the link and tell the user when it is
 * down. They then send the chip parameters and fetch the ID and configuration block through
 * read_fuses. read_cal turns the block's calibration byte into a word carrying the core's opcode;
 * read_bandgap returns configuration word 1 and sets the status back to ready. The two keep
 * predicates join the n_calchip control with the chip record's flags.
 */
#include "operations/calibration.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "operations/operations_texts.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

bool keeps_cal_word(const Controls& controls, const Tchip_param& chip)
{
    return controls.n_calchip.checked && chip.cal_word;
}

bool keeps_band_gap(const Controls& controls, const Tchip_param& chip)
{
    return controls.n_calchip.checked && chip.band_gap;
}

uint16_t cal_word_of(int chip_bit, uint8_t byte)
{
    const CoreFormatInfo* format = core_format(chip_bit);
    if (!format || format->cal_opcode.isEmpty())
        return byte;
    // Example: an opcode text "34" gives 0x34, shifted to 0x3400, and a byte 0x5A then yields
    // 0x345A.
    return uint16_t(hex_to_int(QString(format->cal_opcode)) << 8 | byte);
}

Calibration::Calibration(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip)
    : ctx_(ctx), link_(link), ex_(ex), chip_(chip)
{
}

bool Calibration::link_up()
{
    if (link_.connected())
        return true;
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::NotConnectedVerify), MsgIcon::Error);
    return false;
}

std::optional<ConfigBlock> Calibration::read_fuses()
{
    pump_delay(ctx_.clock, 0);
    if (!ex_.send_chip_params())
        return std::nullopt;
    return ex_.read_config_block();
}

std::optional<uint16_t> Calibration::read_cal()
{
    // Only read_cal reopens a released port before its link test; read_bandgap goes straight to
    // the test.
    link_.reconnect_released_port();
    if (!link_up())
        return std::nullopt;
    ctx_.ui.set_status(ctx_.ed.t(OpsText::ReadingCal));
    const std::optional<ConfigBlock> block = read_fuses();
    if (!block)
        return std::nullopt;
    const uint16_t word = cal_word_of(chip_.chip_bit, block->calibration);
    pump_delay(ctx_.clock, 0);
    return word;
}

std::optional<uint16_t> Calibration::read_bandgap()
{
    if (!link_up())
        return std::nullopt;
    ctx_.ui.set_status(ctx_.ed.t(OpsText::ReadingBandgap));
    const std::optional<ConfigBlock> block = read_fuses();
    if (!block)
        return std::nullopt;
    const uint16_t word = block->word(1);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    pump_delay(ctx_.clock, 0);
    return word;
}
