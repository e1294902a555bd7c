#include "link/stream_replies.h"

#include "catalogue/hex_text.h"

#include <algorithm>

namespace {

const QLatin1StringView ask_more("59");
const QLatin1StringView done("50");
const QLatin1StringView failed("4E");
// A board restarted during a write ends its done reply with these two bytes.
const QLatin1StringView restart_mark("3F3F");
const QLatin1StringView blank("59");
const QLatin1StringView blank_too("43");
const QLatin1StringView not_blank("4E");
const QLatin1StringView checking("42");

// The first or the second byte of a stream reply.
bool has_byte(const QString& reply, QLatin1StringView byte)
{
    return QStringView(reply).mid(0, 2) == byte || QStringView(reply).mid(2, 2) == byte;
}

} // namespace

bool WriteReply::restarted() const { return kind == Kind::Done && text.endsWith(restart_mark); }

QString WriteReply::error_address(bool previous) const
{
    // The fourth- and third-last bytes.
    const QString digits = text.mid(text.size() - 8, 4);
    if (!previous)
        return digits;
    return int_to_hex(std::max<int64_t>(hex_to_int(digits) - 1, 0), 4);
}

WriteReply judge_write_reply(const QString& text, bool errors)
{
    WriteReply reply{WriteReply::Kind::None, text};
    if (text.size() < 2)
        return reply;
    const bool error = errors && has_byte(text, failed);
    const bool finished = has_byte(text, done);
    if (text != ask_more && !error && !finished)
        reply.kind = WriteReply::Kind::Wrong;
    else if (error)
        reply.kind = WriteReply::Kind::Error;
    else if (finished)
        reply.kind = WriteReply::Kind::Done;
    else
        reply.kind = WriteReply::Kind::More;
    return reply;
}

Whole write_reply_whole(const QString& text, bool more_due)
{
    if (text.size() < 2)
        return Whole::No;
    // The board asks for a block that the count says is due: sent at once.
    if (more_due && text == ask_more)
        return Whole::Yes;
    // Anything else may go on: a done reply into 3F 3F, an error reply into
    // its address, the 59 after the last block due into 50.
    return Whole::IfQuiet;
}

Whole blank_check_reply_whole(const QString& text)
{
    if (text.size() < 2)
        return Whole::No;
    // Progress asks nothing of the host; the end byte may still be followed
    // by more, which makes the reply wrong.
    for (qsizetype i = 0; i < text.size(); i += 2)
        if (QStringView(text).mid(i, 2) != checking)
            return Whole::IfQuiet;
    return Whole::Yes;
}

BlankCheckReply judge_blank_check_reply(const QString& chunk)
{
    if (chunk.size() < 2)
        return {BlankCheckReply::Kind::None};
    // The last byte ends the check.
    const QStringView last = QStringView(chunk).right(2);
    if (last == not_blank)
        return {BlankCheckReply::Kind::NotBlank};
    if (last == blank || last == blank_too)
        return {BlankCheckReply::Kind::Blank};
    for (qsizetype i = 0; i < chunk.size(); i += 2)
        if (QStringView(chunk).mid(i, 2) != checking)
            return {BlankCheckReply::Kind::Wrong};
    return {BlankCheckReply::Kind::Progress, int(chunk.size() / 2)};
}
