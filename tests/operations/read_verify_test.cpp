/*
 * Tests the Read and Verify commands against a simulated board. fill() gives the socketed chip a
 * different value at each location. Read is checked for the exchanges it sends for each core type
 * and for what lands in the image. Verify is checked on an image read from the same chip, with
 * chosen cells changed afterwards. The failure cases break one exchange through board faults or
 * read pacing, then check that the image, checksum and serial-numbering flag are unchanged and
 * that one receive-error message appears. They also check that the traffic after the failing code
 * starts with a 50 handshake and ends with the closing 01.
 */
#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "link/link_texts.h"
#include "operations/operations_texts.h"
#include "support/chip_fixture.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// The first entry is the chip information block the fixture builds, compared whole; the frame's
// 04, 0D, 05 group follows it.
QStringList setup(const ChipFixture& f) { return {f.ex.chip_info_block(), "04", "0D", "05"}; }

QString zh(LinkText id) { return chinese_edition().t(id); }

// Fills the chip in the socket with a pattern that differs from location to
// location, within the bits each cell has.
void fill(SimChip& c)
{
    // The mask keeps each value within the bits a cell of this core has; location 1, for example,
    // gets 0x0123 + 0x45 = 0x168 before masking.
    for (size_t i = 0; i < c.rom.size(); ++i)
        c.rom[i] = uint16_t((i * 0x0123 + 0x45) & c.blank_word());
    // The uint8_t cast wraps the values, so byte i is i*7+1 modulo 256: 01, 08 and 0F for the
    // first three.
    for (size_t i = 0; i < c.eeprom.size(); ++i)
        c.eeprom[i] = uint8_t(i * 7 + 1);
    // ID byte i is 0x10 + i, which gives the 0x10111213 and 0x1011121314151617 labels the Read
    // cases expect.
    for (size_t i = 0; i < c.id.size(); ++i)
        c.id[i] = uint8_t(0x10 + i);
    // Word i is 0x1234 + 0x1111*i, so word 0 is 0x1234 and word 2 is 0x3456.
    for (size_t i = 0; i < c.config.size(); ++i)
        c.config[i] = uint16_t(0x1234 + 0x1111 * i);
}

// Builds the expected program-memory buffer text: each word as width hex digits, concatenated in
// address order.
QString rom_text(const SimChip& c, int width)
{
    QString out;
    for (uint16_t w : c.rom)
        out += int_to_hex(w, width);
    return out;
}

QString eeprom_text(const SimChip& c)
{
    QString out;
    for (uint8_t b : c.eeprom)
        out += int_to_hex(b, 2);
    return out;
}

// --- Read ---

