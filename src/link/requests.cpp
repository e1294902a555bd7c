// The board's requests, each one a Request run by the primitive.
#include "link/exchanges.h"

#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "link/chip_block.h"
#include "link/link.h"
#include "platform/clock.h"
#include "state/context.h"

#include <algorithm>

namespace {

// A plain request: one command, one byte back, and nothing behind it.
Request plain(const char* command, const char* reply)
{
    Request r;
    r.command = QLatin1String(command);
    r.timing = board::plain;
    r.expect.replies = {QLatin1String(reply)};
    r.expect.stands_alone = true;
    r.drain_first = true;
    r.detailed = true;
    return r;
}

// A request whose reply is a single byte standing alone, judged by its caller's table.
Request one_byte(QString command, const CommandTiming& timing, QStringList replies)
{
    Request r;
    r.command = std::move(command);
    r.timing = timing;
    r.expect.replies = std::move(replies);
    r.expect.stands_alone = true;
    return r;
}

// A chunk of a memory read, the socket watch's acceptance: whatever came.
Whole any_bytes(const QString& rx) { return at_least(rx, 2); }

} // namespace

Reply Exchanges::request(const Request& r)
{
    if (r.drain_first) {
        // Chunks already queued land in the accumulator here and are dropped
        // when the request clears it.
        ctx_.clock.process_events();
    }
    if (r.data.isEmpty()) {
        link_.send_command(r.command, r.timing.settle_ms);
    } else {
        // The data goes right behind the command; the settle follows both.
        link_.send_command(r.command, 0);
        link_.send_hex(r.data);
        ctx_.clock.pause_ms(r.timing.settle_ms);
    }
    link_.reply_wait(r.timing.wait, [&r](const QString& rx) { return reply_whole(rx, r.expect); });
    Reply reply;
    reply.verdict = judge_reply(link_.rx(), r.expect);
    if (reply.verdict == Verdict::Right || reply.verdict == Verdict::Wrong) {
        reply.text = link_.take_rx();
        if (r.expect.exactly)
            reply.text = reply.text.left(r.expect.digits);
    }
    if (!reply && r.report) {
        QString detail;
        if (r.detailed)
            detail = QStringLiteral("\r\n") + r.command + reply.text;
        receive_failure(detail);
    }
    return reply;
}

bool Exchanges::open_access() { return bool(request(plain("04", "56"))); }

bool Exchanges::close_access() { return bool(request(plain("05", "76"))); }

bool Exchanges::erase() { return bool(request(plain("0E", "59"))); }

bool Exchanges::send_chip_params()
{
    // A record that cannot make a sound block is refused before anything is
    // sent; the board is fine, so it is not reset.
    const QString key = invalid_block_key(chip_);
    if (!key.isEmpty()) {
        invalid_record_message(key);
        return false;
    }
    return bool(request(one_byte(chip_info_block(), board::chip_info, {QStringLiteral("49")})));
}

std::optional<ConfigBlock> Exchanges::read_config_block()
{
    if (!open_access())
        return std::nullopt;
    Request r;
    r.command = QStringLiteral("0D");
    r.timing = board::read_fuses;
    r.expect = {ConfigBlock::digits, true, {QStringLiteral("43")}, true};
    const Reply reply = request(r);
    if (!reply)
        return std::nullopt;
    std::optional<ConfigBlock> block = parse_config_block(reply.text);
    if (!block || !close_access())
        return std::nullopt;
    return block;
}

Exchanges::Restore Exchanges::restore_calibration(uint16_t cal_word, uint16_t word1)
{
    Request r = one_byte(restore_calibration_command(cal_word, word1), board::restore_cal, {QStringLiteral("59")});
    r.report = false;
    const Reply reply = request(r);
    if (reply)
        return Restore::Done;
    // The chip's code protection keeps its calibration word.
    if (reply.text == QLatin1String("43") || reply.text == QLatin1String("46"))
        return Restore::Protected;
    receive_failure();
    return Restore::Failed;
}

