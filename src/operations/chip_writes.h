#pragma once
#include "link/config_block.h"

#include <QString>

#include <cstdint>
#include <optional>

class BoardRecovery;
class BufferImage;
class Calibration;
class ChipReads;
struct Context;
class Exchanges;
class Link;
enum class OpsText : int;
struct WriteReply;
struct OperationsState;
struct Tchip_param;

// Writing the chip's memories from the image, each write checked by reading
// it back: program memory and data EEPROM (the write streams), and the ID
// locations with the configuration words (in two passes for the 16-bit core). Each runs inside a command frame in collect mode, after the
// chip set-up; each reports its own failure and returns false.
class ChipWrites {
public:
    ChipWrites(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip, BufferImage& image,
               BoardRecovery& recovery, Calibration& calibration, ChipReads& reads, OperationsState& state);

    // Program memory; for a 16-bit core with `with_id_config` also the ID and
    // configuration. Read back for the 16-bit core and serial memories
    // always, for the 12- and 14-bit cores while read_back_writes is ticked.
    bool write_rom_chip(bool with_id_config);
    bool write_eeprom_chip();
    // ID and configuration of any core but the 16-bit one.
    bool write_fuse_chip();
    // ID and configuration of a 16-bit core, inside an access in which program
    // memory has just been read (blank_read18 or write_rom_chip's read-back).
    bool write18_fuse_chip();
    // Opens an access and reads program memory, discarding it; the access stays open.
    bool blank_read18();

private:
    // The 07 stream; false when it failed (reported).
    bool rom_stream(const QString& rom, int64_t count, bool read_back);
    bool check_rom(const QString& rom);
    bool eeprom_stream(const QString& eeprom, int64_t count);
    // A done reply from a board that restarted: it is reset and given the
    // chip's parameters again before the write goes on.
    bool after_done(const WriteReply& reply);
    // Compares the read-back with what was written: the first `id_bytes` ID
    // bytes, then the first `words` words; the first difference is reported.
    bool check_fuses(const ConfigWords& read, const ConfigWords& written, int id_bytes, int words);
    // An ID that a malformed file filled with other characters than hex
    // digits cannot be sent: the write is refused before anything goes to the
    // board, with the message of a send that is not hex.
    bool id_sendable();
    // The ID and configuration read back (the access closed, then the block);
    // nothing when it failed (reported).
    std::optional<ConfigWords> read_back_fuses();
    // The status line, shown at once.
    void show(OpsText status);
    // The failure action and the message; the status line idle unless told otherwise.
    void write_failure(const QString& caption, const QString& text, bool status_idle = true);

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    const Tchip_param& chip_;
    BufferImage& image_;
    BoardRecovery& recovery_;
    Calibration& calibration_;
    ChipReads& reads_;
    OperationsState& state_;
};