TEST(Read, EachCoreFormatIntoTheImage)
{
    // Each case gives the traffic Read must send between the set-up and the closing 01 for one
    // core and size. id is the expected ID label, or null where the labels must stay untouched,
    // and words is how many configuration labels Read must fill.
    const struct {
        SimCore core;
        int rom;
        int eeprom;
        QStringList exchanges; // after the set-up, before the closing 01
        const char* id;        // lab_id1 afterwards
        int words;             // configuration labels taken from the chip
    } cases[] = {
        {SimCore::Bit12, 512, 0, {"04", "0D", "05", "04", "05", "04", "0B", "05"}, "0x10111213", 1},
        {SimCore::Bit14, 1024, 128, {"04", "0D", "05", "04", "0C", "05", "04", "0B", "05"}, "0x10111213", 1},
        {SimCore::Bit14, 256, 24, {"04", "0D", "05", "04", "0C", "05", "04", "0B", "05"}, "0x10111213", 1},
        {SimCore::Bit16, 2048, 256, {"04", "0D", "05", "04", "0C", "05", "04", "0B", "05"}, "0x1011121314151617", 7},
        {SimCore::Bytes, 1024, 0, {"04", "0B", "05"}, nullptr, 0},
        {SimCore::Words, 512, 0, {"04", "0B", "05"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.choose(c.core, c.rom, c.eeprom);
        fill(*f.board->socket);
        const SimChip& chip = *f.board->socket;
        // The flag is switched on beforehand; otherwise the check that a read turns it off would
        // pass trivially.
        f.image.serial.inc_enabled = true;
        const QString id_before = f.image.lab_id1();
        const QString fuse_before = f.image.lab_fuse(1);
        // Taken before the read, because after reading the filled chip the checksum must differ
        // from it.
        const QString blank_sum = f.image.lab_checksum();
        const int core = int(c.core);

        f.commands.read();

        // The 01 is already in the sent list even though the board has not yet taken it.
        EXPECT_EQ(f.sent(), setup(f) + c.exchanges + QStringList{"01"}) << core;
        f.clock.run_for(100); // the closing 01 reaches the board
        EXPECT_TRUE(f.board->violations().isEmpty()) << core;
        EXPECT_TRUE(f.ui.messages.empty()) << core;
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << core;
        // The width depends on the core: two hex digits per cell for core value 4, four for the
        // others.
        EXPECT_EQ(f.image.buffer_rom(), rom_text(chip, core == 4 ? 2 : 4)) << core;
        if (c.eeprom > 0) {
            EXPECT_EQ(f.image.buffer_eeprom(), eeprom_text(chip)) << core;
        }
        if (c.id) {
            EXPECT_EQ(f.image.lab_id1(), QString::fromLatin1(c.id)) << core;
            // Labels are numbered from 1 and chip words from 0, so label k holds word k - 1.
            for (int k = 1; k <= c.words; ++k)
                EXPECT_EQ(f.image.lab_fuse(k), QStringLiteral("0x") + int_to_hex(chip.config_read(k - 1), 4)) << core << k;
        } else {
            EXPECT_EQ(f.image.lab_id1(), id_before) << "a serial memory's labels stay";
            EXPECT_EQ(f.image.lab_fuse(1), fuse_before);
        }
        if (c.words == 1) {
            EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0xFFFF")) << "a word the chip does not have stays";
        }
        EXPECT_NE(f.image.lab_checksum(), blank_sum) << "the checksum of what was read";
        EXPECT_FALSE(f.image.serial.inc_enabled) << "a read switches serial numbering off";
    }
}

TEST(Read, TheValuesAsReadWithoutMask)
{
    ChipFixture f;
    f.board->socket->config_mask[0] = 0xFFFF;
    // The label must carry the word exactly as the chip returns it, with no mask applied by Read.
    f.board->socket->config[0] = 0xC0DE;
    f.commands.read();
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0xC0DE"));
}

// A 16-bit chip whose record leaves its second word out: Read takes the
// other six and leaves that caption as it stands.
TEST(Read, A16BitChipsSecondWordThatTheRecordLeavesOutKeepsItsCaption)
{
    ChipFixture f;
    f.choose(SimCore::Bit16, 2048, 256);
    // The record turns off entry 2, and label 2 is the one that must keep its caption; labels 1, 3
    // and 7 are still compared with chip words 0, 2 and 6.
    f.chip.fuse_enabled[2] = false;
    fill(*f.board->socket);
    f.image.set_lab_fuse(2, QStringLiteral("0xA5A5"));
    f.commands.read();
    const SimChip& chip = *f.board->socket;
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0xA5A5"));
    for (int k : {1, 3, 7})
        EXPECT_EQ(f.image.lab_fuse(k), QStringLiteral("0x") + int_to_hex(chip.config_read(k - 1), 4)) << k;
}

TEST(Read, A16BitChipOf65528WordsThroughThePacedWire)
{
    ChipFixture f;
    // 65528 words and no EEPROM, so nearly all of the wire time is the program-memory reply.
    f.choose(SimCore::Bit16, 65528, 0);
    fill(*f.board->socket);
    int max_seen = 0;
    f.ui.progress_history.clear();
    const int64_t start = f.clock.now_ms();

    f.commands.read();

    const int64_t took = f.clock.now_ms() - start;
    // 131056 bytes at 38400 baud, ten bits a byte: 34.1 s on the wire.
    EXPECT_GE(took, 34100);
    // The upper bound allows under two seconds beyond the computed wire time for the rest of the
    // traffic.
    EXPECT_LT(took, 36000);
    EXPECT_EQ(f.image.buffer_rom(), rom_text(*f.board->socket, 4));
    for (int p : f.ui.progress_history)
        max_seen = std::max(max_seen, p);
    // The bar counts hex digits, four per 16-bit word: 65528 * 4 = 262112.
    EXPECT_EQ(max_seen, 65528 * 4) << "the bar follows the digits";
    EXPECT_GT(f.ui.progress_history.size(), 1000u) << "in many steps";
    EXPECT_EQ(f.ui.progress_max, 65528 * 4);
    EXPECT_EQ(f.ui.progress, 0) << "back at 0 when the image is shown";
}

TEST(Read, ChunksWithGapsUnderASecondAreOneRead)
{
    ChipFixture f;
    fill(*f.board->socket);
    // The pieces arrive 900 ms apart, under the one second that the 1100 ms case below exceeds, so
    // they must be joined into one reply.
    f.board->read_pacing = {100, 900, -1};
    f.commands.read();
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.image.buffer_rom(), rom_text(*f.board->socket, 4));
    EXPECT_EQ(f.image.buffer_eeprom(), eeprom_text(*f.board->socket));
}

TEST(Read, ABoardThatStopsSendingLeavesTheImageAsItWas)
{
    const struct {
        const char* what;
        int eeprom;
        SimBoard::ReadPacing pacing;
        // The code of the read that fails; the traffic after it is examined.
        uint8_t failing; // the read that fails
    } cases[] = {
        {"program memory stops", 0, {0, 0, 100}, 0x0B},
        {"a gap over a second", 128, {100, 1100, -1}, 0x0C},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.choose(SimCore::Bit14, 1024, c.eeprom);
        fill(*f.board->socket);
        f.board->read_pacing = c.pacing;
        const QString rom_before = f.image.buffer_rom();
        const QString eeprom_before = f.image.buffer_eeprom();
        const QString id_before = f.image.lab_id1();
        const QString sum_before = f.image.lab_checksum();
        // The flag is switched on so that the test can show a failed read leaves it on.
        f.image.serial.inc_enabled = true;
        const int resets = f.board->resets;

        f.commands.read();

        EXPECT_EQ(f.image.buffer_rom(), rom_before) << c.what;
        EXPECT_EQ(f.image.buffer_eeprom(), eeprom_before) << c.what;
        EXPECT_EQ(f.image.lab_id1(), id_before) << c.what;
        EXPECT_EQ(f.image.lab_checksum(), sum_before) << c.what;
        EXPECT_TRUE(f.image.serial.inc_enabled) << c.what;
        EXPECT_EQ(f.ui.messages.size(), 1u) << c.what;
        // The rest indexes the message list, so a case with the wrong count stops here.
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << c.what;
        // The failure action's reset and the frame's; bytes the board had
        // already sent may spoil one more.
        EXPECT_GE(f.board->resets - resets, 2) << c.what;
        const QStringList sent = f.sent();
        // Everything sent after the failing read: it must open with a reset handshake and end with
        // the closing step.
        const QStringList after = sent.mid(sent.indexOf(int_to_hex(c.failing, 2)) + 1);
        EXPECT_EQ(after.first(), QStringLiteral("50")) << c.what;
        EXPECT_EQ(after.last(), QStringLiteral("01")) << c.what;
    }
}

TEST(Read, AnEepromReadFailureShowsTheDigitsSoFarInTheChineseEditionOnly)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ChipFixture f(*ed);
        fill(*f.board->socket);
        // The Chinese message ends in 01080F, fill's first three EEPROM bytes (i*7+1 for i = 0, 1,
        // 2), so the EEPROM read breaks off after three bytes.
        f.board->read_pacing = {0, 0, 3};
        f.commands.read();
        EXPECT_EQ(f.ui.messages.size(), 1u);
        if (f.ui.messages.size() != 1u)
            continue;
        // Only the Chinese edition appends the digits received; the English one ends at its fixed
        // text.
        const QString expected = ed == &chinese_edition() ? zh(LinkText::ReceiveError) + QStringLiteral("01080F")
                                                          : QStringLiteral("Receive data error,\r\nplease reset device...");
        EXPECT_EQ(f.ui.messages[0].text, expected);
        EXPECT_EQ(f.ui.messages[0].caption, ed->t(LinkText::CaptionCommError));
    }
}

