/*
 * Writes program memory, data EEPROM and the ID and configuration words to the chip, and checks
 * each write by reading it back. The program-memory and EEPROM writes stream blocks in answer to
 * the board's replies from next_*_write_reply, one block per reply, until the board reports done
 * or an error, or a unit limit is reached. A read-back through ChipReads then compares every
 * location with the image. Failures go either to receive_failure or to write_failure, which runs
 * the failure action and shows a message. Under the keep policy, the chip's own calibration word
 * or bandgap bits replace the image's before the write.
 */
#include "operations/chip_writes.h"

#include "catalogue/board_model.h"
#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/board_recovery.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "operations/calibration.h"
#include "operations/chip_reads.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "operations/write_plan.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

using namespace write_plan;

ChipWrites::ChipWrites(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip, BufferImage& image,
                       BoardRecovery& recovery, Calibration& calibration, ChipReads& reads, OperationsState& state)
    : ctx_(ctx), link_(link), ex_(ex), chip_(chip), image_(image), recovery_(recovery), calibration_(calibration),
      reads_(reads), state_(state)
{
}

void ChipWrites::show(OpsText status)
{
    ctx_.ui.set_status(ctx_.ed.t(status));
    pump_delay(ctx_.clock, 0);
}

// Passing status_idle as false leaves the status text alone, as check_rom does when the comparison
// fails.
void ChipWrites::write_failure(const QString& caption, const QString& text, bool status_idle)
{
    ex_.failure_action();
    ctx_.ui.message(caption, text, MsgIcon::Error);
    if (status_idle)
        ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
}

// A done reply that reports a restart counts as success only if the recovery brings the board
// back.
bool ChipWrites::after_done(const WriteReply& reply)
{
    if (!reply.restarted())
        return true;
    return recovery_.restart();
}

// ---- Program memory ----

bool ChipWrites::write_rom_chip(bool with_id_config)
{
    QString rom = rom_image(image_, chip_);
    if (keeps_cal_word(ctx_.controls, chip_)) {
        // The chip's own calibration word goes in place of the image's. A
        // chip whose word cannot be read is not written over with a made-up one.
        const std::optional<uint16_t> word = calibration_.read_cal();
        if (!word)
            return false;
        // The word that was read is also kept in the shared operations state.
        state_.osccal_word = word;
        put_cal_word(rom, *word, chip_);
    }
    if (!ex_.open_access())
        return false;
    show(OpsText::WritingRom);

    const CoreFormatInfo* format = core_format(chip_.chip_bit);
    // Read-back is chosen by the core format or by the user's control; it also decides how a short
    // or unfinished stream is judged.
    const bool read_back = (format && format->rom_write_read_back) || ctx_.controls.read_back_writes.checked;
    const int64_t count = rom_write_count(rom, chip_);
    // A count of zero sends no stream, but the read-back check still runs when it is enabled.
    if (count > 0 && !rom_stream(rom, count, read_back))
        return false;
    if (read_back && !check_rom(rom))
        return false;
    // ID and configuration follow here only on cores flagged to write them after a ROM read, and
    // only when the caller asks.
    if (format && format->id_config_after_rom_read && with_id_config && !write18_fuse_chip())
        return false;
    return ex_.close_access();
}

