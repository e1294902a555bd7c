#pragma once
#include "platform/serial_port.h"
#include "support/sim_boot_loader.h"
#include "support/sim_chip.h"
#include "support/virtual_clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SimMachine;

// The board's side of the wire: a programmer board of one of the four models,
// with a chip in its socket. It reads the host's bytes as a stream: a command
// byte, its parameters, and the data a stream or block command asks for, however
// the host splits them over its writes. It answers as a board does, every fault
// of the wire can be switched on, and it records the host's breaches of the
// protocol in `violations`.
class SimBoard {
public:
    explicit SimBoard(int model = 3) : model(model) {}

    int model;                   // prog_type 1..4; announces 42 01+model
    int announce_delay_ms = 20;  // from the rising DTR edge (or "01") to the announcement
    int reply_delay_ms = 1;      // from the end of a host message to the board's answer

    struct Faults {
        bool silent = false;           // answers nothing at all
        int announce_as = 0;           // announce another model's id (0: its own)
        bool split_announce = false;   // the id arrives as two chunks ...
        int split_announce_ms = 2;     // ... this far apart
        bool double_announce = false;  // announces twice at once
        bool no_handshake = false;     // no 50 for the host's 50
        bool reset_on_open = false;    // resets (and announces) on every open, DTR or not
        bool forget_params_on_reset = false; // a reset drops the parameter block (03)
        bool socket_blind = false;     // accepts 12 and 13 with 41, but never reports a chip
        int endless_blank_ms = 0;      // 0F: a progress byte 42 every this many ms, never an end (0: off)
    } faults;

    // How the write streams (07, 08) behave, each switchable by a test.
    struct Writes {
        int error_at = -1;      // 07: the word at this address fails: 4E, the next address, 3F 3F
        bool endless = false;   // 07 and 08 keep asking for blocks and never say 50
        bool done_3f3f = false; // the done reply is 50 3F 3F
        int block_ms = 0;       // programming time of a block, before the board asks for the next
        int done_after = -1;    // 07 and 08 say 50 after this many blocks, whatever the count asked for
    } writes;

    // A fault of the replies to one command, switched on by a test. The replies
    // of a stream (07, 08, 0B, 0F, 12, 13) all count as replies to its command.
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
        int skip = 0;   // replies that pass unspoilt first: the fault hits reply skip+1 of a stream
    };
    using Kind = ReplyFault::Kind;
    std::map<uint8_t, ReplyFault> reply_faults;
    // Spoils `times` replies to `code` (-1: all), after letting `skip` through.
    void fault(uint8_t code, Kind kind, int times = -1, int skip = 0)
    {
        ReplyFault f;
        f.kind = kind;
        f.times = times;
        f.skip = skip;
        reply_faults[code] = f;
    }

    // Handlers in place of the board's own, by command byte. They get the
    // command byte with its parameters; a handler may ask for data with expect().
    using Handler = std::function<void(SimBoard&, const QByteArray&)>;
    std::map<uint8_t, Handler> commands;

    QByteArray version = "V2.37A"; // answered to 15
    // The boot loader behind 55; a whole image written makes the next restart
    // answer `upgraded_version` (when set) to 15.
    SimBootLoader boot;
    QByteArray upgraded_version;
    int version_chunk = 0;         // bytes per chunk of the version (0: one chunk) ...
    int version_gap_ms = 1;        // ... this far apart
    // The chip in the socket; an empty socket reads as zeros.
    std::optional<SimChip> socket = SimChip{};
    QByteArray chip_params;      // the parameter block (03 and its 11 bytes); empty after a forgetting reset
    // The answer to 0A: 59 restored; 43 or 46 the board could not put the
    // calibration word back, and the chip stays as the erase left it.
    uint8_t restore_answer = 0x59;
    // How the memory reads (0B, 0C) leave the board: in pieces of
    // `chunk_bytes` (0: one reply, as the wire carries it), `gap_ms` apart, and
    // with `stop_after` >= 0 the board falls silent after that many bytes.
    struct ReadPacing {
        int chunk_bytes = 0;
        int gap_ms = 0;
        int stop_after = -1;
    } read_pacing;
    bool access_open = false;    // between 04 and 05

    int resets = 0;              // how often the board restarted
    QByteArray last_message;     // the last write of the host, as it came
    QStringList commands_seen;   // every command with its parameters, in hex, in order

    // The host's breaches of the protocol so far: a memory command (07 to 11)
    // outside an open 04, a command the board does not know, and, while a
    // command that began with 03 has not ended with "01", that too. An unmatched
    // 05 is none, and nothing counts while the boot loader runs.
    QStringList violations() const;

    // Sizes from the parameter block: program units and EEPROM bytes.
    int rom_size() const;
    int eeprom_size() const;

    // The board answers: `bytes` leave after `delay_ms` (default: reply_delay_ms),
    // behind whatever the board is still sending.
    void send(const QByteArray& bytes, int delay_ms = -1);
    // Answers the command `code`, spoilt by its fault if one is switched on.
    void reply(uint8_t code, const QByteArray& bytes);
    // The next `count` bytes from the host are data for `then`, not commands.
    void expect(int count, std::function<void(SimBoard&, const QByteArray&)> then);
    QByteArray board_id() const;

    // The socket watch (12, 13) sees a chip put in or taken out; a chip that
    // is already there (or gone) is reported socket_detect_ms after the 41.
    void insert_chip(SimChip chip);
    void remove_chip();
    // The same at a time on the virtual clock, in ms.
    void insert_chip_at(int64_t at_ms, SimChip chip);
    void remove_chip_at(int64_t at_ms);
    int socket_detect_ms = 20;

    // Wire events, called by the machine.
    void restart();
    // The adapter that powers the board is pulled: whatever it was doing
    // ends, and it owes the host nothing (no "01" for an earlier 03).
    void power_off();
    void host_message(const QByteArray& bytes);

