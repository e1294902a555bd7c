#include "catalogue/chip_param.h"
#include "image/image_model.h"
#include "link/config_block.h"
#include "link/stream_replies.h"
#include "operations/write_plan.h"
#include "support/link_fixture.h"

using namespace write_plan;

namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(rom_write_count(rom_with_last(chip, c.last), chip), c.count) << c.last;
}

TEST(RomWriteCount, BlankWordsMatchWhateverTheirLetterCase)
{
    Tchip_param chip = chip_of(3, 256, "FFFF");
    QString text = rom_with_last(chip, 100);
    text.replace(200 * 4, 4, QStringLiteral("ffff"));
    EXPECT_EQ(rom_write_count(text, chip), 128);
}

TEST(RomWriteCount, CappedByTheChipAndTheCommandsTwoBytes)
{
    const Tchip_param small = chip_of(2, 48, "3FFF");
    EXPECT_EQ(rom_write_count(rom_with_last(small, 40), small), 48);
    EXPECT_EQ(rom_write_count(rom_with_last(small, -1), small), 48);
    const Tchip_param big = chip_of(3, 0x10000, "FFFF");
    EXPECT_EQ(rom_write_count(rom_with_last(big, 0xFFF0), big), 0xFFFD);
}

TEST(RomWriteCount, SerialMemoriesAreWrittenWhole)
{
    for (int chip_bit : {4, 5}) {
        const Tchip_param chip = chip_of(chip_bit, 512, chip_bit == 4 ? "FF" : "FFFF");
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
    for (const auto& c : cases) {
        QString text = QStringLiteral("FF").repeated(size);
        if (c.last >= 0)
            text.replace(c.last * 2, 2, QStringLiteral("00"));
        EXPECT_EQ(eeprom_write_count(text, size), c.count) << c.last;
    }
    EXPECT_EQ(eeprom_write_count(QStringLiteral("ff00ff"), 3), 3) << "an odd size is the most";
}

TEST(Blocks, AreWholeWithTheBlankBeyondTheImage)
{
    const Tchip_param chip = chip_of(2, 24, "3FFF");
    const QString rom = QStringLiteral("0001").repeated(24);
    EXPECT_EQ(rom_block(rom, 0, chip), QStringLiteral("0001").repeated(16));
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
    for (const auto& c : cases)
        EXPECT_EQ(judge_write_reply(QString::fromLatin1(c.reply), true).error_address(c.previous),
                  QString::fromLatin1(c.shown))
            << c.reply << c.previous;
}

struct ImageFixture : LinkFixture {
    Tchip_param chip;
    BufferImage image{ctx, chip};
};

TEST(FuseBlock, IdBytesThenWordsLowByteFirst)
{
    ImageFixture f;
    f.chip.chip_bit = 2;
    f.image.clrwindows();
    f.image.set_lab_id1(QStringLiteral("0x0102a3b4"));
    f.image.set_lab_fuse(1, QStringLiteral("0x3f72"));
    f.image.set_lab_fuse(2, QStringLiteral("0x1234"));
    EXPECT_EQ(fuse_block(f.image, false), QStringLiteral("0102A3B4FFFFFFFF723F3412FFFFFFFFFFFFFFFFFFFF"));

    f.chip.chip_bit = 3;
    f.image.set_lab_id1(QStringLiteral("0x0011223344556677"));
    const QString block = fuse_block(f.image, true);
    EXPECT_EQ(block, QStringLiteral("0011223344556677723F3412FFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(second_pass_block(block), QStringLiteral("0000000000000000723F3412FFFFFFFFFFFFFFFFFFFF"));
}

TEST(FuseBlock, ReadBackDropsTheAnswerByteTheDeviceIdAndTheLastTwoBytes)
{
    const QString block = QStringLiteral("0011223344556677723F3412FFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(parse_config_block(QStringLiteral("43250E") + block + QStringLiteral("8000"))->id_and_words(), block);
}

TEST(NarrowedFuseBlock, OneWordInsideItsMaskWithForcedBits_TwoWordsAsTheyStand)
{
    Tchip_param chip;
    chip.fuse_blank[1] = 0x3FF7;
    chip.fuse_or = 0x0100;
    const QString block = QStringLiteral("01020304FFFFFFFF") + QStringLiteral("FF3F") + QStringLiteral("FF3F") +
                          QStringLiteral("FFFF").repeated(5);
    // Word 1 0x3FFF: bit 3 dropped, bit 8 already set.
    EXPECT_EQ(narrowed_fuse_block(block, false, chip), QStringLiteral("01020304F73F"));
    EXPECT_EQ(narrowed_fuse_block(block, true, chip), QStringLiteral("01020304FF3FFF3F"));
}

} // namespace
