#pragma once
#include <QString>
#include <QStringView>

#include <cstdint>

class BufferImage;
struct ConfigBlock;
struct Edition;

// Verify's comparisons and the entries of its report. Hex texts are compared
// without regard to letter case: cells taken from a HEX file keep the file's.

// The report's entries for every ID byte and configuration word of the chip
// that differs from the image's labels, as read in `block`. A 16-bit core compares
// eight ID bytes and seven words; the others four ID bytes, word 1 and, with
// a second word, word 2. No mask is applied to either side.
QString fuse_differences(const Edition& ed, const BufferImage& image, const ConfigBlock& block);

// The first of `count` locations, `width` digits each, at which `read`
// differs from `expected`; -1 when none does.
int64_t first_difference(QStringView expected, QStringView read, int64_t count, int width);

// The entries for the first differing program location and EEPROM byte.
QString rom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read, int width);
QString eeprom_difference(const Edition& ed, int64_t address, QStringView expected, QStringView read);
