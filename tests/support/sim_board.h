#pragma once
#include "platform/serial_port.h"
#include "support/sim_boot_loader.h"
#include "support/virtual_clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SimMachine;

// A chip in the programmer's socket, as the board's pins see it. The default
// is an erased 14-bit-core chip like the catalogue's default record.
struct SimChip {
    std::vector<uint16_t> rom = std::vector<uint16_t>(8192, 0x3FFF); // program words (bytes for byte memories)
    std::vector<uint8_t> eeprom = std::vector<uint8_t>(256, 0xFF);
    std::array<uint8_t, 8> id{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Configuration words 1..7 at [0..6]; bits outside a word's mask are not
    // implemented and read as 0.
    std::array<uint16_t, 7> config{0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
    std::array<uint16_t, 7> config_mask{0x3FFF, 0, 0, 0, 0, 0, 0};
    uint16_t calibration = 0x3480; // the factory OSCCAL word
    // Device ID word: bits 13..5 name the part, bits 4..0 are its revision.
    uint16_t device_id = 0x0E20 | 0x05;

    uint16_t config_read(int i) const { return config[size_t(i)] & config_mask[size_t(i)]; }
    // The 27 bytes of the answer to 0D.
    QByteArray fuse_readback() const;
};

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

    // A fault of the replies to one command, switched on by a test.
    struct ReplyFault {
        enum class Kind {
            None,
            NoReply, // answers nothing
            Wrong,   // `bytes` instead of the reply (default: its first byte turned to 4E)
            Short,   // the reply without its last byte
            Long,    // the reply followed by `bytes` (default: one 00) in the same chunk
            Split,   // the reply in chunks of `chunk_bytes`, 2 ms apart
            Merged,  // the reply held back and sent in one chunk with whatever the board sends next
            Late,    // the reply after `late_ms`
        };
        Kind kind = Kind::None;
        QByteArray bytes;
        int chunk_bytes = 1;
        int late_ms = 1500;
        int times = -1; // replies it spoils; -1: every one
    };
    std::map<uint8_t, ReplyFault> reply_faults;
    void fault(uint8_t code, ReplyFault::Kind kind, int times = -1)
    {
        ReplyFault f;
        f.kind = kind;
        f.times = times;
        reply_faults[code] = f;
    }

    // Commands beyond the built-in ones: by command byte, given the whole host
    // message. A handler here takes precedence over the board's own.
    std::map<uint8_t, std::function<void(SimBoard&, const QByteArray&)>> commands;

    QByteArray version = "V2.37A"; // answered to 15
    // The boot loader behind 55; a whole image written makes the next restart
    // answer `upgraded_version` (when set) to 15.
    SimBootLoader boot;
    QByteArray upgraded_version;
    int version_chunk = 0;         // bytes per chunk of the version (0: one chunk)
    // The chip in the socket; none reads as zeros.
    std::optional<SimChip> socket = SimChip{};
    QByteArray chip_params;      // the last parameter block (command 03, 12 bytes)
    bool access_open = false;    // between 04 and 05

    int resets = 0;              // how often the board restarted
    QByteArray last_message;     // the last message from the host

    // Sends bytes to the host after `delay_ms`, as one chunk.
    void send(const QByteArray& bytes, int delay_ms = -1);
    // Answers the command `code`, spoilt by its fault if one is switched on.
    void reply(uint8_t code, const QByteArray& bytes);
    QByteArray board_id() const;

    // Wire events, called by the machine.
    void restart();
    void host_message(const QByteArray& bytes);

private:
    friend class SimMachine;
    bool builtin_command(uint8_t code, const QByteArray& message);
    SimMachine* machine_ = nullptr;
    VirtualClock::EventId last_sent_ = 0;
    std::vector<VirtualClock::EventId> announcing_;
    QByteArray held_; // a reply to merge with the next chunk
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
    VirtualClock::EventId deliver(SimBoard* from, const QByteArray& bytes, int delay_ms);

    VirtualClock& clock_;
    std::vector<std::unique_ptr<Port>> ports_;
    Port* current_ = nullptr;
    bool dtr_ = true;
};
