#pragma once
#include "link/config_block.h"

#include <QString>

#include <cstdint>
#include <optional>

struct Context;
struct Controls;
class Exchanges;
class Link;
struct OperationsState;
struct Tchip_param;

// The keep policy: with n_calchip ticked, a chip's own factory values stay
// when it is erased and written, instead of the image's.
// The calibration word (last program location) of a chip that has one.
bool keeps_cal_word(const Controls& controls, const Tchip_param& chip);
// The bandgap bits (bits 13 and 12 of configuration word 1) of a chip that has them.
bool keeps_band_gap(const Controls& controls, const Tchip_param& chip);

// The calibration word for a calibration byte: the core format's opcode
// (0C 12-bit, 34 14-bit) as its high byte; the byte alone for any other core.
uint16_t cal_word_of(int chip_bit, uint8_t byte);

// The chip's own calibration values, read from the board for the erase, the
// program-memory write and the calibration dialog. Both reads give nothing
// when nothing could be read; they have then told the user why.
class Calibration {
public:
    Calibration(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip);

    // Both run in collect mode, inside the command that calls them (the
    // frame, or the calibration dialog's opener).
    // The calibration word (see cal_word_of). Reopens a released port first
    // and refuses while the link is down.
    std::optional<uint16_t> read_cal();
    // Configuration word 1. Refuses while the link is down, without a port
    // check.
    std::optional<uint16_t> read_bandgap();

private:
    // The link-down refusal of both reads; true when the link is up.
    bool link_up();
    // The chip's parameters, then the ID and configuration block; nothing on failure.
    std::optional<ConfigBlock> read_fuses();

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    const Tchip_param& chip_;
};
