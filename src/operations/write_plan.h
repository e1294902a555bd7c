#pragma once
#include <QString>

#include <cstdint>

class BufferImage;
struct Tchip_param;

// What the writes send, worked out from the image before the board is asked:
// the memory texts, how much of them a stream carries, its blocks, the ID and
// configuration block, and how the answers are read. Hex texts here are upper
// case; the image's cells may hold lower-case digits from a HEX file.
namespace write_plan {

// Hex digits of one program location: 2 for byte memories, else 4.
int rom_unit_digits(const Tchip_param& chip);

// Program memory as the 07 stream sends it: every location of the chip in
// address order; a location the grid has no cell for is the blank word.
QString rom_image(const BufferImage& image, const Tchip_param& chip);
// Data EEPROM the same way, two digits a byte; a byte without a cell is FF.
QString eeprom_image(const BufferImage& image, const Tchip_param& chip);

// Locations the 07 stream announces: for the 12-, 14- and 16-bit cores the
// next multiple of 32 above the last location that is not the blank word
// (64 when only location 0 or none is written to); for serial memories the
// whole memory. At most rom_size and 0xFFFD. 0: nothing is written.
int64_t rom_write_count(const QString& rom_image, const Tchip_param& chip);
// Bytes the 08 stream announces: up to just past the last byte that is not FF,
// rounded up to an even count, at most eeprom_size. 0: all bytes are FF.
int64_t eeprom_write_count(const QString& eeprom_image, int64_t eeprom_size);

// Digits of one 07 block (32 bytes) and one 08 block (2 bytes).
inline constexpr int rom_block_digits = 64;
inline constexpr int eeprom_block_digits = 4;
// The block that starts at digit `pos` of the memory text; what lies beyond
// the text's end is the blank word (FF for EEPROM), so a block is always whole.
QString rom_block(const QString& rom_image, qsizetype pos, const Tchip_param& chip);
QString eeprom_block(const QString& eeprom_image, qsizetype pos);

// The 22 bytes after 09 30 30: the ID bytes (16-bit core: all 8 from the ID
// label; others: the first 4, then FF FF FF FF), then configuration words 1
// to 7, each low byte first.
QString fuse_block(const BufferImage& image, bool sixteen_bit);
// The block after 11 00 00: the written block with its eight ID bytes zero.
QString second_pass_block(const QString& written);
// What the configuration write of a 12- or 14-bit core compares, for both the
// written block and the read-back: ID bytes 1 to 4; words 1 and 2 for a chip
// with a second word; else word 1 alone, inside FUSEblank[1] and with FUSEOR's
// bits set.
QString narrowed_fuse_block(const QString& block, bool two_words, const Tchip_param& chip);

} // namespace write_plan
