#pragma once
#include "app/texts_zh/texts_zh.h"
#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "platform/qt_clock.h"
#include "state/context.h"
#include "support/silent_ui.h"
#include "support/test_chip.h"

// A blank image of a chip, on a clock and a user interface that show nothing.
struct BenchImage {
    QtClock clock;
    SilentUi ui;
    Context ctx{clock, ui, chinese_edition(), QString()};
    Tchip_param chip;
    BufferImage image{ctx, chip};

    BenchImage(int chip_bit, int64_t rom_size, int32_t eeprom_size)
    {
        choose_test_chip(chip, image, chip_bit, rom_size, eeprom_size);
    }
};
