#pragma once
#include "link/request.h"

#include <QString>

// The replies of the board's streams, judged in one place.

// One reply of a write stream.
struct WriteReply {
    enum class Kind {
        None,  // nothing came (nothing reported yet)
        More,  // the board asks for the next block
        Done,  // the board has all it wants
        Error, // the chip failed a location (program memory only)
        Wrong, // anything else
    };
    Kind kind = Kind::None;
    QString text; // as it came

    // A done reply from a board that restarted during the write: it lost the
    // chip's parameters and wants them again before anything else.
    bool restarted() const;
    // An error reply long enough to name the location it failed at.
    bool names_address() const { return text.size() >= 10; }
    // The location an error reply names; `previous`: the one before it (never
    // below 0000), as the board counts one ahead.
    QString error_address(bool previous) const;
};

// `errors`: the stream reports failed locations (program memory); otherwise
// such a reply is a wrong one.
WriteReply judge_write_reply(const QString& text, bool errors);
// When a write stream's reply is whole. `more_due`: the stream's count says
// the board still wants blocks.
Whole write_reply_whole(const QString& text, bool more_due);

// One reply of the program-memory blank check.
struct BlankCheckReply {
    enum class Kind {
        None,     // nothing came (nothing reported yet)
        Closing,  // the window is closing: the check ends
        Blank,
        NotBlank,
        Progress, // still checking: `steps` progress bytes
        Wrong,
    };
    Kind kind = Kind::None;
    int steps = 0;
};

BlankCheckReply judge_blank_check_reply(const QString& chunk);
// When the blank check's reply so far may be judged.
Whole blank_check_reply_whole(const QString& text);

// The two socket watches of the automatic run.
enum class Socket { Insertion, Removal };