QString restore_calibration_command(uint16_t cal_word, uint16_t word1)
{
    return QStringLiteral("0A") + int_to_hex(cal_word, 4) + int_to_hex(word1, 4);
}

std::optional<bool> Exchanges::eeprom_blank()
{
    const QString blank = QStringLiteral("59");
    Request r = one_byte(QStringLiteral("10"), board::with_reply_bytes, {blank, QStringLiteral("4E")});
    r.drain_first = true;
    const Reply reply = request(r);
    if (!reply)
        return std::nullopt;
    return reply.text == blank;
}

bool Exchanges::write_config(const ConfigWords& values)
{
    Request r = one_byte(QStringLiteral("093030"), board::write_fuses, {QStringLiteral("59")});
    r.data = config_write_block(values);
    return bool(request(r));
}

bool Exchanges::write_config_second_pass(const ConfigWords& values)
{
    Request r = one_byte(QStringLiteral("110000"), board::write_fuses, {QStringLiteral("59")});
    r.data = config_second_pass_block(values);
    return bool(request(r));
}

std::optional<QString> Exchanges::read_stream(const QString& command, const CommandTiming& timing, qsizetype digits,
                                             const ReadProgress& progress, ReadFailure failure)
{
    link_.send_command(command, timing.settle_ms);
    if (progress.started)
        progress.started();
    const auto fail = [&](const QString& text) {
        switch (failure) {
        case ReadFailure::Plain: receive_failure(); break;
        case ReadFailure::WithText: receive_failure(text); break;
        case ReadFailure::KeepStatus:
            failure_action();
            receive_error_message();
            break;
        }
        return std::nullopt;
    };
    // Each chunk has its own wait.
    QString text;
    while (text.size() < digits) {
        link_.reply_wait(timing.wait, any_bytes);
        if (any_bytes(link_.rx()) != Whole::Yes)
            return fail(text);
        text += link_.take_rx();
        if (progress.got)
            progress.got(text.size());
    }
    // More than the memory holds, at once or right behind it: a stray byte
    // came in front of the reply or inside it, and every cell after it would
    // be shifted. Nothing of such a read is taken.
    link_.reply_wait({timing.wait.interval_ms, 1}, [](const QString&) { return Whole::IfQuietBriefly; });
    text += link_.take_rx();
    if (text.size() != digits)
        return fail(text);
    return text;
}

std::optional<QString> Exchanges::read_program_memory(qsizetype digits, const ReadProgress& progress)
{
    return read_stream(QStringLiteral("0B"), board::read_rom, digits, progress, ReadFailure::Plain);
}

std::optional<QString> Exchanges::read_eeprom(qsizetype digits, const ReadProgress& progress)
{
    return read_stream(QStringLiteral("0C"), board::read_eeprom, digits, progress, ReadFailure::WithText);
}

std::optional<QString> Exchanges::read_firmware(qsizetype digits, const ReadProgress& progress)
{
    return read_stream(QStringLiteral("0B"), board::firmware_read, digits, progress, ReadFailure::KeepStatus);
}

void Exchanges::begin_program_write(int64_t units)
{
    link_.send_command(QStringLiteral("07") + int_to_hex(units, 4), board::write_rom.settle_ms);
}

void Exchanges::begin_eeprom_write(int64_t units)
{
    link_.send_command(QStringLiteral("08") + int_to_hex(units, 4), board::write_eeprom.settle_ms);
}

WriteReply Exchanges::next_write_reply(const CommandTiming& timing, bool errors, bool more_due)
{
    link_.reply_wait(timing.wait, [more_due](const QString& rx) { return write_reply_whole(rx, more_due); });
    if (link_.rx().size() < 2)
        return {};
    return judge_write_reply(link_.take_rx(), errors);
}

WriteReply Exchanges::next_program_write_reply(bool more_due)
{
    return next_write_reply(board::write_rom, true, more_due);
}

