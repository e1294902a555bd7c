#pragma once
#include "link/board_command.h"

#include <QString>

#include <functional>

class BoardRecovery;
struct Context;
class Exchanges;
class Link;
struct Tchip_param;

// Refuses a chip whose record the chip commands cannot use: the
// invalid-record message and the status line idle. True when refused.
bool refuse_unusable_record(const Context& ctx, Exchanges& ex, const Tchip_param& chip);

// The single-step chip commands of the main window.
enum class ChipCommand { Erase, BlankCheck, Read, WriteEeprom, WriteFuses, WriteRom, Verify };

// What a command's operation tells the frame. Every failure has already been
// reported by the step that failed.
struct OpResult {
    enum class Kind {
        Success,
        Failure,        // the frame recovers the board (up to 9 resets)
        FailureHandled, // the operation ended it itself: no recovery resets
    };
    Kind kind = Kind::Failure;
    // For a success whose box shows the operation's own report (Blank check).
    QString report;

    static OpResult success(QString report = {}) { return {.kind = Kind::Success, .report = std::move(report)}; }
    static OpResult failure() { return {.kind = Kind::Failure, .report = {}}; }
    static OpResult failure_handled() { return {.kind = Kind::FailureHandled, .report = {}}; }
    // Steps run in order, stopping at the first false: true is success.
    static OpResult of(bool ok) { return ok ? success() : failure(); }
};
using Operation = std::function<OpResult()>;

// Where a command failed, for a command that treats the two apart (Program
// counts a failed chip only when its set-up succeeded).
enum class FailedIn { SetUp, Operation };

// One command's particulars. The single-step commands take theirs from a
// table (CommandFrame::run(ChipCommand, ...)); Program builds its own.
struct CommandSpec {
    // Its checks before it talks to the board; the frame adds the chip
    // record's.
    Admission admission;
    Operation operation;
    // The success report; none when empty.
    std::function<void(const OpResult&)> on_success;
    // After a failure: defaults to the recovery resets.
    std::function<void(FailedIn)> on_failure;
};

// The frame every chip command runs in: one command at a time, the link made
// sure of, collect mode, the chip set-up, the operation, the report, the
// recovery after a failure, and the closing step ("01" and the watchdog) on
// every path once collect mode is on.
class CommandFrame {
public:
    CommandFrame(Context& ctx, Link& link, Exchanges& ex, BoardRecovery& recovery, const Tchip_param& chip);

    // Runs a single-step command: its link-down text, its pre-check and its
    // success ending come from the command table.
    void run(ChipCommand command, const Operation& operation);
    // Runs a command with its own particulars.
    void run(const CommandSpec& spec);

    // The chip set-up: the parameter block (03), the ID and configuration
    // block (0D) and the device-ID check with its Yes/No question. False after
    // a failed exchange (reported) or a No. Needs collect mode.
    bool write_chip_message();
    // Refuses a chip whose record the chip commands cannot use.
    bool refuse_record();

private:
    void succeed(ChipCommand command, const OpResult& result);

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    BoardRecovery& recovery_;
    const Tchip_param& chip_;
};
