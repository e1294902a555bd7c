/*
 * Models a chip's memories as the board's programming sees them. of builds an erased chip for a
 * core with its configuration mask and calibration word, and take_sizes fits memory to a parameter
 * block. The program_ methods write cells under flash or one-time programmable rules, and erase
 * restores blanks. fuse_readback serialises what the board reports. blank_word is both the erased
 * value and the width mask that writes are cut to.
 */
#include "support/sim_chip.h"

SimChip SimChip::of(SimCore core, int rom_size, int eeprom_size)
{
    // The Raw constructor is needed because the default constructor delegates to of, so calling it
    // here would recurse.
    SimChip c{Raw{}};
    c.core = core;
    switch (core) {
    case SimCore::Bit12:
        c.calibration = uint16_t(0x0C80);
        c.config_mask = {0x0FFF, 0, 0, 0, 0, 0, 0};
        break;
    case SimCore::Bit14:
        c.calibration = uint16_t(0x3480);
        c.config_mask = {0x3FFF, 0, 0, 0, 0, 0, 0};
        break;
    case SimCore::Bit16:
        c.calibration.reset();
        c.config_mask = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        break;
    // Bytes and Words keep a zero config_mask, so config_read gives 0 for every configuration
    // word.
    case SimCore::Bytes:
    case SimCore::Words:
        c.calibration.reset();
        break;
    }
    // Configuration starts at its mask, all implemented bits set, as on an erased part.
    c.config = c.config_mask;
    c.config_erased = c.config_mask;
    c.take_sizes(rom_size, eeprom_size);
    return c;
}

uint16_t SimChip::blank_word() const
{
    switch (core) {
    case SimCore::Bit12: return 0x0FFF;
    case SimCore::Bit14: return 0x3FFF;
    case SimCore::Bytes: return 0x00FF;
    case SimCore::Bit16:
    case SimCore::Words: return 0xFFFF;
    }
    return 0xFFFF;
}

void SimChip::take_sizes(int rom_size, int eeprom_size)
{
    if (rom_size < 0)
        rom_size = 0;
    if (eeprom_size < 0)
        eeprom_size = 0;
    // Memory whose size is unchanged keeps its contents; only a resize blanks it.
    if (int(rom.size()) != rom_size) {
        rom.assign(size_t(rom_size), blank_word());
        // For example, a 14-bit chip of 8192 words gets 0x3480 at word 8191.
        if (calibration && rom_size > 0)
            rom.back() = *calibration;
    }
    if (int(eeprom.size()) != eeprom_size)
        eeprom.assign(size_t(eeprom_size), 0xFF);
}

bool SimChip::program_word(int address, uint16_t value)
{
    if (address < 0 || address >= int(rom.size()))
        return true; // beyond the chip: the board writes nowhere
    value &= blank_word();
    uint16_t& cell = rom[size_t(address)];
    const uint16_t before = cell;
    // Writing only clears bits. For example, 0x3FFF then 0x1234 gives 0x1234, but 0x1234 then
    // 0x00FF gives 0x0034.
    cell &= value;
    // Stuck bits are cleared after the write and do not affect the returned result.
    if (auto stuck = stuck_low.find(address); stuck != stuck_low.end())
        cell &= uint16_t(~stuck->second);
    // A flash chip's programming does not check the word; a one-time
    // programmable chip's board programs until the word takes or gives up.
    return flash || (before & value) == value;
}

bool SimChip::program_eeprom(int address, uint8_t value)
{
    if (address < 0 || address >= int(eeprom.size()))
        return true;
    eeprom[size_t(address)] = value;
    return true;
}

void SimChip::program_config(int index, uint16_t value)
{
    uint16_t& word = config[size_t(index)];
    // Flash overwrites the word; a one-time programmable part only ANDs the value in.
    word = flash ? value : uint16_t(word & value);
}

void SimChip::program_id(int index, uint8_t value)
{
    uint8_t& b = id[size_t(index)];
    b = flash ? value : uint8_t(b & value);
}

void SimChip::erase()
{
    if (!flash)
        return; // a one-time programmable chip keeps what it holds
    rom.assign(rom.size(), blank_word());
    // Stuck bits are applied again after the blank fill; addresses outside the memory are skipped.
    for (const auto& [address, bits] : stuck_low)
        if (address >= 0 && address < int(rom.size()))
            rom[size_t(address)] &= uint16_t(~bits);
    eeprom.assign(eeprom.size(), 0xFF);
    id.fill(0xFF);
    config = config_erased;
}

QByteArray SimChip::fuse_readback() const
{
    QByteArray out;
    out.append(char(0x43));
    // The device ID and the seven configuration words go low byte first, for 1+2+8+14+1+1 = 27
    // bytes.
    out.append(char(device_id & 0xFF));
    out.append(char(device_id >> 8));
    for (uint8_t b : id)
        out.append(char(b));
    for (int i = 0; i < 7; ++i) {
        const uint16_t w = config_read(i);
        out.append(char(w & 0xFF));
        out.append(char(w >> 8));
    }
    // The board reads the calibration byte from the last program word.
    out.append(char(rom.empty() ? 0x00 : rom.back() & 0xFF));
    out.append(char(0x00)); // spare
    return out;
}
