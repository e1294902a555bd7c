#pragma once
#include "app/app_core.h"
#include "catalogue/hex_text.h"
#include "support/sim_board.h"
#include "support/test_chip.h"

// The Program the speed measurements run: a 16F877A-sized chip (8192 words,
// 256 EEPROM bytes, ID and configuration, every write read back) on a model 3
// board that answers at once (no programming time).

// The board of the measurement, its chip in the socket.
inline void prepare_bench_board(SimBoard& board)
{
    board.reply_delay_ms = 0;
    SimChip chip = SimChip::of(SimCore::Bit14, 8192, 256);
    chip.calibration.reset();
    chip.take_sizes(0, 0);
    chip.take_sizes(8192, 256);
    board.socket = chip;
}

// The chip chosen, an image with something in every cell, and no message box
// at the end of the Program.
inline void prepare_bench_image(AppCore& core)
{
    BufferImage& image = core.image;
    choose_test_chip(core.chip_selection.rec, image, 2, 8192, 256);
    for (int64_t a = 0; a < 8192; ++a)
        image.set_rom_cell(a, int_to_hex((a * 0x0123 + 0x45) & 0x1FFF, 4));
    for (int64_t b = 0; b < 256; ++b)
        image.set_eeprom_cell(b, int_to_hex((b * 7 + 1) & 0xFF, 2));
    image.set_lab_id1(QStringLiteral("0x01020304"));
    image.set_lab_fuse(1, QStringLiteral("0x3F72"));
    core.ctx.controls.no_success_box.checked = true;
}

// The Program passed the chip: the pass counter shows one.
inline bool bench_chip_passed(const AppCore& core) { return core.production.lab_pass.right(4) == QStringLiteral("0001"); }
