#pragma once
#include "platform/serial_port.h"
#include "support/virtual_clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class SimMachine;

// The board's side of the wire: a programmer board of one of the four models.
// It answers as a board does, and every fault of the wire can be switched on.
class SimBoard {
public:
    explicit SimBoard(int model = 3) : model(model) {}

    int model;                   // prog_type 1..4; announces 42 01+model
    int announce_delay_ms = 20;  // from the rising DTR edge (or "01") to the announcement
    int reply_delay_ms = 1;      // from a host message to the board's answer

    struct Faults {
        bool silent = false;           // answers nothing at all
        int announce_as = 0;           // announce another model's id (0: its own)
        bool split_announce = false;   // the id arrives as two chunks
        bool double_announce = false;  // announces twice at once
        bool no_handshake = false;     // no 50 for the host's 50
        bool reset_on_open = false;    // resets (and announces) on every open, DTR or not
    } faults;

    // Commands beyond the handshake: by command byte, given the whole host message.
    std::map<uint8_t, std::function<void(SimBoard&, const QByteArray&)>> commands;

    QByteArray version = "V2.37A"; // answered to 15
    int version_chunk = 0;         // bytes per chunk of the version (0: one chunk)

    int resets = 0;              // how often the board restarted
    QByteArray last_message;     // the last message from the host

    // Sends bytes to the host after `delay_ms`, as one chunk.
    void send(const QByteArray& bytes, int delay_ms = -1);
    QByteArray board_id() const;

    // Wire events, called by the machine.
    void restart();
    void host_message(const QByteArray& bytes);

private:
    friend class SimMachine;
    SimMachine* machine_ = nullptr;
};

// The PC with its serial ports: the host's one port object, which can open any
// of the machine's ports, each empty or holding a board. It keeps a transcript
// of everything on the wire.
class SimMachine : public SerialPort, public PortLister {
public:
    explicit SimMachine(VirtualClock& clock) : clock_(clock) {}

    // Adds a port; `board` may be null for a port with nothing on it.
    SimBoard* add_port(const QString& name, std::unique_ptr<SimBoard> board = nullptr);
    SimBoard* board(const QString& name);
    void set_openable(const QString& name, bool openable);
    // The cable is pulled: the port disappears from the system while open or not.
    void unplug(const QString& name);
    void plug(const QString& name);

    // SerialPort
    bool open(const QString& name, QString* error = nullptr) override;
    void close() override;
    bool is_open() const override { return current_ != nullptr; }
    bool write(const QByteArray& bytes) override;
    void set_dtr(bool on) override;

    // PortLister
    QStringList ports() const override;

    bool dtr() const { return dtr_; }
    QString open_name() const;

    // "open COM3", "close", "dtr 1", "host 50", "board 4204", "open-failed COM4"
    QStringList transcript;
    QStringList transcript_with_time;
    void clear_transcript()
    {
        transcript.clear();
        transcript_with_time.clear();
    }

    VirtualClock& clock() { return clock_; }

private:
    friend class SimBoard;
    struct Port {
        QString name;
        std::unique_ptr<SimBoard> board;
        bool openable = true;
        bool present = true;
    };
    Port* find(const QString& name);
    void note(const QString& line);
    void line_changed(bool was_high);
    void deliver(SimBoard* from, const QByteArray& bytes, int delay_ms);

    VirtualClock& clock_;
    std::vector<std::unique_ptr<Port>> ports_;
    Port* current_ = nullptr;
    bool dtr_ = true;
};