void Exchanges::begin_firmware_write()
{
    // The boot loader counts the words itself: the request's count is fixed.
    link_.send_command(QStringLiteral("072000"), board::firmware_block.settle_ms);
}

WriteReply Exchanges::next_firmware_write_reply(bool more_due)
{
    return next_write_reply(board::firmware_block, false, more_due);
}

WriteReply Exchanges::next_eeprom_write_reply(bool more_due)
{
    return next_write_reply(board::write_eeprom, false, more_due);
}

void Exchanges::send_block(const QString& block) { link_.send_command(block, 0); }

void Exchanges::begin_program_blank_check(const QString& blank_word)
{
    link_.send_command(QStringLiteral("0F") + blank_word.left(2), board::blank_rom.settle_ms);
}

BlankCheckReply Exchanges::next_blank_check_reply()
{
    // Closing the window ends the wait at once.
    link_.reply_wait(board::blank_rom.wait, [this](const QString& rx) {
        return ctx_.app_closing ? Whole::Yes : blank_check_reply_whole(rx);
    });
    if (ctx_.app_closing)
        return {BlankCheckReply::Kind::Closing};
    if (link_.rx().size() < 2)
        return {};
    return judge_blank_check_reply(link_.take_rx());
}

Exchanges::Watch Exchanges::watch_socket(Socket which, const std::function<bool()>& stop_asked)
{
    const CommandTiming& t = board::socket_watch;
    link_.send_command(which == Socket::Insertion ? QStringLiteral("12") : QStringLiteral("13"), t.settle_ms);
    link_.reply_wait(t.wait, any_bytes);
    // An adapter may hand over the acceptance and the chip report in one
    // piece: what follows the acceptance is left for the chip wait.
    if (!link_.rx().startsWith(QLatin1String("41"))) {
        link_.clear_rx();
        receive_failure();
        return Watch::Failed;
    }
    link_.take_rx_head(2);
    pump_delay(ctx_.clock, 60);

    // The chip may take any time to come or go: the wait has no limit, and
    // keeps the window alive so that a stop gets through. The report's
    // first byte decides, and what the board sends behind it is dropped with
    // it, never left for the acknowledgement's reply: once it has come, the
    // wait is for a quiet line, bounded as a reply's, and no stop breaks it.
    int64_t report_since = -1;
    while (!link_.reply_ended(link_.rx().isEmpty() ? Whole::No : Whole::IfQuiet)) {
        if (report_since >= 0 && ctx_.clock.now_ms() - report_since >= t.wait.interval_ms)
            break;
        ctx_.clock.sleep_ms(2);
        pump_delay(ctx_.clock, 2);
        ctx_.clock.process_events();
        // A pulled adapter: the report can never come, and the board is gone.
        if (link_.port_lost()) {
            receive_failure();
            return Watch::Failed;
        }
        if (!link_.rx().isEmpty()) {
            if (report_since < 0)
                report_since = ctx_.clock.now_ms();
        } else if (stop_asked()) {
            return Watch::Stopped;
        }
    }
    if (!link_.take_rx().startsWith(QLatin1String("59"))) {
        receive_failure();
        return Watch::Failed;
    }
    // The host's acknowledgement, echoed.
    if (!request(one_byte(QStringLiteral("50"), t, {QStringLiteral("50")})))
        return Watch::Failed;
    return Watch::Seen;
}

bool Exchanges::start_boot_loader()
{
    Request r = one_byte(QStringLiteral("55"), board::boot_loader, {QStringLiteral("55")});
    r.report = false;
    return bool(request(r));
}

Exchanges::Version Exchanges::read_version(const std::function<void()>& sent)
{
    link_.send_command(QStringLiteral("15"), board::version.settle_ms);
    if (sent)
        sent();
    link_.reply_wait(board::version.wait, version_whole);
    Version version;
    version.whole = version_whole(link_.rx()) != Whole::No;
    if (version.whole)
        version.text = QString::fromLatin1(hex_to_chars(link_.take_rx()));
    return version;
}