// --- Verify ---

// A chip, and the image read from it, so that the two are equal.
void read_into_image(ChipFixture& f)
{
    // Reading the filled chip makes the image equal to it, which is what each Verify test starts
    // from.
    fill(*f.board->socket);
    f.commands.read();
    ASSERT_TRUE(f.ui.messages.empty());
    // Read's messages and statuses are dropped, so that the checks see only Verify's.
    f.settle();
    f.ui.messages.clear();
    f.ui.status_history.clear();
}

TEST(Verify, AChipEqualToTheImage)
{
    ChipFixture f;
    read_into_image(f);
    f.commands.verify();
    // Verify reads program memory before the EEPROM, the reverse of Read's order, and in this
    // passing case no reset handshake is sent.
    EXPECT_EQ(f.sent(), (setup(f) + QStringList{"04", "0D", "05", "04", "0B", "05", "04", "0C", "05", "01"}));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧您，芯片校验成功！"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("恭禧"));
    EXPECT_TRUE(f.ui.status_history.contains(QStringLiteral("校验结果")));
}

TEST(Verify, ListsEveryDifferenceInOneReport)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ChipFixture f(*ed);
        f.choose(SimCore::Bit16, 2048, 256);
        read_into_image(f);
        SimChip& chip = *f.board->socket;
        // The expected good values follow from fill: ID byte i+1 holds 0x10 + i, so byte 2 should
        // be 11 and byte 5 should be 14.
        chip.id[1] = 0xA1;     // ID byte 2
        chip.id[4] = 0xA4;     // ID byte 5
        chip.config[2] = 0xBEEF; // word 3
        chip.rom[10] = 0x0000; // only the first differing location is listed
        chip.rom[20] = 0x0000;
        chip.eeprom[5] = 0x00;
        const int resets = f.board->resets;

        f.commands.verify();

        EXPECT_EQ(f.ui.messages.size(), 1u);
        if (f.ui.messages.size() != 1u)
            continue;
        // Taken after Verify, which does not change the image, so these are the good values the
        // report must show.
        const QString was_word3 = f.image.fuse_digits(3);
        const QString was_rom10 = f.image.rom_cell(10);
        const QString was_ee5 = f.image.eeprom_cell(5);
        const QString expected =
            ed == &chinese_edition()
                ? QStringLiteral("芯片校验出错\r\n"
                                 "芯片ID校验2出错\r\n正确的:11\r\n错误的:A1\r\n"
                                 "芯片ID校验5出错\r\n正确的:14\r\n错误的:A4\r\n"
                                 "芯片配置位3校验出错\r\n正确的:%1\r\n错误的:BEEF\r\n"
                                 "程序区校验出错,在地址000AH\r\n正确的:%2\r\n错误的:0000\r\n"
                                 "EEPROM区校验出错,在地址0005H\r\n正确的:%3\r\n错误的:00")
                      .arg(was_word3, was_rom10, was_ee5)
                : QStringLiteral("Error in verification\r\n"
                                 "ID2error\r\nGood:11\r\nBad:A1\r\n"
                                 "ID5error\r\nGood:14\r\nBad:A4\r\n"
                                 "FUSES error at FUSE3\r\nGood:%1\r\nBad:BEEF\r\n"
                                 "ROM error at address 0x000A\r\nGood:%2\r\nBad:0000\r\n"
                                 "EEPROM error at address 0x0005\r\nGood:%3\r\nBad:00")
                      .arg(was_word3, was_rom10, was_ee5);
        EXPECT_EQ(f.ui.messages[0].text, expected);
        EXPECT_EQ(f.ui.messages[0].caption, ed == &chinese_edition() ? QStringLiteral("校验结果") : QStringLiteral("Error"));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(f.board->resets - resets, 2) << "the failure action's and the frame's";
        EXPECT_EQ(f.sent().last(), QStringLiteral("01"));
    }
}

