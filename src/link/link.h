#pragma once
#include "catalogue/board_model.h"
#include "link/command_table.h"
#include "link/link_texts.h"
#include "link/request.h"
#include "platform/clock.h"

#include <QString>

#include <functional>
#include <memory>

struct Context;
class SerialPort;

// The lowest layer of the link with the board: the port, hex text out and in,
// the idle handshake, the board reset, the reply waits and the three timers.
// Collect mode and busy are switched by CommandScope, never by hand.
class Link {
public:
    Link(Context& ctx, SerialPort& port);
    ~Link();

    // --- state (all on the main thread) ---
    bool collecting() const { return rx_capture_; }
    // The board announced itself and answered the handshake.
    bool connected() const { return board_connected_; }
    // Start-up's silent search is pending: the watchdog searches instead of complaining.
    bool auto_find_pending() const { return auto_find_pending_; }
    void set_auto_find_pending(bool pending) { auto_find_pending_ = pending; }
    // Programmer model 1..4; the reference lives as long as the link.
    const int& prog_type() const { return prog_type_; }
    void set_prog_type(int model) { prog_type_ = model; }
    // N18 checked: the program closed the port.
    bool port_released() const { return port_released_; }
    // The port went away under the program (a pulled USB adapter) and has not
    // been opened since: nothing reaches the board, so a command sends no more
    // and ends.
    bool port_lost() const { return port_lost_; }
    const QString& comm_name() const { return comm_name_; }
    void set_comm_name(const QString& name) { comm_name_ = name; }

    void start_watchdog();
    bool watchdog_armed() const;
    bool idle_release_armed() const;
    int idle_release_interval() const;

    // The silent board search that the watchdog runs while auto_find_pending is set.
    void set_silent_search(std::function<void()> search) { silent_search_ = std::move(search); }

    // --- what the board sends ---
    void receive(const QByteArray& chunk); // Comm1ReceiveData

    bool reset_and_identify();
    // Board resets until one succeeds, at most `tries` (board::reset_tries
    // after a failed step); each command calls it where its recovery lies.
    bool reset_until_ok(int tries);

    // --- port ---
    // Reopens a released port for a command and waits for the board's
    // handshake, trying a few times; not a port the same command lost.
    void reconnect_released_port();
    // Reopens a released port before a port command; returns false when the
    // open failed, which only the reset command reports.
    bool reopen_port(const QString& status_text, bool report_open_error = false);
    // The user closed the port: DTR low, the port closed, the link down and
    // the port released until a command or the user reopens it.
    void release_port();
    // Opens the port with the idle release stopped and raises DTR, which
    // restarts the board; false when the open failed. await_handshake follows.
    bool open_for_handshake(int settle_ms);
    // After the port was (re)opened or switched: the link is down until the
    // board's fresh announcement is answered; the watchdog covers it.
    void await_handshake();

    // One probe of the board search: opens `name` with DTR raised and collects
    // what the board announces within the probe's time.
    QString probe_port(const QString& name);
    // Opens the port the search ends on, with DTR raised, and keeps it: a port
    // that had been released is released no longer.
    void keep_search_port(int settle_ms);
    // The search has ended (found or not): back to the idle handshake, watchdog armed.
    void end_search();
    // The model choice's restart: DTR pulse, the link down until the chosen
    // model announces itself, the watchdog armed.
    void restart_for_model(const QString& status_text);

    // The firmware upgrade's restart: DTR held low, then raised, and what the
    // board announced within the wait (a second announcement makes 8 digits).
    QString restart_for_announcement();

    void watchdog_expired();
    void reply_timed_out();
    void idle_release_due();

    // The announcement of a model ("4202".."4205"); empty for another number.
    static QString board_id_of(int model);
    QString board_id_text() const;
    enum class Line { Connected, ConnectedByReset, Failed, Closed };
    // Sets Label10 to the model's text; a model outside 1..4 leaves it unchanged.
    void show_model_line(Line line);

