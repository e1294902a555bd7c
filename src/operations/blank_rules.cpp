/*
 * Decides whether a chip's configuration words read erased, and builds two texts: the blank
 * check's report and the question asked when a chip is not blank. Both texts share one line
 * builder and differ only in the program-memory line they pass to it.
 */
#include "operations/blank_rules.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "link/config_block.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "state/edition.h"

namespace {

// Bits 13 and 12 of configuration word 1.
constexpr int32_t band_gap_bits = 0x3000;

} // namespace

bool config_words_blank(const Tchip_param& chip, const ConfigWords& block)
{
    for (int n = 1; n <= ConfigWords::word_count; ++n) {
        if (!chip.fuse_enabled[size_t(n)] || chip.fuse_blank[size_t(n)] < 0)
            continue;
        int32_t mask = chip.fuse_blank[size_t(n)];
        if (n == 1 && chip.band_gap)
            mask &= ~band_gap_bits;
        // Only the masked bits are compared; for example, a mask of 0x3FFF on a bandgap chip
        // becomes 0x0FFF, so word 1 still reads erased when bits 13 and 12 differ.
        if ((int32_t(block.word(n)) & mask) != (chip.fuse_erased[size_t(n)] & mask))
            return false;
    }
    return true;
}

namespace {

QString report_lines(const Edition& ed, const OperationsState& state, OpsText rom)
{
    const QString br = QStringLiteral("\r\n");
    return ed.t(state.id_blank ? OpsText::ReportIdBlank : OpsText::ReportIdNotBlank) + br +
           ed.t(state.config_blank ? OpsText::ReportConfigBlank : OpsText::ReportConfigNotBlank) + br + ed.t(rom) +
           br + ed.t(state.eeprom_blank ? OpsText::ReportEepromBlank : OpsText::ReportEepromNotBlank);
}

} // namespace

QString blank_report(const Edition& ed, const OperationsState& state, const Tchip_param& chip)
{
    OpsText rom = OpsText::ReportRomNotBlank;
    if (state.rom_blank) {
        // For a blank program memory, a chip without a calibration word gets the plain line.
        // Otherwise the line depends on whether the last calibration word read, written as four
        // hex digits, equals the blank word; a word never read counts as unequal.
        if (!chip.cal_word)
            rom = OpsText::ReportRomBlank;
        else if (state.osccal_word && int_to_hex(*state.osccal_word, 4) == chip.rom_blank_word)
            rom = OpsText::ReportRomBlankWithCal;
        else
            rom = OpsText::ReportRomBlankExceptCal;
    }
    return report_lines(ed, state, rom);
}

QString not_blank_question(const Edition& ed, const OperationsState& state)
{
    const OpsText rom = state.rom_blank ? OpsText::ReportRomBlank : OpsText::ReportRomNotBlank;
    return report_lines(ed, state, rom) + ed.t(OpsText::NotBlankQuestion);
}
