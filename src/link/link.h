#pragma once
#include "link/link_texts.h"
#include "platform/clock.h"

#include <QString>

#include <functional>
#include <memory>

struct Context;
class SerialPort;

// The lowest layer of the link with the board: the port, hex text out and in,
// the idle handshake, the board reset and the three timers.
class Link {
public:
    Link(Context& ctx, SerialPort& port);
    ~Link();

    // --- state (all on the main thread) ---
    QString rx_hex;               // reply accumulator, upper-case hex
    bool rx_capture = false;      // collect mode
    bool rx_timeout = false;      // set by the reply-timeout tick
    bool board_connected = false; // announced and answered the handshake
    bool auto_find_pending = false;
    int prog_type = 3;            // programmer model 1..4
    bool port_released = false;   // N18 checked: the program closed the port
    QString comm_name = QStringLiteral("COM1");

    std::unique_ptr<Timer> timer1; // link watchdog, 2000 ms one-shot
    std::unique_ptr<Timer> timer2; // reply timeout, one-shot, interval per wait
    std::unique_ptr<Timer> timer3; // idle port release, one-shot

    // The silent board search that the watchdog runs while auto_find_pending is set.
    std::function<void()> findbord;

    // --- operations ---
    void mscomm1send(const QString& text);
    void receive(const QByteArray& chunk); // Comm1ReceiveData
    bool reset_program();
    void check_com_open();
    // Reopens a released port before a port command; returns false when the
    // open failed, which only the reset command reports.
    bool reopen_port(const QString& status_text, bool report_open_error = false);

    void N18Click();
    void N16Click();
    void cmbbxcomnumChange(const QString& port_text);

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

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
    // Board resets until one succeeds, at most as often as the protocol allows.
    bool reset_until_ok();
    SerialPort& port() { return port_; }

private:
    Context& ctx_;
    SerialPort& port_;
};