private:
    friend class SimMachine;
    struct Command;
    static const Command* command_of(uint8_t code);
    void take_input();
    void run_command(const Command& c, const QByteArray& message);
    void violation(const QString& what) { violations_ << what; }

    // Command groups, one file each.
    void setup_command(const QByteArray& message);  // 01 03 04 05 0D 15 50 55: sim_board_setup.cpp
    void read_command(const QByteArray& message);   // 0B 0C: sim_board_read.cpp
    void erase_command(const QByteArray& message);  // 0A 0E 0F 10: sim_board_erase.cpp
    void write_command(const QByteArray& message);  // 07 08 09 11: sim_board_write.cpp
    void socket_command(const QByteArray& message); // 12 13: sim_board_socket.cpp
    void rom_block(const QByteArray& block);
    void eeprom_block(const QByteArray& block);
    QByteArray done() const; // the done reply of a write stream
    bool stream_done();      // a block taken: is the stream done now?
    void stream_reply(uint8_t code, const QByteArray& bytes);
    // The stuck blank check: one more progress byte, and the next one due.
    void endless_progress();

    SimMachine* machine_ = nullptr;
    std::vector<VirtualClock::EventId> last_sent_;
    std::vector<VirtualClock::EventId> announcing_;
    VirtualClock::EventId progress_event_ = 0; // the stuck blank check's next byte; a restart ends it
    QByteArray held_;     // a reply to merge with the next chunk
    QByteArray input_;    // host bytes not yet taken
    int expected_ = 0;    // bytes of data a command waits for
    std::function<void(SimBoard&, const QByteArray&)> on_data_;
    int64_t line_free_us_ = 0; // when the board's line to the host is free again
    int64_t handed_us_ = 0;    // when the last piece reaches the program
    int power_cycles_ = 0;     // times the board lost its power; what it sent before is lost
    int stream_address_ = 0; // the next unit a write stream fills
    int stream_end_ = 0;     // the unit at which it is done
    int stream_blocks_ = 0;  // the blocks it has taken
    enum class Watch { None, Insert, Remove } watch_ = Watch::None;
    bool params_pending_close_ = false; // a 03 since the last 01
    QStringList violations_;
};

