/*
 * Decides when the text received so far may end a wait, and judges a finished text against an
 * Expect. Lengths are counted in characters of the received text.
 */
#include "link/request.h"

Whole at_least(const QString& text, qsizetype digits) { return text.size() >= digits ? Whole::Yes : Whole::No; }

Whole announcement_whole(const QString& text) { return text.size() >= 4 ? Whole::IfQuiet : Whole::No; }

Whole version_whole(const QString& text) { return text.size() >= 8 ? Whole::IfQuiet : Whole::No; }

Whole reply_whole(const QString& text, const Expect& expect)
{
    // With exactly, only a length equal to digits ends the wait; a longer text stays No, so the
    // wait runs to its timeout.
    if (expect.exactly)
        return text.size() == expect.digits ? Whole::Yes : Whole::No;
    if (text.size() < expect.digits)
        return Whole::No;
    return expect.stands_alone ? Whole::IfQuietBriefly : Whole::Yes;
}

Verdict judge_reply(const QString& text, const Expect& expect)
{
    if (text.isEmpty())
        return Verdict::None;
    if (text.size() < expect.digits)
        return Verdict::Short;
    if (expect.replies.isEmpty())
        return Verdict::Right;
    // Under exactly, only the first digits characters are compared; for example, with digits 2 the
    // text "43FF" is compared as "43".
    const QString reply = expect.exactly ? text.left(expect.digits) : text;
    for (const QString& right : expect.replies)
        if (expect.opens ? reply.startsWith(right) : reply == right)
            return Verdict::Right;
    return Verdict::Wrong;
}
