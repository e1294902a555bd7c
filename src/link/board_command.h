#pragma once
#include "link/command_scope.h"
#include "link/link_texts.h"

#include <functional>

struct Context;
class Link;

// What a board command checks before it talks to the board, in this order:
// one command at a time (the scope's hold), the port, the option test, the
// link, the command's own pre-check and the chip record. A check that
// refuses has told the user; the command then ends with busy released and
// nothing sent. The commands differ only in these fields:
//   chip commands and Program    the defaults, with the frame's record check
//                                (Program adds its option test, Verify its
//                                text, Write data EEPROM its pre-check)
//   automatic run's start        option test and not-connected message after
//                                the failure action; collect mode once the run
//                                shows itself running
//   version query, upgrade       no link test
//   calibration dialog's opener  BesideBusy, no port check, no link test
//   calibration READ             BusyOnly, no link test; collect mode in the
//                                opener's scope when the link is up
struct Admission {
    CommandScope::Kind hold = CommandScope::Command;
    // Reopens a released port, which may bring the link up.
    bool port_check = true;
    // Before the link test (the programming options); false refuses.
    std::function<bool()> option_test{};
    // Refuses with `not_connected` while the link is down.
    bool link_test = true;
    LinkText not_connected = LinkText::NotConnected;
    // Runs before the not-connected message (the automatic run's failure action).
    std::function<void()> before_not_connected{};
    // After the link test (a chip without data EEPROM); false refuses.
    std::function<bool()> pre_check{};
    // A chip record the command cannot use; true refuses.
    std::function<bool()> refuse_record{};
    // Collect mode on once admitted. Off for a command that switches it on
    // later itself, or in another scope.
    bool collect = true;
};

// A board command held by its scope from the first check to its end. False
// when the admission refused. Once collect mode is on, every way out runs
// the closing step.
class BoardCommand {
public:
    BoardCommand(Context& ctx, Link& link, const Admission& admission);

    explicit operator bool() const { return admitted_; }
    // Collect mode on, for a command admitted without it.
    void collect() { scope_.collect(); }
    // The scope, for a dialog that switches collect mode on in it later.
    CommandScope& scope() { return scope_; }

private:
    bool admit(Context& ctx, Link& link, const Admission& admission);

    CommandScope scope_;
    bool admitted_ = false;
};