TEST(Verify, AnIdByteThatIsNotHexTextIsADifferenceShownAsItStands)
{
    ChipFixture f;
    read_into_image(f);
    QString id = f.image.lab_id1();
    // The label begins with 0x, so characters 4 and 5 are the second byte; ZZ cannot be parsed and
    // must appear in the report as written.
    id.replace(4, 2, QStringLiteral("ZZ")); // ID byte 2
    f.image.set_lab_id1(id);
    f.board->socket->id[1] = 0xFF;
    f.commands.verify();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("芯片ID校验2出错\r\n正确的:ZZ\r\n错误的:FF")))
        << f.ui.messages[0].text.toStdString();
}

TEST(Verify, HexCaseDoesNotCount)
{
    ChipFixture f;
    f.choose(SimCore::Bit14, 1024, 96);
    read_into_image(f);
    // Every ROM cell and the first configuration label are lowercased; the comparison must still
    // match the uppercase digits the chip gives back.
    for (int64_t a = 0; a < 1024; ++a)
        f.image.set_rom_cell(a, f.image.rom_cell(a).toLower());
    f.image.set_lab_fuse(1, f.image.lab_fuse(1).toLower());
    f.commands.verify();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("恭禧您，芯片校验成功！"));
}

TEST(Verify, UnderTheKeepPolicyTheChipsOwnCalibrationWordIsExpected)
{
    for (const bool keep : {true, false}) {
        ChipFixture f;
        f.choose(SimCore::Bit14, 1024, 0, /*cal_word=*/true);
        // A blank image against a blank chip with its factory word 3480;
        // no calibration word has been read since the program started.
        if (!keep)
            choose_one(f.ctx.controls.N_calfile, f.ctx.controls.n_calchip);
        f.commands.verify();
        EXPECT_EQ(f.ui.messages.size(), 1u);
        if (f.ui.messages.size() != 1u)
            continue;
        const QString expected = keep ? QStringLiteral("恭禧您，芯片校验成功！")
                                      : QStringLiteral("芯片校验出错\r\n程序区校验出错,在地址03FFH\r\n正确的:3FFF\r\n错误的:3480\r\n");
        EXPECT_EQ(f.ui.messages[0].text, expected);
        // Only the failing case adds the failure action's reset and the frame's.
        const QStringList resets = keep ? QStringList() : QStringList{"50", "50"};
        EXPECT_EQ(f.sent(), (setup(f) + QStringList{"04", "0D", "05", "04", "0B", "05"} + resets + QStringList{"01"}))
            << "the chip is read once";
    }
}

