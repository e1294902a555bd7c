#pragma once

// How long the host pauses after each board command and how it waits for the
// reply. Every exchange with the board takes its figures from here.

struct ReplyWait {
    int interval_ms;          // the reply timeout
    int poll_ms;              // sleep per round of the wait
    bool sleep_first = false; // sleep before the pass of the message loop, not after
};

struct CommandTiming {
    int settle_ms;  // pause between sending and waiting (0: none)
    ReplyWait wait; // per reply, per chunk or per stream step
};

namespace board {

// A reply whose meaning depends on what follows it (a write stream's done reply
// that may end in 3F 3F, its error reply with its address, the 59 after the
// last block due, the blank check's end, the socket watch's chip report, a
// version text, an announcement) is whole once the line has been quiet this long. A USB serial adapter holds
// received bytes for its latency timer, 16 ms by default, so a packet boundary
// inside one reply can part its bytes by that much.
inline constexpr int quiet_ms = 20;
// A plain one-byte reply cannot be parted; the wait behind it only takes in a
// byte the board sent right after it, which makes the reply wrong: a few byte
// times and an adapter's 1 ms latency timer. A byte that comes later lands in
// a later exchange.
inline constexpr int brief_quiet_us = 3000;

// 03 + chip parameter block: reply 49.
inline constexpr CommandTiming chip_info{3, {500, 1}};
// The plain requests: opening (04 -> 56) and closing (05 -> 76) the access, erasing (0E -> 59).
inline constexpr CommandTiming plain{5, {1000, 1}};
// 07, program-memory write stream, per reply.
inline constexpr CommandTiming write_rom{2, {1000, 2}};
// 07 during the firmware transfer, per reply.
inline constexpr CommandTiming firmware_block{0, {8000, 1, true}};
// 08, data-EEPROM write stream, per reply.
inline constexpr CommandTiming write_eeprom{1, {1000, 2}};
// 09 30 30 and 11 00 00: the settle follows the configuration block.
inline constexpr CommandTiming write_fuses{6, {2000, 5}};
// 0A, calibration restore after an erase.
inline constexpr CommandTiming restore_cal{3, {2000, 1}};
// 0B, program-memory read, per chunk.
inline constexpr CommandTiming read_rom{20, {1000, 10}};
// 0B, firmware read-back, per chunk.
inline constexpr CommandTiming firmware_read{0, {1000, 1, true}};
// 0C, data-EEPROM read, per chunk.
inline constexpr CommandTiming read_eeprom{20, {1000, 5}};
// 0D, ID and configuration block: exactly 54 digits.
inline constexpr CommandTiming read_fuses{6, {1000, 1}};
// 0F, program-memory blank check, per chunk.
inline constexpr CommandTiming blank_rom{0, {4000, 3, true}};
// The EEPROM blank check (10): one reply byte.
inline constexpr CommandTiming with_reply_bytes{5, {2000, 1}};
// 12 and 13, socket watch: the acceptance 41, and the 50 after a detection.
inline constexpr CommandTiming socket_watch{0, {2000, 1, true}};
// 15, firmware version: more than 7 digits.
inline constexpr CommandTiming version{0, {2000, 1, true}};
// The board's announcement after a reset (reset_and_identify): more than 3 digits.
// Its wait pumps the message loop between polls, so only its figures are here.
inline constexpr CommandTiming identity{0, {1000, 2, true}};
// The board restarts on a command's closing 01 and announces itself, and the
// idle handshake answers it: a command that starts before the handshake has
// ended waits for it, at most this long from the 01.
inline constexpr CommandTiming after_closing{0, {1000, 1}};
// 50, the handshake in reset_and_identify.
inline constexpr CommandTiming handshake{0, {1000, 2, true}};
// One port of the board search: the announcement after the DTR edge.
inline constexpr CommandTiming probe{25, {1000, 5}};
// 55, boot loader entry.
inline constexpr CommandTiming boot_loader{0, {1000, 1, true}};
// The announcement before 55: DTR held low, then the pause after the rising
// edge and the wait for more than 3 digits, tried a few times.
inline constexpr int boot_reset_low_ms = 100;
inline constexpr CommandTiming boot_announce{25, {2000, 5}};
inline constexpr int boot_entry_tries = 4;

// Board resets after a failed step, stopping at the first that succeeds.
inline constexpr int reset_tries = 9;

} // namespace board

namespace alert {

inline constexpr unsigned tone_hz = 1000;
inline constexpr int pass_ms = 500;  // one tone
inline constexpr int error_ms = 200; // three tones ...
inline constexpr int error_gap_ms = 200; // ... with two gaps
inline constexpr int error_tones = 3;

} // namespace alert
