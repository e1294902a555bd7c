/*
 * Tests set-up helpers that work on plain values with no board or fixture. They cover masking the
 * device ID taken from a parsed configuration block and building the device-ID mismatch question
 * in each edition. They also cover naming the catalogue key that keeps a chip record from being
 * used under the chosen calibration policy.
 */
#include "catalogue/chip_param.h"
#include "link/config_block.h"
#include "operations/chip_setup.h"
#include "state/controls.h"
#include "state/edition.h"

#include <gtest/gtest.h>

const Edition& chinese_edition();
const Edition& english_edition();

namespace {

// Builds the block text from "43", the four ID digits and 48 F's, and takes the parsed value
// directly.
ConfigBlock block_with_id(const char* id_digits)
{
    return *parse_config_block(QStringLiteral("43") + QLatin1String(id_digits) + QString(48, QLatin1Char('F')));
}

TEST(MaskedDeviceId, KeepsThePartBitsAndClearsTheRevision)
{
    const struct {
        const char* read;
        const char* masked;
    } cases[] = {
        {"2B0E", "200E"}, // revision bits 4..0 of the low byte
        {"250E", "200E"},
        {"FFFF", "E03F"}, // bits 15 and 14 go too
        {"0000", "0000"},
        {"e0ff", "E03F"}, // read as upper-case digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(masked_device_id(block_with_id(c.read)), QLatin1String(c.masked)) << c.read;
}

TEST(DeviceIdQuestion, ChineseNamesTheChipAndTheBoardChecklistHasFourLines)
{
    // The Chinese head names the chip and the expected and read IDs, joined with CRLF; passing
    // true appends a four-line board checklist.
    const QString head = QStringLiteral("没有找到芯片PIC16F877A\r\n器件ID值应为:200E读出的值是:E03F\r\n请问是否要继续编程?");
    EXPECT_EQ(device_id_question(chinese_edition(), QStringLiteral("PIC16F877A"), QStringLiteral("200E"),
                                 QStringLiteral("E03F"), false),
              head);
    EXPECT_EQ(device_id_question(chinese_edition(), QStringLiteral("PIC16F877A"), QStringLiteral("200E"),
                                 QStringLiteral("E03F"), true),
              head + QStringLiteral("\r\n请确认以下几点：\r\n1.电源开关SUPPLY是否置ON\r\n2.电源部分跳线J2的位置\r\n"
                                    "3.烧写选择J5、J6、J7、J8的位置\r\n4.注意烧写I/O口的资源是否关闭"));
}

TEST(DeviceIdQuestion, EnglishHasNoChipNameAndAThreeLineChecklist)
{
    // The English head leaves out the chip name, and its checklist has three lines instead of
    // four.
    const QString head = QStringLiteral("Invalid target device ID\r\nexpected:200Eread:E03F\r\nContinue to program this chip?");
    EXPECT_EQ(device_id_question(english_edition(), QStringLiteral("PIC16F877A"), QStringLiteral("200E"),
                                 QStringLiteral("E03F"), false),
              head);
    EXPECT_EQ(device_id_question(english_edition(), QStringLiteral("PIC16F877A"), QStringLiteral("200E"),
                                 QStringLiteral("E03F"), true),
              head + QStringLiteral("\r\nPlease check:\r\n1.Power supply switch is ON\r\n2.Power supply jumper (J2) "
                                    "position\r\n3.Programer jumper J5/6/7/8 position"));
}

TEST(DeviceIdQuestion, AChipNameWithMarkersStandsAsItIs)
{
    // A name holding %1 and %2 is copied unchanged, and the expected and read IDs are not
    // substituted into it.
    const QString q = device_id_question(chinese_edition(), QStringLiteral("X%1%2"), QStringLiteral("200E"),
                                         QStringLiteral("1234"), false);
    EXPECT_TRUE(q.startsWith(QStringLiteral("没有找到芯片X%1%2\r\n"))) << qPrintable(q);
    EXPECT_TRUE(q.contains(QStringLiteral("应为:200E读出的值是:1234"))) << qPrintable(q);
}

TEST(RecordRefusal, NamesTheKeyThatKeepsTheCommandsFromTheRecord)
{
    // An empty key means the record is accepted. A non-hex core type is refused under either
    // policy. CALword on core 3 and a FUSEblank of -1 refuse only when the chip's own word is
    // kept. A chip without a calibration word ignores FUSEblank.
    const struct {
        const char* name;
        int chip_bit;
        bool cal_word;
        int32_t fuse_blank1;
        QString core_type;
        bool keep;
        const char* key;
    } cases[] = {
        {"sound 14-bit calibration chip", 2, true, 0x3FFF, "09", true, ""},
        {"sound 12-bit calibration chip", 1, true, 0x0FFF, "09", true, ""},
        {"block byte not hex", 2, false, 0x3FFF, "G9", true, "CoreType"},
        {"calibration word on a 16-bit core", 3, true, 0xFFFF, "09", true, "CALword"},
        {"... but the image's word is used", 3, true, 0xFFFF, "09", false, ""},
        {"calibration chip, FUSEblank not hex", 2, true, -1, "09", true, "FUSEblank"},
        {"... but the image's word is used", 2, true, -1, "09", false, ""},
        {"no calibration word, FUSEblank not hex", 2, false, -1, "09", true, ""},
    };
    for (const auto& c : cases) {
        Tchip_param chip;
        chip.chip_bit = c.chip_bit;
        chip.rom_blank_word = c.chip_bit == 1 ? QStringLiteral("0FFF") : c.chip_bit == 2 ? QStringLiteral("3FFF")
                                                                                          : QStringLiteral("FFFF");
        chip.rom_size = 1024;
        chip.cal_word = c.cal_word;
        chip.fuse_blank[1] = c.fuse_blank1;
        chip.core_type = c.core_type;
        Controls controls;
        if (c.keep)
            choose_one(controls.n_calchip, controls.N_calfile);
        else
            choose_one(controls.N_calfile, controls.n_calchip);
        EXPECT_EQ(record_refusal_key(chip, controls), QLatin1String(c.key)) << c.name;
    }
}

} // namespace
