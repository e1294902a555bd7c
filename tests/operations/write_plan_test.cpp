/*
 * Tests the write_plan helpers that size and shape a write. They decide how many program and
 * EEPROM locations to send and give the blank-padded blocks taken from an offset. They build the
 * ID and configuration block in each core's layout, with its second-pass form, and decide which ID
 * bytes and words are compared. They also cover the narrowing of word 1 and the address shown
 * after a failed write. chip_of and ImageFixture supply the chip fields each helper reads, and
 * most tests walk a table of inputs and expected results.
 */
#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "link/config_block.h"
#include "link/stream_replies.h"
#include "operations/write_plan.h"
#include "support/link_fixture.h"

using namespace write_plan;

namespace {

// Fills only chip_bit, the program size in locations and the text of one blank word; other fields
// keep their defaults.
Tchip_param chip_of(int chip_bit, int64_t rom_size, const char* blank)
{
    Tchip_param chip;
    chip.chip_bit = chip_bit;
    chip.rom_size = rom_size;
    chip.rom_blank_word = QString::fromLatin1(blank);
    return chip;
}

// A program-memory text of `rom_size` blank words with location `last` written.
QString rom_with_last(const Tchip_param& chip, int64_t last)
{
    QString text = chip.rom_blank_word.repeated(chip.rom_size);
    // Each location takes four hex digits, so location last starts at character last * 4; -1
    // leaves the image blank.
    if (last >= 0)
        text.replace(last * 4, 4, QStringLiteral("0123"));
    return text;
}

TEST(RomWriteCount, RoundsUpPastTheLastWrittenLocation)
{
    const Tchip_param chip = chip_of(2, 1024, "3FFF");
    const struct {
        int64_t last; // -1: blank image
        int64_t count;
    } cases[] = {{-1, 64}, {0, 64}, {1, 32}, {31, 32}, {32, 64}, {100, 128}, {1023, 1024}};
    // Location 100 rounds up to 128 and 31 to 32, the next multiple of 32 past it; a blank image,
    // and one with only location 0 written, both give 64.
    for (const auto& c : cases)
        EXPECT_EQ(rom_write_count(rom_with_last(chip, c.last), chip), c.count) << c.last;
}

TEST(RomWriteCount, BlankWordsMatchWhateverTheirLetterCase)
{
    Tchip_param chip = chip_of(3, 256, "FFFF");
    QString text = rom_with_last(chip, 100);
    // The lowercase ffff at location 200 still matches the blank word, so the count stays at 128,
    // set by location 100.
    text.replace(200 * 4, 4, QStringLiteral("ffff"));
    EXPECT_EQ(rom_write_count(text, chip), 128);
}

TEST(RomWriteCount, CappedByTheChipAndTheCommandsTwoBytes)
{
    const Tchip_param small = chip_of(2, 48, "3FFF");
    // Rounding up past location 40 would go beyond the 48-location chip, so the count is the chip
    // size; a blank image gives 48 too.
    EXPECT_EQ(rom_write_count(rom_with_last(small, 40), small), 48);
    EXPECT_EQ(rom_write_count(rom_with_last(small, -1), small), 48);
    const Tchip_param big = chip_of(3, 0x10000, "FFFF");
    // Location 0xFFF0 on a 65536-location chip gives 0xFFFD, below what rounding up would reach.
    EXPECT_EQ(rom_write_count(rom_with_last(big, 0xFFF0), big), 0xFFFD);
}

TEST(RomWriteCount, SerialMemoriesAreWrittenWhole)
{
    for (int chip_bit : {4, 5}) {
        const Tchip_param chip = chip_of(chip_bit, 512, chip_bit == 4 ? "FF" : "FFFF");
        // For chip_bit 4 and 5 the image text is not read, and the count is the whole size.
        EXPECT_EQ(rom_write_count(QString(), chip), 512) << chip_bit;
    }
    EXPECT_EQ(rom_write_count(QString(), chip_of(4, 1, "FF")), 0) << "one location: nothing is written";
}

TEST(EepromWriteCount, EndsJustPastTheLastByteThatIsNotFF)
{
    const int64_t size = 64;
    const struct {
        int64_t last; // -1: all FF
        int64_t count;
    } cases[] = {{-1, 0}, {0, 2}, {5, 8}, {size - 2, size}, {size - 1, size}};
    // A non-FF byte at 0 gives 2 and at 5 gives 8; near the end the count stops at the size, and
    // an all-FF image gives 0.
    for (const auto& c : cases) {
        QString text = QStringLiteral("FF").repeated(size);
        if (c.last >= 0)
            text.replace(c.last * 2, 2, QStringLiteral("00"));
        EXPECT_EQ(eeprom_write_count(text, size), c.count) << c.last;
    }
    // Lowercase ff counts as FF, and the count is held to the odd size 3.
    EXPECT_EQ(eeprom_write_count(QStringLiteral("ff00ff"), 3), 3) << "an odd size is the most";
}

TEST(Blocks, AreWholeWithTheBlankBeyondTheImage)
{
    const Tchip_param chip = chip_of(2, 24, "3FFF");
    const QString rom = QStringLiteral("0001").repeated(24);
    EXPECT_EQ(rom_block(rom, 0, chip), QStringLiteral("0001").repeated(16));
    // Offset 64 here starts at location 16, so the sixteen-word block holds the image's last 8
    // words and 8 blank words; offset 128 lies past the image and is all blank.
    EXPECT_EQ(rom_block(rom, 64, chip), QStringLiteral("0001").repeated(8) + QStringLiteral("3FFF").repeated(8));
    EXPECT_EQ(rom_block(rom, 128, chip), QStringLiteral("3FFF").repeated(16));
    EXPECT_EQ(eeprom_block(QStringLiteral("0102"), 0), QStringLiteral("0102"));
    EXPECT_EQ(eeprom_block(QStringLiteral("0102"), 4), QStringLiteral("FFFF"));
}

TEST(WriteErrorAddress, EachEditionShowsItsOwn)
{
    const struct {
        const char* reply;
        bool previous;
        const char* shown;
    } cases[] = {
        {"4E00103F3F", true, "000F"},  {"4E00103F3F", false, "0010"}, {"4E00003F3F", true, "0000"},
        {"4E00003F3F", false, "0000"}, {"004E12343F3F", true, "1233"},
    };
    // With previous set, the shown address is one below the reported one, so 0010 gives 000F, but
    // 0000 stays 0000; a reply with a leading 00 before 4E still gives 1234, shown as 1233.
    for (const auto& c : cases)
        EXPECT_EQ(judge_write_reply(QString::fromLatin1(c.reply), true).error_address(c.previous),
                  QString::fromLatin1(c.shown))
            << c.reply << c.previous;
}

struct ImageFixture : LinkFixture {
    Tchip_param chip;
    // chip is declared before image, so it is built before the image that is constructed from it.
    BufferImage image{ctx, chip};
};

TEST(ConfigBlock, ComposedFromTheImageAndParsedBackForEachCoreFormat)
{
    // The labels' letter case does not reach the board; ID bytes a core does
    // not have go as FF, the second pass sends them as zeros.
    const struct {
        int chip_bit;
        const char* id;
        const char* block;
        const char* second_pass;
    } cases[] = {
        {1, "0x0102a3b4", "0102A3B4FFFFFFFF723F3412FFFFFFFFFFFFFFFFFFFF",
         "0000000000000000723F3412FFFFFFFFFFFFFFFFFFFF"},
        {2, "0x0102a3b4", "0102A3B4FFFFFFFF723F3412FFFFFFFFFFFFFFFFFFFF",
         "0000000000000000723F3412FFFFFFFFFFFFFFFFFFFF"},
        {3, "0x0011223344556677", "0011223344556677723F3412FFFFFFFFFFFFFFFFFFFF",
         "0000000000000000723F3412FFFFFFFFFFFFFFFFFFFF"},
    };
    // Word 1 0x3f72 goes as 723F and word 2 0x1234 as 3412; the five words the image leaves blank
    // go as FFFF, and ID digits are sent in uppercase.
    for (const auto& c : cases) {
        ImageFixture f;
        f.chip.chip_bit = c.chip_bit;
        f.chip.fuse_enabled[2] = true;
        f.image.clrwindows();
        f.image.set_lab_id1(QString::fromLatin1(c.id));
        f.image.set_lab_fuse(1, QStringLiteral("0x3f72"));
        f.image.set_lab_fuse(2, QStringLiteral("0x1234"));
        const ConfigWords words = config_words(f.image);
        EXPECT_EQ(config_write_block(words), QLatin1String(c.block)) << c.chip_bit;
        EXPECT_EQ(config_second_pass_block(words), QLatin1String(c.second_pass)) << c.chip_bit;

        // The board reports the block in the same layout, between the device
        // ID and the calibration byte.
        const std::optional<ConfigBlock> read =
            parse_config_block(QStringLiteral("43250E") + config_write_block(words) + QStringLiteral("8000"));
        ASSERT_TRUE(read) << c.chip_bit;
        // Viewed as its ConfigWords base, the parsed block must equal the words that were
        // composed.
        EXPECT_EQ(static_cast<const ConfigWords&>(*read), words) << c.chip_bit;
        EXPECT_EQ(read->word(1), 0x3F72) << c.chip_bit;
        EXPECT_EQ(read->calibration, 0x80) << c.chip_bit;
    }
}

TEST(ComparedConfig, TheCoresIdBytesAndTheChipsWords)
{
    const struct {
        int chip_bit;
        bool second_word;
        int id_bytes;
        int words;
    } cases[] = {
        {1, false, 4, 1}, {2, false, 4, 1}, {2, true, 4, 2}, {3, false, 8, 7}, {3, true, 8, 7},
    };
    // chip_bit 1 and 2 compare four ID bytes and one word, or two words when fuse 2 is enabled;
    // chip_bit 3 compares eight ID bytes and seven words either way.
    for (const auto& c : cases) {
        ImageFixture f;
        f.chip.chip_bit = c.chip_bit;
        f.chip.fuse_enabled[2] = c.second_word;
        EXPECT_EQ(compared_id_bytes(f.chip), c.id_bytes) << c.chip_bit << c.second_word;
        EXPECT_EQ(f.image.config_word_count(), c.words) << c.chip_bit << c.second_word;
    }
}

TEST(NarrowedWord1, InsideItsMaskWithForcedBits)
{
    Tchip_param chip;
    // The expected results below keep only the bits set in fuse_blank[1] and then add the fuse_or
    // bits.
    chip.fuse_blank[1] = 0x3FF7;
    chip.fuse_or = 0x0100;
    // Word 1 0x3FFF: bit 3 dropped, bit 8 already set.
    EXPECT_EQ(narrowed_word1(0x3FFF, chip), 0x3FF7);
    // With no bits set in word 1, only the fuse_or bit 8 remains, giving 0x0100.
    EXPECT_EQ(narrowed_word1(0x0000, chip), 0x0100);
}

} // namespace
