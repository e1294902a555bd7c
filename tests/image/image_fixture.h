#pragma once
#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "state/context.h"
#include "support/editions.h"
#include "support/recording_ui.h"
#include "support/test_chip.h"
#include "support/virtual_clock.h"

// An image for a chip of the given core format and sizes, laid out blank.
struct ImageFixture {
    VirtualClock clock;
    RecordingUi ui;
    Context ctx;
    Tchip_param chip;
    BufferImage image;

    explicit ImageFixture(int chip_bit = 2, int64_t rom_size = 64, int32_t eeprom_size = 16,
                          const Edition& ed = chinese_edition())
        : ctx{clock, ui, ed, QString()}, image(ctx, chip)
    {
        choose_test_chip(chip, image, chip_bit, rom_size, eeprom_size);
    }

    // Every program cell set to the same text.
    void fill_rom(const QString& text)
    {
        for (int64_t a = 0; a < image.rom_cells(); ++a)
            image.set_rom_cell(a, text);
    }
};
