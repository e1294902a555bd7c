#pragma once
#include <QString>

struct ConfigBlock;
struct Controls;
struct Edition;
struct Tchip_param;

// The device ID of an ID and configuration block with its revision bits and
// bits 15 and 14 cleared, as four digits in the catalogue's ChipID order.
QString masked_device_id(const ConfigBlock& block);

// The question asked when the chip in the socket is not the one chosen.
// Built from pieces, so that a chip name holding a marker is shown as it is.
QString device_id_question(const Edition& ed, const QString& chip_name, const QString& expected, const QString& read,
                           bool development_board);

// The catalogue key of a value that keeps the chip commands from using the
// chip's record, or empty. Beside what cannot make a parameter block: under
// the keep policy, a calibration word on a core other than 12- or 14-bit
// ("CALword": it has no opcode prefix) and a calibration chip whose first
// erased configuration word is not hex ("FUSEblank": the restore after an
// erase could not be built).
QString record_refusal_key(const Tchip_param& chip, const Controls& controls);
