#include "link/request.h"

bool reply_complete(const QString& text, const Expect& expect)
{
    return expect.exactly ? text.size() == expect.digits : text.size() >= expect.digits;
}

Verdict judge_reply(const QString& text, const Expect& expect)
{
    if (text.isEmpty())
        return Verdict::None;
    if (text.size() < expect.digits)
        return Verdict::Short;
    if (expect.replies.isEmpty())
        return Verdict::Right;
    const QString reply = expect.exactly ? text.left(expect.digits) : text;
    for (const QString& right : expect.replies)
        if (expect.opens ? reply.startsWith(right) : reply == right)
            return Verdict::Right;
    return Verdict::Wrong;
}