    // Port operations under the link's rules: a name from the settings file or
    // the port box must be a plain device name.
    bool open_port(QString* error = nullptr);
    // Opens the port, lets it settle and raises DTR, which restarts the board;
    // false (and nothing more) when the open failed.
    bool open_raised(int settle_ms);
    void close_port();
    void set_dtr(bool on);

private:
    friend class CommandScope;
    // The requests, by name, are the way to the board from outside the link:
    // the bytes on the wire and the reply accumulator are the link's own.
    friend class Exchanges;
    friend struct LinkWire;       // tests: the wire as the board sees it

    void send_hex(const QString& text);
    // Clears the accumulator, sends the command and pauses for its settle time.
    void send_command(const QString& command, int settle_ms);
    // Waits until the accumulator holds a whole reply by `whole`, or the reply
    // timeout passes, running the message loop; the accumulator then holds
    // what arrived. A reply that may go on is whole once the line is quiet.
    void reply_wait(const ReplyWait& wait, const std::function<Whole(const QString&)>& whole);
    // The reply is whole now: complete by its content, or it may go on and
    // the line has been quiet long enough for its form.
    bool reply_ended(Whole whole) const;
    // How much longer the line must stay quiet for a reply of this form.
    int64_t quiet_left_us(Whole whole) const;
    // How long a wait may sleep before it looks again.
    int poll_time(const ReplyWait& wait, Whole whole) const;
    // The reply accumulator, upper-case hex.
    const QString& rx() const { return rx_hex_; }
    void clear_rx() { rx_hex_.clear(); }
    // The reply so far; the accumulator is cleared.
    QString take_rx();
    // The first `digits` of the reply; what came behind them stays for the next wait.
    QString take_rx_head(qsizetype digits);

    // Collect mode on: received text goes to the accumulator.
    void start_collecting() { set_capture(true); }
    // In collect mode the waits count digits, so the port hands on every read
    // at once; the idle handler judges each piece alone and gets whole pieces.
    void set_capture(bool on);
    // A command's last step: collect mode off, "01" to the board, watchdog
    // armed. A port that is not open (released, or lost during the command)
    // gets nothing: no "01", no box for it, and no board is waited for.
    void closing_step();
    // The board announces itself after the closing "01": a command about to
    // switch collect mode on lets the idle handshake answer it first, or the
    // announcement would land in the command's reply. Bounded.
    void await_announcement();
    bool announcement_due() const { return announcement_due_since_ >= 0; }
    // The reset's identity wait: its own rhythm, with a pump between polls.
    void identity_wait();
    // The idle handler's three tests, on one piece of what the board sent.
    void idle_piece(const QString& text);
    // After a write that awaits the board's answer: the watchdog, unless the
    // write found the port lost.
    void await_reply_unless_lost();

    Context& ctx_;
    SerialPort& port_;

    QString rx_hex_;
    // When the board's last bytes came, for the replies judged on quiet.
    int64_t rx_last_us_ = 0;
    // Idle: the announcement's first byte alone, held for its second, and when it came.
    QString idle_head_;
    int64_t idle_head_ms_ = -1;
    bool rx_capture_ = false;
    bool rx_timeout_ = false;
    bool board_connected_ = false;
    bool auto_find_pending_ = false;
    int prog_type_ = default_prog_type;
    bool port_released_ = false;
    bool port_lost_ = false;
    // The port was lost while a command held busy; cleared when the next one takes it.
    bool lost_in_command_ = false;
    QString comm_name_ = QStringLiteral("COM1");
    // When the last closing "01" went out while its handshake is still to
    // come (-1: none due).
    int64_t announcement_due_since_ = -1;

    std::unique_ptr<Timer> watchdog_;      // link watchdog, 2000 ms one-shot
    std::unique_ptr<Timer> reply_timeout_; // reply timeout, one-shot, interval per wait
    std::unique_ptr<Timer> idle_release_;  // idle port release, one-shot
    std::function<void()> silent_search_;
};