// The PC with its serial ports: the host's one port object, which can open any
// of the machine's ports, each empty or holding a board. Each direction of the
// wire carries 10 bits a byte at 38400 baud, one message after the other; a
// long reply reaches the host in pieces over its wire time. It keeps a
// transcript of everything on the wire.
class SimMachine : public SerialPort, public PortLister {
public:
    explicit SimMachine(VirtualClock& clock) : clock_(clock) {}

    // The wire time of `bytes` bytes, in microseconds.
    static int64_t wire_us(qsizetype bytes) { return (int64_t(bytes) * 10 * 1000000 + 38399) / 38400; }
    // The most bytes one receive event brings, as a USB adapter's packet.
    static constexpr int read_chunk = 64;

    // Adds a port; `board` may be null for a port with nothing on it.
    SimBoard* add_port(const QString& name, std::unique_ptr<SimBoard> board = nullptr);
    SimBoard* board(const QString& name);
    void set_openable(const QString& name, bool openable);
    // The cable is pulled: the port disappears from the system while open or
    // not, and the board it powers goes off.
    void unplug(const QString& name);
    void plug(const QString& name);
    // The program hears of a pulled adapter through its message loop this
    // long after the pull, as the real port that looks at its line ten times
    // a second; a write that meets the dead line before then fails at once
    // and tells the loss, as the real port's write does.
    static constexpr int loss_heard_after_ms = 100;

    // SerialPort
    bool open(const QString& name, QString* error = nullptr) override;
    void close() override;
    bool is_open() const override { return current_ != nullptr; }
    bool write(const QByteArray& bytes) override;
    void set_dtr(bool on) override;
    // At once, every piece is handed on as it comes; in whole pieces, pieces
    // of one message that come closer than the real port's quiet gap are
    // handed on together, as the real port gathers them.
    void set_delivery(Delivery mode) override { delivery = mode; }
    Delivery delivery = Delivery::WholePieces;
    static constexpr int64_t whole_piece_gap_us = 1000;

    // How the line hands each of the board's messages to the program. As it
    // stands: in pieces of read_chunk bytes, each when its last byte is in.
    // A UART hands on every byte as it arrives; a USB adapter sends what it
    // holds in packets, and a packet boundary may fall after any byte.
    struct Pacing {
        bool byte_by_byte = false;
        int boundary_after = 0; // a boundary behind this many bytes of each message (0: none) ...
        int boundary_ms = 0;    // ... holding the rest back this long
    } pacing;

    // PortLister
    QStringList ports() const override;

    bool dtr() const { return dtr_; }
    QString open_name() const;
    // When the last byte the host has written reaches the board.
    int64_t host_line_free_us() const { return host_line_free_us_; }
    // Every board's breaches of the protocol, each behind its port's name.
    QStringList violations() const;

    // "open COM3", "close", "dtr 1", "host 50", "board 4204", "open-failed COM4":
    // a host line when the program writes, a board line when the whole message
    // has reached the program.
    QStringList transcript;
    QStringList transcript_with_time; // the same, each behind its time in ms
    // Each message the host writes, in hex, as it goes out: for a test that
    // acts at a moment of the exchange (pulls the adapter, changes an option).
    std::function<void(const QString&)> on_host;
    // What takes up time on the board's side, for a measurement: each
    // message's time on its line (either way), and the time a board holds a
    // message back on purpose, its own work (a blank check's progress, a
    // programming time).
    struct LineSpan {
        int64_t from_us = 0;
        int64_t to_us = 0;
        bool board_work = false;
    };
    std::function<void(const LineSpan&)> on_line_span;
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
    // The open port is gone, and the program is told so.
    void lose_current();
    // Puts the board's message on its line, `delay_us` from now at the earliest.
    std::vector<VirtualClock::EventId> deliver(SimBoard* from, const QByteArray& bytes, int64_t delay_us);

    // Where a message's pieces end, as bytes from its start, and how late the
    // pacing makes each one.
    std::vector<std::pair<qsizetype, int64_t>> pieces_of(qsizetype size) const;

    VirtualClock& clock_;
    std::vector<std::unique_ptr<Port>> ports_;
    QByteArray gathered_; // whole pieces: what the port holds until its line falls quiet
    Port* current_ = nullptr;
    bool dtr_ = true;
    int64_t host_line_free_us_ = 0; // when the host's line to the board is free again
};
