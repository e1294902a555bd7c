#pragma once
#include "link/config_block.h"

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

// The program-memory text with `word`, the chip's calibration word, in its
// last location, where the text holds that location.
void put_cal_word(QString& rom_image, uint16_t word, const Tchip_param& chip);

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

// The ID bytes and configuration words the configuration write sends, from
// the image's labels: the ID bytes of the chip's core (the rest FF), and all
// seven words.
ConfigWords config_words(const BufferImage& image);
// What the configuration write and Verify compare: the ID bytes of the chip's
// core, and the words the chip has (BufferImage::config_word_count).
int compared_id_bytes(const Tchip_param& chip);
// Word 1 as the configuration write of a chip with one word compares it, the
// written and the read-back alike: inside FUSEblank[1], with FUSEOR's bits set.
uint16_t narrowed_word1(uint16_t word, const Tchip_param& chip);

} // namespace write_plan
