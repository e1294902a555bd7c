/*
 * Erases the chip and checks whether it is blank, through the board exchanges and the shared
 * OperationsState. erase_chip may keep the chip's calibration word: it reads the word into the
 * state and the image, reads the configuration block for the bandgap digit, and erases. It then
 * reopens the access and restores the word via restore_cal with restored_word1. blank_chip sets
 * the ID and configuration flags from the configuration block, then checks program memory
 * (blank_rom) and data EEPROM, each in its own access. Every step stops at the first failed
 * exchange.
 */
#include "operations/erase_blank.h"

#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "link/exchanges.h"
#include "link/link_texts.h"
#include "platform/clock.h"
#include "operations/blank_rules.h"
#include "operations/calibration.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

EraseBlank::EraseBlank(Context& ctx, Exchanges& ex, Calibration& calibration, const Tchip_param& chip,
                       BufferImage& image, OperationsState& state)
    : ctx_(ctx), ex_(ex), calibration_(calibration), chip_(chip), image_(image), state_(state)
{
}

bool EraseBlank::erase_chip()
{
    // Under the keep policy the calibration read comes first; a failed read ends the erase before
    // anything is erased.
    const bool keep = keeps_cal_word(ctx_.controls, chip_);
    if (keep) {
        state_.osccal_word = calibration_.read_cal();
        if (!state_.osccal_word)
            return false;
        image_.set_cal_word(*state_.osccal_word);
    }
    ctx_.ui.set_status(ctx_.ed.t(OpsText::Erasing));

    // The configuration block is read before the erase, so the bandgap digit is the chip's value
    // from before it.
    const std::optional<ConfigBlock> block = ex_.read_config_block();
    if (!block)
        return false;
    // The top digit of configuration word 1: bits 13 and 12 are the bandgap bits.
    const int band_digit = block->word(1) >> 12;

    if (!ex_.open_access() || !ex_.erase())
        return false;
    // Without the keep policy nothing is restored: the erase access is just closed.
    if (!keep)
        return ex_.close_access();
    // The restore runs in a fresh access opened after the erase access is closed.
    if (!ex_.close_access() || !ex_.open_access())
        return false;
    if (chip_.band_gap)
        image_.set_band_gap(band_digit);
    return restore_cal(band_digit);
}

// The bandgap digit replaces the top four bits of the erased word. For example, erased 0x3FFF with
// digit 2 gives 0x2000 | 0x0FFF = 0x2FFF; a chip without bandgap gets the erased word unchanged.
uint16_t EraseBlank::restored_word1(int band_digit) const
{
    const uint16_t erased = uint16_t(chip_.fuse_erased[1]);
    if (!chip_.band_gap)
        return erased;
    return uint16_t(band_digit << 12 | (erased & 0x0FFF));
}

// Only called when the calibration word was read, so osccal_word is set. Protected gets the
// failure action, an error box and the status line Ready before false. Failed returns false with
// nothing more shown here.
bool EraseBlank::restore_cal(int band_digit)
{
    switch (ex_.restore_calibration(*state_.osccal_word, restored_word1(band_digit))) {
    case Exchanges::Restore::Done: break;
    case Exchanges::Restore::Protected:
        ex_.failure_action();
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(OpsText::CalProtectError), MsgIcon::Error);
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
        return false;
    case Exchanges::Restore::Failed: return false;
    }
    return ex_.close_access();
}

bool EraseBlank::blank_chip()
{
    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankChecking));
    pump_delay(ctx_.clock, 0);
    const std::optional<ConfigBlock> block = ex_.read_config_block();
    if (!block)
        return false;
    // The ID counts as blank only when every ID byte reads 0xFF.
    state_.id_blank = std::ranges::all_of(block->id, [](uint8_t b) { return b == 0xFF; });
    state_.config_blank = config_words_blank(chip_, *block);

    if (!ex_.open_access())
        return false;
    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankCheckingRom));
    pump_delay(ctx_.clock, 0);
    if (!blank_rom())
        return false;
    ctx_.ui.idle_progress();
    // The EEPROM check gets an access of its own, opened after the program-memory access is
    // closed.
    if (!ex_.close_access() || !ex_.open_access())
        return false;

    ctx_.ui.set_status(ctx_.ed.t(OpsText::BlankCheckingEeprom));
    pump_delay(ctx_.clock, 0);
    // Sent for every chip: the board's answer decides, also for a chip without EEPROM.
    const std::optional<bool> eeprom_blank = ex_.eeprom_blank();
    if (!eeprom_blank)
        return false;
    state_.eeprom_blank = *eeprom_blank;
    return ex_.close_access();
}

bool EraseBlank::blank_rom()
{
    ex_.begin_program_blank_check(chip_.rom_blank_word);
    // Set before the loop, so only a NotBlank reply clears it.
    state_.rom_blank = true;
    // One step per progress byte; below 255 words the bar does not move.
    const int max = int(std::min<int64_t>(chip_.rom_size / 255, INT32_MAX));
    int position = 0;
    ctx_.ui.set_progress_max(max);
    ctx_.ui.set_progress(position);
    // The board sends far fewer progress bytes than words it checks: more
    // than one per word is a board that will never end the check.
    const int64_t most_progress = chip_.rom_size;
    int64_t progress = 0;
    for (;;) {
        const BlankCheckReply reply = ex_.next_blank_check_reply();
        switch (reply.kind) {
        // Closing the window ends the check.
        case BlankCheckReply::Kind::Closing: return false;
        case BlankCheckReply::Kind::None:
        // No reply or an unexpected one is reported as a receive failure.
        case BlankCheckReply::Kind::Wrong: ex_.receive_failure(); return false;
        case BlankCheckReply::Kind::NotBlank: state_.rom_blank = false; return true;
        case BlankCheckReply::Kind::Blank: return true;
        case BlankCheckReply::Kind::Progress: break;
        }
        // Steps add up across replies. With 4096 words, steps totalling more than 4096 end the
        // check as a receive failure. The bar position is capped at max (16 here).
        progress += reply.steps;
        if (progress > most_progress) {
            ex_.receive_failure();
            return false;
        }
        position = int(std::min<int64_t>(max, int64_t(position) + reply.steps));
        ctx_.ui.set_progress(position);
    }
}