bool ChipWrites::rom_stream(const QString& rom, int64_t count, bool read_back)
{
    // Byte memories use two digits per unit and 32 units per block; the others use four digits and
    // 16 units.
    const bool bytes = rom_unit_digits(chip_) == 2;
    ex_.begin_program_write(count);
    ctx_.ui.set_progress_max(int(count));
    // The board asks for count / 16 blocks; a board that keeps asking is fed
    // blank blocks until this many units, then the read-back decides.
    const int64_t limit = chip_.rom_size + (bytes ? 128 : 64);
    const int units_per_block = bytes ? 32 : 16;
    // Rounded up: 100 units in 16-unit blocks need 7 blocks.
    const int64_t blocks_needed = (count + units_per_block - 1) / units_per_block;
    int64_t blocks_sent = 0;
    int64_t units = 0;
    qsizetype pos = 0; // the digit of the image the next block starts at
    // Every block's reply is awaited, the last one's too, so that nothing is
    // still on its way to the board when the host gives up on the stream.
    for (;;) {
        // The flag tells the exchange whether any block the board needs is still unsent.
        const WriteReply reply = ex_.next_program_write_reply(blocks_sent < blocks_needed);
        if (reply.kind == WriteReply::Kind::None) {
            // The position counts digits from 1, as the board's log would.
            ex_.receive_failure(QStringLiteral("\r\n") + QString::number(pos + 1));
            return false;
        }
        if (reply.kind == WriteReply::Kind::Wrong) {
            ex_.receive_failure();
            return false;
        }
        if (reply.kind == WriteReply::Kind::Error) {
            // An error reply without an address cannot be shown as a ROM write error, so it
            // becomes a plain receive failure.
            if (!reply.names_address()) {
                ex_.receive_failure();
                return false;
            }
            ctx_.clock.sleep_ms(5);
            QString text = ctx_.ed.t(OpsText::RomWriteError)
                               .arg(reply.error_address(ctx_.ed.write_error_previous_address));
            const BoardModel* model = board_model(link_.prog_type());
            if (model && model->development_board)
                text += ctx_.ed.t(OpsText::DevBoardChecklist);
            write_failure(ctx_.ed.t(OpsText::CaptionProgramFailed), text);
            return false;
        }
        if (reply.kind == WriteReply::Kind::Done) {
            // Done before it had every block: with no read-back to tell what
            // the chip holds, that is no success.
            if (blocks_sent < blocks_needed && !read_back) {
                ex_.receive_failure();
                return false;
            }
            return after_done(reply);
        }
        // The limit is checked only after the reply, so a reply that arrives once the limit is
        // reached is still handled first.
        if (units >= limit)
            break;
        const QString block = rom_block(rom, pos, chip_);
        // pos stops advancing at the image's end, so every later block is taken from that same
        // position.
        if (pos < rom.size())
            pos += rom_block_digits;
        ex_.send_block(block);
        ++blocks_sent;
        // Progress is shown in units: on a 14-bit core, pos 64 gives (64 + 1) / 4 = 16.
        ctx_.ui.set_progress(int((pos + 1) / (bytes ? 2 : 4)));
        units += units_per_block;
    }
    // The board never said it was done: only a read-back can tell what the
    // chip now holds.
    if (read_back)
        return true;
    ex_.receive_failure();
    return false;
}

bool ChipWrites::check_rom(const QString& rom)
{
    show(OpsText::CheckingRomWrite);
    // Access is closed and reopened before the read, because ChipReads expects its caller to have
    // opened it.
    if (!ex_.close_access() || !ex_.open_access())
        return false;
    const std::optional<QString> read_back = reads_.read_rom_chip();
    if (!read_back)
        return false;
    const QString& read = *read_back;
    const int w = rom_unit_digits(chip_);
    // Each location is compared as w hex digits through same_hex; the first mismatch is reported
    // with a four-digit address, and the check stops there.
    for (int64_t i = 0; i < chip_.rom_size; ++i) {
        const QString want = rom.mid(qsizetype(i) * w, w);
        const QString got = read.mid(qsizetype(i) * w, w);
        if (same_hex(want, got))
            continue;
        write_failure(ctx_.ed.t(OpsText::CaptionRomCheck),
                      ctx_.ed.t(OpsText::RomCheckError).arg(int_to_hex(i, 4), want, got), false);
        return false;
    }
    return true;
}

// ---- Data EEPROM ----

bool ChipWrites::write_eeprom_chip()
{
    // A chip without EEPROM succeeds without opening access.
    if (chip_.eeprom_size == 0)
        return true;
    show(OpsText::WritingEeprom);
    if (!ex_.open_access())
        return false;
    const QString eeprom = eeprom_image(image_, chip_);
    const int64_t count = eeprom_write_count(eeprom, chip_.eeprom_size);
    // With nothing to write, the result is just the close of access.
    if (count == 0)
        return ex_.close_access();
    if (!eeprom_stream(eeprom, count))
        return false;

    ctx_.ui.idle_progress();
    show(OpsText::CheckingEepromWrite);
    if (!ex_.close_access() || !ex_.open_access())
        return false;
    const std::optional<QString> read_back = reads_.read_eeprom_chip();
    if (!read_back || !ex_.close_access())
        return false;
    const QString& read = *read_back;
    for (int64_t i = 0; i < chip_.eeprom_size; ++i) {
        const QString want = eeprom.mid(qsizetype(i) * 2, 2);
        const QString got = read.mid(qsizetype(i) * 2, 2);
        if (same_hex(want, got))
            continue;
        write_failure(ctx_.ed.t(OpsText::CaptionProgramFailed),
                      ctx_.ed.t(OpsText::EepromCheckError).arg(int_to_hex(i, 4), want, got));
        return false;
    }
    return true;
}

