#pragma once
#include "link/command_table.h"

#include <QString>
#include <QStringList>

// One request to the board and what it expects back. Exchanges::request sends
// it, pauses, waits for the reply, judges it and reports a failure; each named
// request of Exchanges is one of these.

// How a reply is judged.
enum class Verdict {
    Right, // complete and one of the expected replies
    Wrong, // complete, but not an expected reply
    Short, // something came, fewer digits than a complete reply has
    None,  // nothing came
};

struct Expect {
    // A reply is complete with this many digits.
    qsizetype digits = 2;
    // The wait ends only at exactly `digits`: more is a reply the wait cannot
    // tell is complete, and it runs to its timeout. What lies behind `digits`
    // is dropped.
    bool exactly = false;
    // The right replies; empty: any complete reply is right.
    QStringList replies;
    // The right replies open the reply rather than make all of it.
    bool opens = false;
    // The reply must stand alone: it is whole once the line has been quiet
    // briefly behind it (board::brief_quiet_us), and all that came by then is
    // judged, so a byte right behind it makes it wrong.
    bool stands_alone = false;
};

// The judgement alone: `text` is all that arrived.
Verdict judge_reply(const QString& text, const Expect& expect);

// When a wait may take what has come as the whole reply.
enum class Whole {
    No,      // more is due
    Yes,     // complete by its content (its length, its last bytes): at once
    IfQuiet, // it may go on: whole once the line has been quiet for board::quiet_ms
    IfQuietBriefly, // complete, unless a byte follows at once: whole after board::brief_quiet_us
};
Whole reply_whole(const QString& text, const Expect& expect);
// Whole at `digits` or more, at once.
Whole at_least(const QString& text, qsizetype digits);
// The board's announcement after a reset: one is four digits, and a second
// one may be right behind it.
Whole announcement_whole(const QString& text);
// The firmware version: at least four characters, and all that the board sends.
Whole version_whole(const QString& text);

struct Request {
    // The request and, sent right behind it, its data (empty: none).
    QString command;
    QString data;
    CommandTiming timing;
    Expect expect;
    // Queued chunks land before the reply is awaited, and are dropped.
    bool drain_first = false;
    // A failed request's message names the command (and a wrong reply), in
    // the edition whose messages carry details.
    bool detailed = false;
    // A failed request is reported (the failure action and the receive-error
    // message); off for a caller that reports its own way.
    bool report = true;
};

struct Reply {
    Verdict verdict = Verdict::None;
    // A complete reply as it came (Right, Wrong); empty otherwise.
    QString text;
    explicit operator bool() const { return verdict == Verdict::Right; }
};