TEST(Verify, BitsOutsideTheMaskCount)
{
    // The chip implements 14 bits of its one configuration word; a label that
    // sets the others is not what the chip holds, although a write that masks
    // them would take it.
    ChipFixture f;
    f.choose(SimCore::Bit14, 1024, 0);
    f.image.set_lab_fuse(1, QStringLiteral("0xFFFF"));
    f.commands.verify();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("芯片校验出错\r\n芯片配置位1校验出错\r\n正确的:FFFF\r\n错误的:3FFF\r\n"));
}

TEST(Verify, EachFailedStepEndsWithItsMessageAndResets)
{
    const struct {
        const char* what;
        std::function<void(SimBoard&)> fault;
        QString last_before_resets;
    } cases[] = {
        {"no ID and configuration block", [](SimBoard& b) { b.fault(0x0D, Kind::NoReply, 1, 1); }, "0D"},
        {"program memory stops", [](SimBoard& b) { b.read_pacing = {64, 1100, -1}; }, "0B"},
        {"the access after program memory refused", [](SimBoard& b) { b.fault(0x05, Kind::Wrong, 1, 2); }, "05"},
        {"the EEPROM silent", [](SimBoard& b) { b.fault(0x0C, Kind::NoReply); }, "0C"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        read_into_image(f);
        // A difference the report would list if Verify reached its report; each case must end
        // before that.
        f.board->socket->rom[0] = 0x0000; // a difference that is never told
        c.fault(*f.board);
        const int resets = f.board->resets;

        f.commands.verify();

        EXPECT_EQ(f.ui.messages.size(), 1u) << c.what;
        if (f.ui.messages.size() != 1u)
            continue;
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << c.what;
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError)) << c.what;
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << c.what;
        EXPECT_GE(f.board->resets - resets, 2) << c.what;
        const QStringList sent = f.sent();
        // lastIndexOf is needed because sent() still holds read_into_image's traffic, where the
        // same codes occur earlier.
        const qsizetype at = sent.lastIndexOf(c.last_before_resets);
        EXPECT_GE(at, 0) << c.what;
        if (at < 0)
            continue;
        EXPECT_EQ(sent.mid(at + 1).first(), QStringLiteral("50")) << c.what << sent.join(' ').toStdString();
        EXPECT_EQ(sent.last(), QStringLiteral("01")) << c.what;
    }
}

