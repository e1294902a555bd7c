#pragma once
#include "image/image_model.h"
#include "operations/chip_commands.h"
#include "operations/operations_state.h"
#include "support/frame_fixture.h"
#include "support/test_chip.h"

// A connected board with a chip in its socket, the image laid out for that
// chip, and the chip commands on both: tests run the commands as the window
// would and read what went over the wire.
struct ChipFixture : FrameFixture {
    explicit ChipFixture(const Edition& ed = chinese_edition())
        : FrameFixture(ed), image(ctx, chip), commands(ctx, link, ex, chip, image, state)
    {
        choose(SimCore::Bit14, 1024, 128);
    }

    // The catalogue record, the image and the chip in the socket, all of one
    // core format and those sizes; a 14- or 12-bit chip keeps a calibration
    // word only when `cal_word` is set.
    void choose(SimCore core, int64_t rom_size, int32_t eeprom_size, bool cal_word = false, bool band_gap = false)
    {
        chip.cal_word = cal_word;
        chip.band_gap = band_gap;
        const int chip_bit = int(core);
        chip.fuse_blank = {0, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
        chip.fuse_enabled = {false, true, false, false, false, false, false, false};
        if (chip_bit == 1)
            chip.fuse_blank[1] = 0x0FFF;
        if (chip_bit == 3) {
            chip.fuse_blank = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
            chip.fuse_enabled.fill(true);
            chip.fuse_enabled[0] = false;
        }
        chip.fuse_erased = chip.fuse_blank;
        choose_test_chip(chip, image, chip_bit, rom_size, eeprom_size);
        SimChip c = SimChip::of(core, int(rom_size), eeprom_size);
        if (!cal_word)
            c.calibration.reset();
        c.take_sizes(0, 0); // lay the memory out anew, without a calibration word
        c.take_sizes(int(rom_size), eeprom_size);
        c.band_gap = band_gap;
        board->socket = c;
    }

    // The program cells of the image as one text.
    QString image_rom() const { return image.buffer_rom(); }

    BufferImage image;
    OperationsState state;
    ChipCommands commands;
};
