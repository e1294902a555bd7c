#pragma once
#include "link/stream_replies.h"
#include "operations/program_sequence.h"
#include "production/chip_count.h"

#include <QString>

#include <functional>

struct Context;
struct Edition;
struct ProductionState;
struct Tchip_param;
class BoardRecovery;
class Counters;
class Exchanges;
class ImageFiles;
class Link;
class SerialStep;

// Button10's caption: the run's state as the operator sees it.
QString button10_caption(const Edition& ed, const ProductionState& state);

// The automatic production run: it waits for a chip in the socket (the board
// reports it on command 12), programs it, counts it and waits for it to be
// taken out (command 13), chip after chip, until the operator stops it with
// Button10 or the main window closes. It holds busy from its start to its end
// and keeps the window alive while it waits, so the stop click reaches it.
class AutoProgram {
public:
    AutoProgram(Context& ctx, Link& link, Exchanges& ex, BoardRecovery& recovery, const Tchip_param& chip,
                ProductionState& state, Counters& counters, SerialStep& serial, ImageFiles& files);

    // The per-chip programming by the options the chip started with: true
    // when the chip passed; each failing step has reported itself.
    std::function<bool(const ProgramOptions&)> program_chip;

    // The mode switch N_autoprog: refused while a run is going; switching it
    // on warns about a one-time-programmable chip and notes ICSP.
    void toggle_automatic_mode();
    // Starts a run, or asks the running one to stop.
    void start_stop_automatic_run();
    bool running() const;

    // One insertion or removal watch (Exchanges::watch_socket). The wait for
    // the chip has no limit; it returns false at once, without a message,
    // when a stop has been asked for. A wrong or missing reply is a receive
    // error (reported, board reset).
    bool chip_inserted();
    bool chip_removed();

private:
    // Brings the board back after a stop, an unreadable ID block or a failed
    // chip: resets, then the parameter block again, up to three passes; at
    // once out when the window is closing. The reset also ends a socket
    // watch the board still runs.
    void recover();
    // The loop itself, once the board has the parameter block.
    void run_cycles();
    // One chip, from the ID block to the closing of its access. False
    // when the board was reset and wants its parameter block again.
    bool one_chip(const ProgramOptions& options);
    // The removal prompt (with the pass sound after a chip) and its watch.
    void wait_for_removal(bool prompt_sound);
    bool socket_detect(Socket which);
    // The end steps the run owns (the scope adds collect mode off, "01",
    // the watchdog and busy).
    void finish();

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    BoardRecovery& recovery_;
    const Tchip_param& chip_;
    ProductionState& state_;
    ChipCount count_;
    ImageFiles& files_;
    // The board was reset by a failed exchange and may have lost the chip's
    // parameters: the next cycle gives them again before it waits.
    bool params_lost_ = false;
    // A removal watch failed without a stop: the chip may still be seated,
    // and must not be found again as the next one.
    bool removal_due_ = false;
};
