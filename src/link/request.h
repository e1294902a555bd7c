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
};

// The judgement alone: `text` is all that arrived.
Verdict judge_reply(const QString& text, const Expect& expect);
// The wait's end: the reply is complete.
bool reply_complete(const QString& text, const Expect& expect);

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
