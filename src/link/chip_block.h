#pragma once
#include <QString>

struct Tchip_param;

// The chip parameter block of command 03, as hex text, and the checks that
// keep a malformed catalogue record from reaching the board.

// The power-sequence byte of the block: the catalogue's PowerSequence adjusted
// for in-circuit programming and for switching VPP on first.
QString power_code(const QString& power_sequence, bool icsp_mode, bool vpp_first);

// The 12 bytes of command 03 as 24 hex digits: 03, ROM size and EEPROM size
// (high byte first), CoreType, ProgramFlags, ProgramDelay, the power code,
// EraseMode, ProgramTries, OverProgram. `icsp_menu` is the ICSP mode switch;
// a chip that can only be programmed in circuit is in ICSP mode anyway.
QString chip_info_block(const Tchip_param& chip, bool icsp_menu, bool vpp_first);

// The catalogue key of the first value that cannot make a well-formed block,
// or of a size that the chip's HEX layout cannot hold; empty when the record
// is sound. Checked: CHIPbit, ROMsize, EEPROMsize, the seven block bytes,
// ROMblank. ChipID is not checked: a malformed one never matches a chip.
QString invalid_block_key(const Tchip_param& chip);

// True when `text` is exactly `digits` hexadecimal digits (either case).
bool is_hex_digits(const QString& text, int digits);
