#include "operations/chip_commands.h"

#include "catalogue/chip_param.h"

void ChipCommands::N13Click()
{
    frame.run(ChipCommand::WriteRom, [this] { return OpResult::of(writes.write_rom_chip()); });
}

void ChipCommands::EEPROM1Click()
{
    frame.run(ChipCommand::WriteEeprom, [this] { return OpResult::of(writes.write_eeprom_chip()); });
}

void ChipCommands::ID1Click()
{
    frame.run(ChipCommand::WriteFuses, [this] {
        if (chip_.chip_bit == 3)
            return OpResult::of(writes.blank_read18() && writes.write18_fuse_chip());
        return OpResult::of(writes.write_fuse_chip());
    });
}