bool ChipWrites::eeprom_stream(const QString& eeprom, int64_t count)
{
    ex_.begin_eeprom_write(count);
    ctx_.ui.set_progress_max(int(count));
    // Example: a 128-byte EEPROM stops after 132 units, at two units per block.
    const int64_t limit = int64_t(chip_.eeprom_size) + 4;
    int64_t units = 0;
    qsizetype pos = 0;
    for (;;) {
        // Here the flag compares units against count, not blocks as the ROM stream does.
        const WriteReply reply = ex_.next_eeprom_write_reply(units < count);
        if (reply.kind == WriteReply::Kind::None || reply.kind == WriteReply::Kind::Wrong) {
            ex_.receive_failure();
            return false;
        }
        // A done reply before every block was asked for is judged by the
        // read-back that always follows, as a stream that never says done.
        if (reply.kind == WriteReply::Kind::Done)
            return after_done(reply);
        if (units >= limit)
            break;
        ex_.send_block(eeprom_block(eeprom, pos));
        ctx_.ui.set_progress(int((pos + 1) / 2));
        // Unlike in the ROM stream, pos keeps advancing past the image's end.
        pos += eeprom_block_digits;
        units += 2;
    }
    // The board never said it was done; the read-back that always follows decides.
    return true;
}

// ---- ID and configuration ----

bool ChipWrites::check_fuses(const ConfigWords& read, const ConfigWords& written, int id_bytes, int words)
{
    // The ID bytes are checked first, numbered from 1, then the configuration words; only the
    // first difference is reported.
    for (int n = 1; n <= id_bytes; ++n) {
        if (read.id_byte(n) == written.id_byte(n))
            continue;
        write_failure(ctx_.ed.t(OpsText::CaptionProgramFailed),
                      ctx_.ed.t(OpsText::IdCheckError)
                          .arg(QString::number(n), int_to_hex(written.id_byte(n), 2), int_to_hex(read.id_byte(n), 2)));
        return false;
    }
    for (int k = 1; k <= words; ++k) {
        if (read.word(k) == written.word(k))
            continue;
        write_failure(ctx_.ed.t(OpsText::CaptionProgramFailed),
                      ctx_.ed.t(OpsText::FuseCheckError)
                          .arg(QString::number(k), int_to_hex(written.word(k), 4), int_to_hex(read.word(k), 4)));
        return false;
    }
    return true;
}

std::optional<ConfigWords> ChipWrites::read_back_fuses()
{
    show(OpsText::CheckingFusesWrite);
    if (!ex_.close_access())
        return std::nullopt;
    const std::optional<ConfigBlock> block = ex_.read_config_block();
    if (!block)
        return std::nullopt;
    return *block;
}

bool ChipWrites::id_sendable()
{
    // Every compared ID byte of the image must be readable before anything is sent; the first one
    // that is not stops the write with a format message.
    for (int n = 1; n <= compared_id_bytes(chip_); ++n)
        if (!image_.id_byte_readable(n)) {
            ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::SendFormat), MsgIcon::Error);
            ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
            return false;
        }
    return true;
}

bool ChipWrites::write18_fuse_chip()
{
    show(OpsText::WritingFuses);
    if (!id_sendable())
        return false;
    const ConfigWords written = config_words(image_);
    // Both passes are sent before a single read-back checks them.
    if (!ex_.write_config(written) || !ex_.write_config_second_pass(written))
        return false;
    const std::optional<ConfigWords> read = read_back_fuses();
    return read && check_fuses(*read, written, compared_id_bytes(chip_), image_.config_word_count());
}

bool ChipWrites::write_fuse_chip()
{
    show(OpsText::WritingFuses);
    if (!id_sendable())
        return false;
    if (keeps_band_gap(ctx_.controls, chip_)) {
        // The chip's factory bandgap bits (the top digit of word 1) are
        // written back, and the image shows them from now on, on the bandgap
        // label too.
        const std::optional<ConfigBlock> block = ex_.read_config_block();
        if (!block)
            return false;
        // Shifting right by 12 keeps bits 15 to 12; for example, 0x3FFF gives 3.
        image_.set_band_gap(block->word(1) >> 12);
    }
    // The bandgap read happens before access is opened for the write.
    if (!ex_.open_access())
        return false;
    const ConfigWords written = config_words(image_);
    if (!ex_.write_config(written))
        return false;
    std::optional<ConfigWords> read = read_back_fuses();
    if (!read)
        return false;
    const int words = image_.config_word_count();
    ConfigWords want = written;
    // With a single configuration word, both sides pass through narrowed_word1 before the
    // comparison, so only the bits it keeps have to match.
    if (words == 1) {
        want.words[0] = narrowed_word1(want.word(1), chip_);
        read->words[0] = narrowed_word1(read->word(1), chip_);
    }
    return check_fuses(*read, want, compared_id_bytes(chip_), words);
}

bool ChipWrites::blank_read18()
{
    show(OpsText::BlankRead18);
    if (!ex_.open_access())
        return false;
    // The program memory read here is discarded and only its success counts; access stays open for
    // the write that follows.
    return reads_.read_rom_chip().has_value();
}
