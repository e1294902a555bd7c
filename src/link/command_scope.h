#pragma once

struct Context;
class Link;

// One command with the board at a time, and the command's way out.
//
// A command makes one scope on its first line and returns at once when the
// scope refuses:
//
//     CommandScope scope(link, CommandScope::Command);
//     if (!scope)
//         return;                 // another command holds busy: nothing shown
//     link.reconnect_released_port();
//     if (!link.connected()) { ...message...; return; }  // busy released only
//     scope.collect();            // from here every exit runs the closing step
//     ...exchanges...
//
// Every way out of the scope (return, failure, an error that escapes) runs,
// when collect() was called, the closing step: collect mode off, "01" to the
// board (no reply awaited) and the watchdog re-armed. A scope that took busy
// then releases it through Context::release_busy(), which also takes a file
// reload that fell due meanwhile. A scope that never reached collect() only
// releases busy: no "01", the watchdog untouched. A scope whose port is not
// open when it ends (released while it was open, as the idle release does
// beside the calibration dialog, or lost with its USB adapter) only switches
// collect mode off: nothing is sent and no board is waited for.
//
// collect() first lets the idle handshake answer the board's announcement
// after the previous command's "01", if that is still due (bounded), so that
// the announcement does not land in this command's reply.
//
// From collect() to its end a Command scope also sets Context::command_running:
// the chip boxes, the port and the model stay as they are (their handlers
// return without effect and the window greys their controls). The busy-only
// holds lock nothing, so typing in the chip box goes on during an idle release.
class CommandScope {
public:
    enum Kind {
        // A board command: takes busy or refuses while it is held; collect()
        // switches collect mode on, arms the closing step and locks the
        // selection and the port.
        Command,
        // Takes busy or refuses while it is held; no collect mode, no closing
        // step (model choice, user's board search, idle release, calibration READ).
        BusyOnly,
        // Like BusyOnly, but never refuses: it shares a hold its caller already
        // has and then leaves busy to that caller (the board search run from
        // the search command, or silently from the watchdog).
        JoinBusy,
        // Refuses while busy is held but does not take it; collect() and the
        // closing step as for Command (the calibration dialog's opener, whose
        // dialog makes its own BusyOnly holds).
        BesideBusy,
    };

    CommandScope(Link& link, Kind kind);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // False when the scope refused: the command returns without effect.
    explicit operator bool() const { return admitted_; }
    // Collect mode on; the closing step now runs on every way out.
    // Only for Command and BesideBusy.
    void collect();
    bool collecting() const { return collecting_; }

private:
    Link& link_;
    Context& ctx_;
    Kind kind_;
    bool admitted_ = false;
    bool took_busy_ = false;
    bool collecting_ = false;
    bool locked_ = false; // set Context::command_running
};
