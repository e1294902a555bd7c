#pragma once
#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"

#include <QString>

// The erased program word of a core format, as the catalogue gives it: every
// value bit set.
inline QString blank_rom_word(int chip_bit)
{
    const CoreFormatInfo* f = core_format(chip_bit);
    return f ? int_to_hex(f->word_mask, f->cell_digits) : QStringLiteral("FFFF");
}

// Makes the chip one of that core format and those sizes, and lays its image
// out blank as a chip choice does.
inline void choose_test_chip(Tchip_param& chip, BufferImage& image, int chip_bit, int64_t rom_size, int32_t eeprom_size)
{
    chip.chip_bit = chip_bit;
    chip.rom_size = rom_size;
    chip.eeprom_size = eeprom_size;
    chip.rom_blank_word = blank_rom_word(chip_bit);
    image.clrwindows();
    image.clrbuffer();
}