TEST(Verify, AFailedReadEndsWithoutTheReport)
{
    ChipFixture f;
    read_into_image(f);
    f.board->socket->id[0] = 0x00; // a difference found before the read fails
    // The ID difference is seen before program memory fails, yet the message must be the bare
    // receive error without any report.
    f.board->fault(0x0B, Kind::NoReply, 1);
    f.commands.verify();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError));
}

// --- Both ---

// A stray byte in front of a memory read's reply, or one beyond the memory's
// size right behind it, would shift or spoil every cell after it: such a read
// is a receive error, and neither Read nor Verify takes anything of it.
TEST(MemoryRead, AByteTooManyIsAReceiveErrorAndNothingIsTaken)
{
    const struct {
        const char* what;
        std::function<void(ChipFixture&)> spoil;
    } spoils[] = {
        {"a stray byte behind the 56 before 0B, held back by a packet boundary",
         [](ChipFixture& f) {
             // Read and Verify both open the access three times: the
             // chip's block, the EEPROM and then program memory.
             f.board->fault(0x04, Kind::Wrong, 1, 2);
             // The 04 reply is replaced by the two bytes 56 00, and the pacing splits the received
             // data so that the extra byte arrives in a later piece.
             f.board->reply_faults[0x04].bytes = QByteArray::fromHex("5600");
             f.machine.pacing = {false, 1, 16};
         }},
        {"a byte beyond the EEPROM's size in the read's last piece",
         [](ChipFixture& f) { f.board->fault(0x0C, Kind::Long); }},
        {"a byte beyond the EEPROM's size 1 ms behind the read's last byte, in a piece of its own",
         [](ChipFixture& f) {
             f.board->fault(0x0C, Kind::Long);
             f.machine.pacing = {false, 96, 1};
         }},
    };
    for (const auto& spoil : spoils) {
        for (const bool verify : {false, true}) {
            const std::string what = std::string(spoil.what) + (verify ? ", Verify" : ", Read");
            ChipFixture f;
            // 96 bytes: the byte too many comes in the same 64-byte receive
            // event as the EEPROM's last bytes, not in one of its own.
            f.choose(SimCore::Bit14, 1024, 96);
            // Verify needs an image equal to the chip; Read needs only a filled chip.
            if (verify)
                read_into_image(f);
            else
                fill(*f.board->socket);
            const QString rom_before = f.image.buffer_rom();
            const QString eeprom_before = f.image.buffer_eeprom();
            const QString sum_before = f.image.lab_checksum();
            spoil.spoil(f);

            verify ? f.commands.verify() : f.commands.read();

            EXPECT_EQ(f.ui.messages.size(), 1u) << what;
            if (!f.ui.messages.empty()) {
                EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(LinkText::ReceiveError))) << what;
            }
            EXPECT_EQ(f.image.buffer_rom(), rom_before) << what;
            EXPECT_EQ(f.image.buffer_eeprom(), eeprom_before) << what;
            EXPECT_EQ(f.image.lab_checksum(), sum_before) << what;
            EXPECT_EQ(f.sent().last(), QStringLiteral("01")) << what;
            // The read that got too much fails itself: the stray byte is not
            // left for the 05 behind it to fail on.
            const QStringList sent = f.sent();
            // Read and Verify read the two memories in opposite orders, so the later of 0B and 0C
            // is the last memory read. No 05 may follow it, because that read itself must fail.
            const qsizetype read_at = std::max(sent.lastIndexOf(QStringLiteral("0B")), sent.lastIndexOf(QStringLiteral("0C")));
            EXPECT_FALSE(sent.mid(read_at + 1).contains(QStringLiteral("05"))) << what << ": " << sent.join(' ').toStdString();
        }
    }
}

} // namespace
