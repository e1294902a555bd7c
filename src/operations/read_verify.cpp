/*
 * Reads the whole chip into the image and verifies the chip against the image. read_chip reads the
 * configuration block and data EEPROM (skipped for a serial memory) and then program memory, each
 * in its own access. Only once every read has succeeded does it fill a cleared copy of the image,
 * which the image takes over in one step. verify_chip compares configuration, program memory and
 * data EEPROM with the image, gathering each difference into one report. An empty report is
 * success; otherwise the failure action runs and the report is shown as an error.
 */
#include "operations/read_verify.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "image/image_model.h"
#include "link/exchanges.h"
#include "link/link_texts.h"
#include "operations/chip_reads.h"
#include "operations/write_plan.h"
#include "platform/clock.h"
#include "operations/calibration.h"
#include "operations/operations_texts.h"
#include "operations/verify_report.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

namespace {

} // namespace

ReadVerify::ReadVerify(Context& ctx, Exchanges& ex, const Tchip_param& chip, BufferImage& image, ChipReads& reads)
    : ctx_(ctx), ex_(ex), chip_(chip), image_(image), reads_(reads)
{
}

void ReadVerify::status(OpsText text)
{
    ctx_.ui.set_status(ctx_.ed.t(text));
    pump_delay(ctx_.clock, 0);
}

bool ReadVerify::open() { return ex_.open_access(); }

bool ReadVerify::close() { return ex_.close_access(); }

bool ReadVerify::read_chip()
{
    // A chip_bit without a known core format is treated as the 14-bit core's format.
    const CoreFormatInfo& format = core_format_or(chip_.chip_bit, CoreFormat::Core14);
    const bool memory_chip = format.serial_memory;

    status(OpsText::Reading);
    std::optional<ConfigBlock> block;
    QString eeprom;
    if (!memory_chip) {
        block = ex_.read_config_block();
        // The configuration block is read before any access is opened; the EEPROM read then needs
        // an access of its own.
        if (!block || !open())
            return false;
        status(OpsText::ReadingEeprom);
        const std::optional<QString> read = reads_.read_eeprom_chip();
        if (!read || !close())
            return false;
        eeprom = *read;
        status(OpsText::ReadingRom);
    }
    if (!open())
        return false;
    const std::optional<QString> rom = reads_.read_rom_chip();
    if (!rom || !close())
        return false;

    status(OpsText::ReadDone);
    ctx_.ui.set_progress(0);

    // Everything was read: lay the image out anew and fill it, in a copy the
    // image takes over whole.
    BufferImage copy(image_);
    copy.clrbuffer();
    if (!memory_chip) {
        if (chip_.eeprom_size > 0) {
            copy.eeprom_image_hex = eeprom;
            copy.str_eeprom_to_buffer();
        }
        // As read: no mask and no forced bits.
        copy.set_id_bytes(block->id);
        // Words the chip does not have keep their captions, and so does a
        // second word the chip's record leaves out.
        for (int k = 1; k <= copy.config_word_count(); ++k)
            if (k != 2 || copy.fuse_enabled(2))
                copy.set_config_word(k, block->word(k));
    }
    copy.rom_image_hex = *rom;
    copy.str_rom_to_buffer();
    copy.calc_checksum();
    image_.take_content(std::move(copy));
    // Marks that the image now holds what was read from the chip.
    ctx_.image_from_chip = true;
    // The new layout switches serial numbering off, as every clear does.
    image_.serial.inc_enabled = false;
    image_.refresh();

    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    return true;
}

bool ReadVerify::verify_chip()
{

    status(OpsText::VerifyingFuses);
    const std::optional<ConfigBlock> block = ex_.read_config_block();
    if (!block)
        return false;
    QString report = fuse_differences(ctx_.ed, image_, *block);

    const int width = write_plan::rom_unit_digits(chip_);
    QString expected = image_.buffer_rom();
    // Under the keep policy the expected program memory carries the calibration word from the
    // block just read, not the image's own.
    if (keeps_cal_word(ctx_.controls, chip_)) {
        // The chip keeps its own calibration word, which it has just reported.
        write_plan::put_cal_word(expected, cal_word_of(chip_.chip_bit, block->calibration), chip_);
    }
    status(OpsText::VerifyingRom);
    if (!open())
        return false;
    const std::optional<QString> rom = reads_.read_rom_chip();
    if (!rom || !close())
        return false;
    // Compares rom_size words of width digits each. A negative result means there is no
    // difference; otherwise it is the first word that differs.
    const int64_t rom_at = first_difference(expected, *rom, chip_.rom_size, width);
    if (rom_at >= 0)
        report += rom_difference(ctx_.ed, rom_at, expected, *rom, width);

    if (chip_.eeprom_size > 0) {
        if (!open())
            return false;
        const QString expected_eeprom = image_.buffer_eeprom();
        status(OpsText::VerifyingEeprom);
        const std::optional<QString> eeprom = reads_.read_eeprom_chip();
        if (!eeprom || !close())
            return false;
        // Over the chip's EEPROM, however much the board sent.
        const int64_t at = first_difference(expected_eeprom, *eeprom, chip_.eeprom_size, 2);
        if (at >= 0)
            report += eeprom_difference(ctx_.ed, at, expected_eeprom, *eeprom);
    }

    // The report gathers every area that differs, so one error box can list a configuration, a
    // program-memory and an EEPROM difference together.
    status(OpsText::VerifyResult);
    if (report.isEmpty())
        return true;
    ex_.failure_action();
    ctx_.ui.message(ctx_.ed.t(OpsText::VerifyErrorCaption), ctx_.ed.t(OpsText::VerifyErrorHead) + report,
                    MsgIcon::Error);
    return false;
}
