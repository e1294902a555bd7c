// Each core format's description against the code that reads it: the largest
// chip the chip block accepts fits the HEX layout, the writer puts every cell
// and label of it into a file and the reader takes them all back, and the
// image lays it out with the described cells and blanks.
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/hex_export.h"
#include "image/hex_import.h"
#include "image/image_fixture.h"
#include "link/chip_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

void PrintTo(const CoreFormatInfo& f, std::ostream* os) { *os << f.name; }

namespace {

// The largest size a window of `max` locations holds in whole steps.
int64_t largest(int64_t max, int step) { return std::min<int64_t>(max, 0xFFFF) / step * step; }

class CoreFormatWindows : public testing::TestWithParam<CoreFormatInfo> {};

TEST_P(CoreFormatWindows, BlockFileAndImageAgree)
{
    const CoreFormatInfo& f = GetParam();
    const bool file_eeprom = f.eeprom_at >= 0;
    const int64_t rom = largest(f.block_rom_max, f.block_rom_step);
    const int64_t eeprom = file_eeprom ? largest(f.block_eeprom_max, f.block_eeprom_step) : 0;
    ImageFixture fx(int(f.format), rom, int32_t(eeprom));
    fx.chip.fuse_enabled[2] = f.config_words >= 2;
    fx.image.clrwindows();

    // The block takes the largest chip, and refuses one record more.
    EXPECT_EQ(invalid_block_key(fx.chip), QString());
    Tchip_param bigger = fx.chip;
    bigger.rom_size += f.block_rom_step;
    EXPECT_EQ(invalid_block_key(bigger), QStringLiteral("ROMsize"));
    if (file_eeprom) {
        bigger = fx.chip;
        bigger.eeprom_size += f.block_eeprom_step;
        EXPECT_EQ(invalid_block_key(bigger), QStringLiteral("EEPROMsize"));
    }

    // The file's program memory stays below what the layout puts after it.
    if (f.program_end >= 0) {
        EXPECT_LE(2 * (rom + (f.id_follows_program ? f.id_bytes : 0)), f.program_end);
    }
    // EEPROM stays within the 64 KiB its address records reach.
    if (file_eeprom) {
        EXPECT_LE(f.eeprom_at % 0x10000 + f.eeprom_stride * eeprom, 0x10000);
    }

    // The image: cells of the described width, blanks of the format.
    EXPECT_EQ(fx.image.rom_cell_digits(), f.cell_digits);
    EXPECT_EQ(fx.image.rom_cell(rom - 1), int_to_hex(f.word_mask, f.cell_digits));
    EXPECT_EQ(fx.image.rom_char(0), QString(f.rom_blank_chars));
    EXPECT_EQ(fx.image.lab_fuse(1), QString(f.fuse1_blank));
    EXPECT_EQ(fx.image.lab_id1(), QString(f.id_blank));
    EXPECT_EQ(fx.image.eeprom_cells(), eeprom);

    // Every cell and label different, within the format's value bits.
    for (int64_t a = 0; a < rom; ++a)
        fx.image.set_rom_cell(a, int_to_hex((a * 0x9E37 + 1) & f.word_mask, f.cell_digits));
    for (int64_t b = 0; b < eeprom; ++b)
        fx.image.set_eeprom_cell(b, int_to_hex((b * 7 + 3) & 0xFF, 2));
    if (f.id_bytes > 0) {
        QString id = QStringLiteral("0x");
        for (int i = 0; i < f.id_bytes; ++i)
            id += int_to_hex(0x11 * (i + 1), 2);
        fx.image.set_lab_id1(id);
    }
    for (int k = 1; k <= f.config_words; ++k)
        fx.image.set_lab_fuse(k, QStringLiteral("0x") + int_to_hex((0x1234 + 0x111 * k) & f.word_mask, 4));

    const std::optional<QByteArray> text = hex_file_text(fx.image, f.format);
    ASSERT_TRUE(text);
    ImageFixture back(int(f.format), rom, int32_t(eeprom));
    back.chip.fuse_enabled[2] = fx.chip.fuse_enabled[2];
    const ImportResult read = read_image_bytes(back.image, *text, ImageFileKind::IntelHex);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(back.image.buffer_rom(), fx.image.buffer_rom());
    EXPECT_EQ(back.image.buffer_eeprom(), fx.image.buffer_eeprom());
    if (f.id_bytes > 0) {
        EXPECT_EQ(back.image.lab_id1(), fx.image.lab_id1());
    }
    for (int k = 1; k <= f.config_words; ++k)
        EXPECT_EQ(back.image.lab_fuse(k), fx.image.lab_fuse(k)) << k;
}

// What the writing and editing fields promise of each layout.
TEST_P(CoreFormatWindows, WritingAndEditingFieldsFitTheLayout)
{
    const CoreFormatInfo& f = GetParam();
    // A serial memory has no verify: its writes are always read back.
    if (f.serial_memory) {
        EXPECT_TRUE(f.rom_write_read_back);
    }
    // ID and configuration written after a program read: a layout with both,
    // whose writes are read back anyway.
    if (f.id_config_after_rom_read) {
        EXPECT_GT(f.id_bytes, 0);
        EXPECT_GT(f.config_words, 0);
        EXPECT_TRUE(f.rom_write_read_back);
    }
    // Fixed words are more than the one or two a chip record switches.
    if (f.config_words_fixed) {
        EXPECT_GT(f.config_words, 2);
    }
    // An ID of its own fits the editor's entry and the label whole.
    if (f.id_bytes > 0 && !f.id_follows_program) {
        EXPECT_EQ(f.id_label_digits(), 2 * f.id_bytes);
        EXPECT_GE(f.id_entry_digits, f.id_label_digits());
    }
}

INSTANTIATE_TEST_SUITE_P(EachFormat, CoreFormatWindows, testing::ValuesIn(core_formats().begin(), core_formats().end()),
                         [](const testing::TestParamInfo<CoreFormatInfo>& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
