#pragma once
#include <QString>

#include <optional>

struct Context;
class Exchanges;
struct Tchip_param;

// The two memory reads behind Read, Verify and every write's read-back. The
// caller opens the chip access before and closes it after. Nothing: the read
// failed and has been reported (a text "00" is a byte the chip holds).
class ChipReads {
public:
    ChipReads(Context& ctx, Exchanges& ex, const Tchip_param& chip);
    // Program memory, four digits a location (two for byte memories), in
    // address order.
    std::optional<QString> read_rom_chip();
    // The data EEPROM, two digits a byte; "FF" for a chip without one, and
    // then nothing is sent.
    std::optional<QString> read_eeprom_chip();

private:
    Context& ctx_;
    Exchanges& ex_;
    const Tchip_param& chip_;
};
