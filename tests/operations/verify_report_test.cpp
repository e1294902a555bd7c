/*
 * Checks the reports written when a read-back does not match the image. fuse_differences compares
 * the image's ID and configuration labels with a block parsed from board text. rom_difference,
 * eeprom_difference and first_difference name the first differing program or EEPROM location. Only
 * the ID bytes and words the chip has are compared, letter case is ignored, and each mismatch
 * gives a Good/Bad pair in the edition's own wording.
 */
#include "catalogue/hex_text.h"
#include "image/image_fixture.h"
#include "link/config_block.h"
#include "operations/verify_report.h"

namespace {

// An ID and configuration block as the board sends it: answer byte, device
// ID, eight ID bytes, seven words low byte first, calibration and spare byte.
ConfigBlock block(const QString& ids, const QStringList& words_hhll)
{
    // An ID shorter than sixteen digits is padded with F, so 01AA03BB leaves ID bytes 5 to 8 as
    // FF.
    QString text = QStringLiteral("43200E") + ids.leftJustified(16, QLatin1Char('F'));
    for (int k = 0; k < 7; ++k) {
        // Words not given go as FFFF.
        const QString w = k < words_hhll.size() ? words_hhll[k] : QStringLiteral("FFFF");
        // Each word goes low byte first, so 3F71 becomes 713F.
        text += w.mid(2, 2) + w.mid(0, 2);
    }
    return *parse_config_block(text + QStringLiteral("8000"));
}

TEST(VerifyReport, EveryDifferingIdByteAndWordOfA14BitChip)
{
    ImageFixture f(2, 64, 16);
    f.image.set_lab_id1(QStringLiteral("0x01020304"));
    f.image.set_lab_fuse(1, QStringLiteral("0x3F71"));
    // ID bytes 5 to 8 and words 2 to 7 are not the chip's: they do not count.
    EXPECT_EQ(fuse_differences(chinese_edition(), f.image, block(QStringLiteral("0102030400000000"), {"3F71", "0000"})),
              QString());
    // ID bytes 2 and 4 and word 1 differ, so three reports follow in that order, with the image's
    // value as correct and the block's as wrong.
    EXPECT_EQ(fuse_differences(chinese_edition(), f.image, block(QStringLiteral("01AA03BB"), {"3F70"})),
              QStringLiteral("芯片ID校验2出错\r\n正确的:02\r\n错误的:AA\r\n"
                             "芯片ID校验4出错\r\n正确的:04\r\n错误的:BB\r\n"
                             "芯片配置位1校验出错\r\n正确的:3F71\r\n错误的:3F70\r\n"));
    EXPECT_EQ(fuse_differences(english_edition(), f.image, block(QStringLiteral("01AA0304"), {"3F70"})),
              QStringLiteral("ID2error\r\nGood:02\r\nBad:AA\r\nFUSES error at FUSE1\r\nGood:3F71\r\nBad:3F70\r\n"));
}

TEST(VerifyReport, SecondWordCountsWhenTheChipHasIt_16BitCoresCompareEverything)
{
    ImageFixture two(2, 64, 16);
    two.chip.fuse_enabled[2] = true;
    // After clrwindows the image's word 2 is 3FFF, which is the Good value expected below.
    two.image.clrwindows();
    EXPECT_EQ(fuse_differences(english_edition(), two.image, block(QStringLiteral("FFFFFFFF"), {"3FFF", "3FFE"})),
              QStringLiteral("FUSES error at FUSE2\r\nGood:3FFF\r\nBad:3FFE\r\n"));

    ImageFixture core16(3, 64, 16);
    // All seven words are enabled, so word 7 is compared as well as ID byte 6.
    for (int k = 1; k <= 7; ++k)
        core16.chip.fuse_enabled[size_t(k)] = true;
    core16.image.clrwindows();
    EXPECT_EQ(fuse_differences(english_edition(), core16.image,
                               block(QStringLiteral("FFFFFFFFFF00FFFF"), {"FFFF", "FFFF", "FFFF", "FFFF", "FFFF", "FFFF", "0000"})),
              QStringLiteral("ID6error\r\nGood:FF\r\nBad:00\r\nFUSES error at FUSE7\r\nGood:FFFF\r\nBad:0000\r\n"));
}

TEST(VerifyReport, LetterCaseDoesNotCount)
{
    ImageFixture f(2, 64, 16);
    f.image.set_lab_id1(QStringLiteral("0xabcdef01"));
    f.image.set_lab_fuse(1, QStringLiteral("0x3f7a"));
    EXPECT_EQ(fuse_differences(chinese_edition(), f.image, block(QStringLiteral("ABCDEF01"), {"3F7A"})), QString());
    EXPECT_TRUE(same_hex(u"3fff", u"3FFF"));
    EXPECT_FALSE(same_hex(u"3FFF", u"3FFE"));
}

TEST(VerifyReport, FirstDifferenceOverTheGivenLocationsOnly)
{
    // There are three four-digit locations, and the second differs only in case, so the first real
    // difference is location 2.
    EXPECT_EQ(first_difference(u"3FFF3fff0000", u"3FFF3FFF0001", 3, 4), 2);
    EXPECT_EQ(first_difference(u"3FFF3FFF", u"3FFF3FFF00", 2, 4), -1) << "what the board sent beyond is not compared";
    // With two-digit locations, the shorter text has no second location, so that location differs.
    EXPECT_EQ(first_difference(u"FFFF", u"FF", 2, 2), 1) << "a missing byte differs";
    EXPECT_EQ(rom_difference(english_edition(), 2, u"3FFF3FFF0000", u"3FFF3FFF0001", 4),
              QStringLiteral("ROM error at address 0x0002\r\nGood:0000\r\nBad:0001\r\n"));
    // The 34 F digits fill bytes 0 to 16, so the difference is at byte 17, shown as 0011H; this
    // report ends without a line end.
    EXPECT_EQ(eeprom_difference(chinese_edition(), 17, QString(34, QLatin1Char('F')) + "12", QString(34, QLatin1Char('F')) + "34"),
              QStringLiteral("EEPROM区校验出错,在地址0011H\r\n正确的:12\r\n错误的:34"));
}

} // namespace
