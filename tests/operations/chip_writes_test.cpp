/*
 * Runs ChipWrites' program-memory, EEPROM and ID/configuration writes through the command frame
 * against a simulated board. Each test checks the host's exact transcript, what the socket chip
 * ends up holding and the single message each outcome shows. WriteFixture gives every test a blank
 * chip of one core format, with an image laid out to match. run() wraps a write in its
 * ChipCommand, so busy handling, messages and the final handshake come from the frame. Board fault
 * hooks cover missing, short and wrong replies, early or endless write streams, read-back
 * differences and boards that forget the chip on reset.
 */
#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "link/link_texts.h"
#include "operations/chip_reads.h"
#include "operations/chip_writes.h"
#include "operations/operations_state.h"
#include "operations/operations_texts.h"
#include "support/frame_fixture.h"

#include <QRegularExpression>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// The Chinese receive-error text; several tests expect it with a further CRLF line appended.
const QString receive_error_zh = QStringLiteral("接收数据出错\r\n1.重新执行相关操作\r\n2.复位硬件或重启软件试试\r\n3.升级硬件，方法见帮助菜单");

// A connected board with a chip of the test's kind in its socket, an image
// laid out for the same chip, and the writes on them.
struct WriteFixture : FrameFixture {
    explicit WriteFixture(int chip_bit = 2, const Edition& ed = chinese_edition()) : FrameFixture(ed)
    {
        use_chip(chip_bit);
    }

    // A chip of that core format, small enough for quick streams; erased,
    // without a calibration word.
    void use_chip(int chip_bit, int64_t rom = 1024, int eeprom = 64)
    {
        // Blank words indexed by chip_bit, with index 0 unused; core 4 holds one byte per
        // location, so its blank has two digits.
        static const char* blanks[] = {"", "0FFF", "3FFF", "FFFF", "FF", "FFFF"};
        chip.chip_bit = chip_bit;
        chip.rom_size = rom;
        // Cores 4 and 5 get no EEPROM.
        chip.eeprom_size = chip_bit >= 4 ? 0 : eeprom;
        chip.rom_blank_word = QString::fromLatin1(blanks[chip_bit]);
        chip.cal_word = false;
        // Fuse word 1 is enabled on cores up to 3, and words 2 to 7 only on core 3.
        chip.fuse_blank[1] = chip_bit == 1 ? 0x0FFF : chip_bit == 2 ? 0x3FFF : 0xFFFF;
        chip.fuse_enabled = {false, chip_bit <= 3, chip_bit == 3, chip_bit == 3, chip_bit == 3,
                             chip_bit == 3, chip_bit == 3, chip_bit == 3};
        chip.chip_id = QStringLiteral("FFFF");
        SimChip c = SimChip::of(SimCore(chip_bit), int(rom), chip.eeprom_size);
        // The socket chip starts erased and without a calibration word, matching cal_word = false
        // in the catalogue.
        c.calibration.reset();
        c.erase();
        board->socket = c;
        // The image is cleared after the chip changes so its windows and buffers follow the new
        // core.
        image.clrwindows();
        image.clrbuffer();
    }

    void set_rom(int64_t a, const char* word) { image.set_rom_cell(a, QString::fromLatin1(word)); }

    // The write of the test's choice as its command runs it.
    void run(ChipCommand command, const std::function<bool()>& op)
    {
        // The frame runs the command and turns the write's bool into an OpResult, so status,
        // messages and busy follow the frame's handling.
        frame.run(command, [op] { return OpResult::of(op()); });
    }
    void write_rom()
    {
        // The ID checkbox is read when the write runs, so tests that clear CheckBox_wr_id
        // beforehand change what this write does.
        run(ChipCommand::WriteRom, [this] { return writes.write_rom_chip(ctx.controls.CheckBox_wr_id.checked); });
    }
    void write_eeprom() { run(ChipCommand::WriteEeprom, [this] { return writes.write_eeprom_chip(); }); }

    // The chip's program memory as the image's text shows it.
    QString chip_rom() const
    {
        QString out;
        // Core 4 locations print as two digits and all others as four, the widths the image's
        // buffer text uses, so the two compare directly.
        const bool bytes = chip.chip_bit == 4;
        for (uint16_t w : board->socket->rom)
            out += int_to_hex(w, bytes ? 2 : 4);
        return out;
    }
    QString chip_eeprom() const
    {
        QString out;
        for (uint8_t b : board->socket->eeprom)
            out += int_to_hex(b, 2);
        return out;
    }

    // The command ended and the board is back in its idle handshake (the
    // fixture checks the protocol at the test's end).
    void expect_clean_end()
    {
        settle();
        EXPECT_FALSE(ctx.busy);
    }

    BufferImage image{ctx, chip};
    OperationsState state;
    ChipReads reads{ctx, ex, chip};
    ChipWrites writes{ctx, link, ex, chip, image, recovery, calibration, reads, state};
};

// What the host sends to write program memory of `count` locations and read it back.
QStringList rom_write_transcript(const WriteFixture& f, int64_t count, bool read_back)
{
    // The fixed prefix: chip info block, 04, 0D, 05, then 04 and 07 followed by the location count
    // in four hex digits.
    QStringList out{f.ex.chip_info_block(), "04", "0D", "05", "04", "07" + int_to_hex(count, 4)};
    const QString rom = f.image.buffer_rom().toUpper();
    // Each block is 64 hex digits: 32 byte locations on core 4, 16 word locations otherwise; e.g.
    // 64 locations on core 2 give four blocks.
    const int per_block = f.chip.chip_bit == 4 ? 32 : 16;
    const int digits = f.chip.chip_bit == 4 ? 2 : 4;
    for (int64_t at = 0; at < count; at += per_block)
        out << rom.mid(at * digits, 64);
    // The read-back adds 05, 04, 0B before the closing 05 and 01.
    if (read_back)
        out << "05" << "04" << "0B";
    out << "05" << "01";
    return out;
}

TEST(WriteRom, SendsUpToTheLastWrittenLocationAndReadsBack_EveryCoreFormat)
{
    const struct {
        // In these rows the count is the next multiple of 32 after the last written location (31
        // gives 32, 32 gives 64, 100 gives 128), a blank image still sends 64, and cores 4 and 5
        // send all 1024.
        int chip_bit;
        int64_t last; // -1: a blank image
        int64_t count;
    } cases[] = {
        {2, -1, 64}, {2, 31, 32}, {2, 32, 64}, {2, 100, 128}, {1, 100, 128},
        {3, 100, 128}, {4, 3, 1024}, {5, 3, 1024},
    };
    for (const auto& c : cases) {
        WriteFixture f(c.chip_bit);
        f.ctx.controls.CheckBox_wr_id.checked = false;
        for (int64_t a = 0; a <= c.last; ++a)
            f.image.set_rom_cell(a, int_to_hex((a * 7) & (c.chip_bit == 4 ? 0xFF : 0x0FFF), c.chip_bit == 4 ? 2 : 4));
        f.write_rom();
        EXPECT_EQ(f.sent(), rom_write_transcript(f, c.count, true)) << c.chip_bit << " " << c.last;
        EXPECT_EQ(f.chip_rom(), f.image.buffer_rom()) << "the chip holds the image";
        EXPECT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages.back().text,
                  f.ctx.ed.t(OpsText::WriteRomDoneBox));
        f.expect_clean_end();
    }
}

TEST(WriteRom, TwelveAndFourteenBitCoresReadBackOnlyWhileAskedTo)
{
    WriteFixture f(2);
    f.ctx.controls.read_back_writes.checked = false;
    f.set_rom(40, "1234");
    f.write_rom();
    EXPECT_EQ(f.sent(), rom_write_transcript(f, 64, false));
    EXPECT_EQ(f.chip_rom(), f.image.buffer_rom());
    f.expect_clean_end();
}

TEST(WriteRom, LowerCaseImageDigitsAreWrittenAndCompareEqual)
{
    WriteFixture f(3);
    f.ctx.controls.CheckBox_wr_id.checked = false;
    // Lower-case image digits reach the chip as 0xABCD and the read-back compares them as equal,
    // so the done box shows.
    f.set_rom(0, "abcd");
    f.set_rom(2, "ffff");
    f.write_rom();
    EXPECT_EQ(f.board->socket->rom[0], 0xABCD);
    EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteRomDoneBox));
    f.expect_clean_end();
}

TEST(WriteRom, WriteErrorNamesItsAddressAsEachEditionShowsIt)
{
    // A wrong 07 reply of 4E plus an address: the Chinese edition shows one less than the reply's
    // address (0x10 gives 000FH, 0 stays 0000H), English shows the reply's own. Model 4 appends
    // each edition's checklist, and a lone 4E carries no address, so it becomes a receive error.
    const struct {
        const Edition* ed;
        QByteArray reply;
        int model;
        QString text;
    } cases[] = {
        {&chinese_edition(), QByteArray::fromHex("4E00103F3F"), 3, "写芯片ROM区出错,在地址000FH"},
        {&english_edition(), QByteArray::fromHex("4E00103F3F"), 3, "Error in programming ROM at address 0x0010"},
        {&chinese_edition(), QByteArray::fromHex("4E00003F3F"), 3, "写芯片ROM区出错,在地址0000H"},
        {&chinese_edition(), QByteArray::fromHex("4E00103F3F"), 4,
         "写芯片ROM区出错,在地址000FH\r\n请确认以下几点：\r\n1.电源开关SUPPLY是否置ON\r\n2.电源部分跳线J2的位置\r\n"
         "3.烧写选择J5、J6、J7、J8的位置\r\n4.注意烧写I/O口的资源是否关闭"},
        {&english_edition(), QByteArray::fromHex("4E00103F3F"), 4,
         "Error in programming ROM at address 0x0010\r\nPlease check:\r\n1.Power supply switch is ON\r\n"
         "2.Power supply jumper (J2) position\r\n3.Programer jumper J5/6/7/8 position"},
        // Too short to hold an address: a receive error.
        {&chinese_edition(), QByteArray::fromHex("4E"), 3, receive_error_zh},
        {&english_edition(), QByteArray::fromHex("4E"), 3, "Receive data error,\r\nplease reset device..."},
    };
    for (const auto& c : cases) {
        WriteFixture f(2, *c.ed);
        if (c.model == 4) {
            // Model 4 is set on both the simulated board and the link.
            f.board->model = 4;
            f.link.set_prog_type(4);
        }
        f.board->reply_faults[0x07] = {Kind::Wrong, c.reply, 1, 1500, 1};
        f.set_rom(0, "0000");
        f.write_rom();
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(f.ui.messages[0].text, c.text);
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        if (c.reply.size() >= 5) {
            EXPECT_EQ(f.ui.messages[0].caption, c.ed == &chinese_edition() ? "编程失败" : "Error");
        }
        EXPECT_EQ(f.ui.status, f.ctx.ed.t(LinkText::Ready));
        EXPECT_FALSE(f.sent().contains("0B")) << "no read-back after a write error";
        f.expect_clean_end();
    }
}

TEST(WriteRom, TheBoardsOwnWriteErrorAtAnAddress)
{
    WriteFixture f(2);
    // The board reports its own failure at 0x21, and the message shows 0021H as reported, unlike
    // the Chinese wrong-reply rows above.
    f.board->writes.error_at = 0x21;
    f.set_rom(40, "0000");
    f.write_rom();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "写芯片ROM区出错,在地址0021H");
    f.expect_clean_end();
}

TEST(WriteRom, AOneTimeProgrammableChipThatHoldsDataCannotTakeTheImage)
{
    WriteFixture f(1);
    // A non-flash chip already holding 0A00 at location 5 cannot take 0B00, and the write fails at
    // 0005H.
    f.board->socket->flash = false;
    f.board->socket->rom[5] = 0x0A00;
    f.set_rom(5, "0B00");
    f.write_rom();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "写芯片ROM区出错,在地址0005H");
    f.expect_clean_end();
}

TEST(WriteRom, NoReplyNamesThePositionInTheChineseEdition)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        WriteFixture f(2, *ed);
        f.set_rom(100, "0000");
        // The first two blocks are asked for; the third request never comes.
        f.board->fault(0x07, Kind::NoReply, 1, 2);
        f.write_rom();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // Only the Chinese message adds a line after the receive-error text, here 129.
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition() ? receive_error_zh + "\r\n129"
                                                                  : "Receive data error,\r\nplease reset device...");
        EXPECT_EQ(f.ui.messages[0].caption, ed == &chinese_edition() ? "通信出错" : "Error");
        f.expect_clean_end();
    }
}

TEST(WriteRom, ReadBackDifferenceNamesTheFirstLocation)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        WriteFixture f(2, *ed);
        f.set_rom(5, "1234");
        f.set_rom(9, "1234");
        // stuck_low 0x0004 clears bit 2, so 1234 reads back as 1230; locations 5 and 9 both
        // differ, yet only 5 is named.
        f.board->socket->stuck_low[5] = 0x0004;
        f.board->socket->stuck_low[9] = 0x0004;
        f.write_rom();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition()
                                             ? "程序区校验出错,在地址0005H\r\n正确的:1234\r\n错误的:1230"
                                             : "Error in programming ROM at address 0x0005\r\nGood:1234\r\nBad:1230");
        EXPECT_EQ(f.ui.messages[0].caption, ed == &chinese_edition() ? "程序区校验出错" : "Error");
        f.expect_clean_end();
    }
}

TEST(WriteRom, AFlashChipThatWasNotErasedFailsItsReadBack)
{
    WriteFixture f(2);
    // The chip was not erased: the read-back gives 000F, which is 0F0F & 00FF, so location 3
    // fails.
    f.board->socket->rom[3] = 0x0F0F;
    f.set_rom(3, "00FF");
    f.write_rom();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "程序区校验出错,在地址0003H\r\n正确的:00FF\r\n错误的:000F");
    f.expect_clean_end();
}

TEST(WriteRom, AStreamThatNeverEndsIsAFailure_WithOrWithoutReadBack)
{
    for (const bool read_back : {true, false}) {
        WriteFixture f(2, chinese_edition());
        f.ctx.controls.read_back_writes.checked = read_back;
        // The board keeps asking for blocks after the count is met; the host answers until 1024 +
        // 64 units and then ends with one message.
        f.board->writes.endless = true;
        f.set_rom(10, "0000");
        f.write_rom();
        // 1024 + 64 units of 16: 68 blocks.
        EXPECT_EQ(f.sent().filter(QRegularExpression("^[0-9A-F]{64}$")).size(), 68);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // The board still waits for blocks: the read-back's first command gets no answer.
        EXPECT_EQ(f.ui.messages[0].text, read_back ? receive_error_zh + "\r\n05" : receive_error_zh);
        f.expect_clean_end();
    }
}

// A board that says done before it has asked for every block the count needs
// has not written the chip: without a read-back that is a receive error, with
// one the read-back finds what is missing.
TEST(ChipWrites, AnEarlyDoneFailsTheWrite_ByItselfOrThroughTheReadBack)
{
    // The read-back row names 0028H, location 40, in the third block, never written and still
    // 3FFF; the EEPROM row names byte 7, in the fourth block of two bytes, still FF.
    const struct {
        const char* name;
        bool eeprom;
        bool read_back; // read_back_writes, for program memory
        int done_after; // blocks
        QString text;
    } cases[] = {
        {"07 done at once, no read-back", false, false, 0, receive_error_zh},
        {"07 done after 1 of 4 blocks, no read-back", false, false, 1, receive_error_zh},
        {"07 done after 3 of 4 blocks, no read-back", false, false, 3, receive_error_zh},
        {"07 done after all 4 blocks, no read-back", false, false, 4, QString()},
        {"07 done after 1 of 4 blocks, read back", false, true, 1,
         QStringLiteral("程序区校验出错,在地址0028H\r\n正确的:1234\r\n错误的:3FFF")},
        {"08 done after 1 of 5 blocks", true, false, 1,
         QStringLiteral("写芯片EEPROM地址0007h出错\r\n写数据:41\r\n读出数据:FF")},
    };
    for (const auto& c : cases) {
        WriteFixture f(2);
        f.ctx.controls.read_back_writes.checked = c.read_back;
        // done_after is the number of blocks the board asks for before it reports done.
        f.board->writes.done_after = c.done_after;
        if (c.eeprom) {
            f.image.set_eeprom_cell(7, "41"); // 10 bytes: five blocks
            f.write_eeprom();
        } else {
            f.set_rom(40, "1234"); // 64 locations: four blocks
            f.write_rom();
        }
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        const QString done = f.ctx.ed.t(c.eeprom ? OpsText::WriteEepromDoneBox : OpsText::WriteRomDoneBox);
        EXPECT_EQ(f.ui.messages[0].text, c.text.isEmpty() ? done : c.text) << c.name;
        // A clean run shows the done box with no icon; every failing row shows MsgIcon::Error.
        EXPECT_EQ(f.ui.messages[0].icon, c.text.isEmpty() ? MsgIcon::None : MsgIcon::Error) << c.name;
        f.expect_clean_end();
    }
}

TEST(WriteRom, DoneWith3F3FResetsTheBoardGivesItTheChipAgainAndReadsBack)
{
    WriteFixture f(2);
    // A 3F3F done makes the host reset the board; because this board forgets its parameters on
    // reset, the chip info block must go out again before the read-back.
    f.board->writes.done_3f3f = true;
    f.board->faults.forget_params_on_reset = true;
    f.set_rom(10, "0000");
    const int resets = f.board->resets;
    f.write_rom();
    EXPECT_GT(f.board->resets, resets);
    const QStringList sent = f.sent();
    const qsizetype second_block = sent.lastIndexOf(f.ex.chip_info_block());
    // 070020 is the write command with a count of 32 locations, and the second chip info block
    // comes after it.
    EXPECT_GT(second_block, sent.indexOf("070020"));
    EXPECT_EQ(sent.mid(second_block + 1), (QStringList{"05", "04", "0B", "05", "01"}));
    EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteRomDoneBox));
    f.expect_clean_end();
}

// A "Yes" to the device-ID question follows the board's resets; a board that
// forgets the chip on a reset must be told it again, or its read-back would
// cover no location at all.
TEST(ChipWrites, AfterTheDeviceIdQuestionsYesABoardThatForgotTheChipGetsItAgain)
{
    for (const bool eeprom : {false, true}) {
        WriteFixture f(2);
        f.board->faults.forget_params_on_reset = true;
        // The catalogue expects 0E20 while the socket reports 1234, so the question is asked once
        // and answered yes.
        f.chip.chip_id = QStringLiteral("0E20");
        f.board->socket->device_id = 0x1234;
        f.ui.answers = {true};
        const int resets = f.board->resets;
        f.set_rom(10, "0123");
        f.image.set_eeprom_cell(7, "41");
        eeprom ? f.write_eeprom() : f.write_rom();

        EXPECT_EQ(f.ui.questions.size(), 1u) << eeprom;
        EXPECT_GT(f.board->resets, resets) << eeprom;
        // After the resets, the board's stored parameters equal the chip info block again, so the
        // read-back covers the written locations.
        EXPECT_EQ(f.board->chip_params.toHex().toUpper(), f.ex.chip_info_block().toLatin1()) << eeprom;
        EXPECT_EQ(eeprom ? f.chip_eeprom() : f.chip_rom(), eeprom ? f.image.buffer_eeprom() : f.image.buffer_rom());
        ASSERT_EQ(f.ui.messages.size(), 1u) << eeprom;
        EXPECT_EQ(f.ui.messages[0].text, f.ctx.ed.t(eeprom ? OpsText::WriteEepromDoneBox : OpsText::WriteRomDoneBox));
        f.expect_clean_end();
    }
}

TEST(WriteRom, KeepsTheChipsOwnCalibrationWord)
{
    WriteFixture f(2);
    f.chip.cal_word = true;
    // The socket's word 3490 sits in its last location while the image's location 1023 is the
    // blank 3FFF.
    f.board->socket->calibration = uint16_t(0x3490);
    f.board->socket->rom.back() = 0x3490;
    f.set_rom(10, "0000");
    f.write_rom();
    EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteRomDoneBox));
    // The write records the chip's word in state.osccal_word and keeps it on the chip; only the
    // first 1023 locations follow the image.
    EXPECT_EQ(f.state.osccal_word, std::optional<uint16_t>(0x3490));
    EXPECT_EQ(f.board->socket->rom.back(), 0x3490);
    EXPECT_EQ(f.image.rom_cell(1023), "3FFF") << "the image stays as it was";
    EXPECT_EQ(f.chip_rom().left(4 * 1023), f.image.buffer_rom().left(4 * 1023));
    f.expect_clean_end();
}

TEST(WriteRom, AnUnreadableCalibrationWordStopsTheWriteBeforeAnythingIsWritten)
{
    WriteFixture f(2);
    f.chip.cal_word = true;
    f.set_rom(10, "0000");
    f.board->fault(0x0D, Kind::NoReply, 1, 1); // the set-up's read passes, the calibration read fails
    f.write_rom();
    // No command starting with 07 reached the board, so nothing was written and location 10 is
    // still blank.
    for (const QString& c : f.board->commands_seen)
        EXPECT_FALSE(c.startsWith("07")) << c.toStdString();
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0].text, receive_error_zh);
    EXPECT_EQ(f.state.osccal_word, std::nullopt);
    EXPECT_EQ(f.board->socket->rom[10], 0x3FFF);
    f.expect_clean_end();
}

TEST(WriteRom, SixteenBitCoreWritesIdAndConfigurationInTheSameAccess)
{
    WriteFixture f(3);
    f.set_rom(0, "1234");
    f.image.set_lab_id1("0x0011223344556677");
    f.image.set_lab_fuse(7, "0x1234");
    f.write_rom();
    const QStringList sent = f.sent();
    const qsizetype at = sent.indexOf("0B");
    ASSERT_GT(at, 0);
    // On core 3 the ID and configuration follow the program's read-back in the same access: 09
    // with its block, 11 with a second block with zeros in the ID bytes, then a 0D exchange; word
    // 7, 1234, goes low byte first as 3412.
    EXPECT_EQ(sent.mid(at + 1), (QStringList{"093030", "0011223344556677FFFFFFFFFFFFFFFFFFFFFFFF3412", "110000",
                                             "0000000000000000FFFFFFFFFFFFFFFFFFFFFFFF3412", "05", "04", "0D", "05",
                                             "05", "01"}));
    EXPECT_EQ(f.board->socket->config[6], 0x1234);
    EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteRomDoneBox));
    f.expect_clean_end();
}

TEST(WriteRom, ProgrammingTimePerBlockStaysWithinEachReplysWait)
{
    WriteFixture f(2);
    // 900 ms per block stays inside each reply's wait, so the write completes.
    f.board->writes.block_ms = 900;
    f.set_rom(40, "0000");
    f.write_rom();
    EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteRomDoneBox));
    f.expect_clean_end();
}

// ---- Data EEPROM ----

TEST(WriteEeprom, SendsUpToJustPastTheLastByteThatIsNotFF)
{
    const struct {
        int last; // -1: all FF
        int count;
    } cases[] = {{-1, 0}, {0, 2}, {5, 8}, {62, 64}, {63, 64}};
    for (const auto& c : cases) {
        WriteFixture f(2);
        for (int b = 0; b <= c.last; ++b)
            f.image.set_eeprom_cell(b, int_to_hex(b, 2));
        f.write_eeprom();
        QStringList want{f.ex.chip_info_block(), "04", "0D", "05", "04"};
        if (c.count > 0) {
            want << "08" + int_to_hex(c.count, 4);
            for (int b = 0; b < c.count; b += 2)
                want << f.image.buffer_eeprom().mid(b * 2, 4);
            want << "05" << "04" << "0C" << "05";
        } else {
            want << "05";
        }
        want << "01";
        EXPECT_EQ(f.sent(), want) << c.last;
        EXPECT_EQ(f.chip_eeprom(), f.image.buffer_eeprom());
        EXPECT_EQ(f.ui.messages.back().text, f.ctx.ed.t(OpsText::WriteEepromDoneBox));
        f.expect_clean_end();
    }
}

TEST(WriteEeprom, ReadBackDifferenceNamesTheFirstByte)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        WriteFixture f(2, *ed);
        f.image.set_eeprom_cell(3, "41");
        // The first byte reads 4E, so the message names address 0, with the image's FF as the
        // written data.
        f.board->fault(0x0C, Kind::Wrong, 1); // the first byte reads 4E
        f.write_eeprom();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition()
                                             ? "写芯片EEPROM地址0000h出错\r\n写数据:FF\r\n读出数据:4E"
                                             : "Error in programming EEPROM at address 0x0000\r\nGood:FF\r\nBad:4E");
        EXPECT_EQ(f.ui.messages[0].caption, ed == &chinese_edition() ? "编程失败" : "Error");
        EXPECT_EQ(f.ui.status, f.ctx.ed.t(LinkText::Ready));
        f.expect_clean_end();
    }
}

TEST(WriteEeprom, DoneWith3F3FLeavesItToTheReadBack_AnEndlessStreamFails)
{
    for (const bool endless : {true, false}) {
        WriteFixture f(2);
        f.board->writes.endless = endless;
        // A 3F3F done is left for the read-back to judge and passes here; an endless stream fails
        // when the read-back's first 05 gets no reply.
        f.board->writes.done_3f3f = !endless;
        f.image.set_eeprom_cell(7, "41");
        f.write_eeprom();
        EXPECT_EQ(f.chip_eeprom(), f.image.buffer_eeprom());
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, endless ? receive_error_zh + "\r\n05" : f.ctx.ed.t(OpsText::WriteEepromDoneBox))
            << endless;
        f.expect_clean_end();
    }
}

TEST(ChipReads, AnEepromReadThatStopsShowsWhatCameInTheChineseEdition)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        WriteFixture f(2, *ed);
        // A short 0C reply: the Chinese message appends the 63 FF bytes that did arrive, and
        // English shows only its plain text.
        f.board->fault(0x0C, Kind::Short);
        f.collect();
        ASSERT_TRUE(f.ex.send_chip_params());
        ASSERT_TRUE(f.ex.open_access());
        EXPECT_EQ(f.reads.read_eeprom_chip(), std::nullopt);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition() ? receive_error_zh + QString("FF").repeated(63)
                                                                  : "Receive data error,\r\nplease reset device...");
    }
}

// ---- ID and configuration ----

TEST(WriteFuses, OneWordComparedInsideItsMask_TwoWordsBitForBit)
{
    for (const bool two_words : {false, true}) {
        // fuse_blank and the mask 0x3FF7 leave out bit 3, so writing 3FFC reads back 3FF4: with
        // one word that matches inside the mask, but with word 2 enabled each word is compared bit
        // for bit and word 1 fails.
        WriteFixture f(2);
        f.chip.fuse_enabled[2] = two_words;
        f.chip.fuse_blank[1] = 0x3FF7; // bit 3 is not the chip's
        f.board->socket->config_mask = {0x3FF7, 0x3FF7, 0, 0, 0, 0, 0};
        f.image.clrwindows();
        f.image.set_lab_id1("0x01020304");
        f.image.set_lab_fuse(1, "0x3FFC");
        f.run(ChipCommand::WriteFuses, [&] { return f.writes.write_fuse_chip(); });
        // The block carries four ID bytes, FF for bytes 5 to 8, then each configuration word low
        // byte first: FC3F for 3FFC, and FF3F for word 2 only when it is enabled.
        const QStringList want{f.ex.chip_info_block(), "04", "0D", "05", "04", "093030",
                               QString("01020304FFFFFFFFFC3F") + (two_words ? "FF3F" : "FFFF") + "FFFFFFFFFFFFFFFFFFFF",
                               "05", "04", "0D", "05"};
        EXPECT_EQ(f.sent().mid(0, want.size()), want);
        EXPECT_EQ(f.sent().last(), "01");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, two_words ? "写芯片配置字1出错\r\n写入:3FFC\r\n读出:3FF4"
                                                   : f.ctx.ed.t(OpsText::WriteFusesDoneBox));
        EXPECT_EQ(f.board->socket->id[3], 0x04);
        EXPECT_EQ(f.board->socket->id[4], 0xFF) << "bytes 5 to 8 are sent as FF";
        f.expect_clean_end();
    }
}

TEST(WriteFuses, IdDifferenceNamesTheByte)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        WriteFixture f(1, *ed);
        f.board->socket->flash = false;
        // id[1] is 0x0F on a non-flash chip, so writing F2 reads back 02, which is F2 & 0F, and
        // the message names the second byte as ID2.
        f.board->socket->id[1] = 0x0F;
        f.image.set_lab_id1("0x01F20304");
        f.run(ChipCommand::WriteFuses, [&] { return f.writes.write_fuse_chip(); });
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, ed == &chinese_edition() ? "写芯片ID2出错\r\n写入:F2\r\n读出:02"
                                                                  : "Error in programming ID..2\r\nGood:F2\r\nBad:02");
        f.expect_clean_end();
    }
}

// A malformed file can leave an ID that is not hex text in the image: it is
// never sent as something else, and nothing of the write reaches the board.
TEST(WriteFuses, AnIdThatIsNotHexTextIsRefusedBeforeAnythingIsSent)
{
    for (const int chip_bit : {2, 3}) {
        WriteFixture f(chip_bit);
        // Each ID has one non-hex digit; the format message shows and no 09 or 11 appears in the
        // transcript.
        f.image.set_lab_id1(chip_bit == 3 ? "0x0102030405G60708" : "0x01Z20304");
        const auto id_before = f.board->socket->id;
        f.run(ChipCommand::WriteFuses, [&] {
            return chip_bit == 3 ? f.writes.write18_fuse_chip() : f.writes.write_fuse_chip();
        });
        ASSERT_FALSE(f.ui.messages.empty()) << chip_bit;
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("串口发送的数据格式有问题！")) << chip_bit;
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error) << chip_bit;
        for (const QString& m : f.machine.transcript)
            EXPECT_FALSE(m.startsWith(QLatin1String("host 09")) || m.startsWith(QLatin1String("host 11"))) << m.toStdString();
        EXPECT_EQ(f.board->socket->id, id_before) << chip_bit;
        f.expect_clean_end();
    }
}

TEST(WriteFuses, KeepsTheChipsBandgapBitsInTheImageWhateverTheOutcome)
{
    for (const bool fails : {false, true}) {
        WriteFixture f(2);
        f.chip.band_gap = true;
        // Chip word 1 holds 0x2FFF; its bandgap bits, 10, replace those of the image's 0x3FF4,
        // giving 0x2FF4 whether or not the write succeeds.
        f.board->socket->config[0] = 0x2FFF;
        f.image.set_lab_fuse(1, "0x3FF4");
        if (fails)
            f.board->fault(0x09, Kind::NoReply);
        f.run(ChipCommand::WriteFuses, [&] { return f.writes.write_fuse_chip(); });
        EXPECT_EQ(f.image.lab_fuse(1), "0x2FF4");
        EXPECT_EQ(f.image.lab_band(), "BandGap  10") << "the label shows the bits word 1 now holds";
        if (!fails) {
            EXPECT_EQ(f.board->socket->config[0], 0x2FF4);
        }
        EXPECT_EQ(f.ui.messages.back().text, fails ? receive_error_zh : f.ctx.ed.t(OpsText::WriteFusesDoneBox));
        f.expect_clean_end();
    }
}

TEST(WriteFuses, SixteenBitCoreTwoPassesAndEveryBitCounts)
{
    for (const bool stuck : {false, true}) {
        WriteFixture f(3);
        // Mask 0xFF7F clears bit 7 of word 7, so 12F4 reads back as 1274 and the difference is
        // reported.
        if (stuck)
            f.board->socket->config_mask[6] = 0xFF7F;
        f.image.set_lab_id1("0x0011223344556677");
        f.image.set_lab_fuse(7, "0x12F4");
        // blank_read18 runs first; its 0B appears ahead of the 09 block in the transcript.
        f.run(ChipCommand::WriteFuses, [&] { return f.writes.blank_read18() && f.writes.write18_fuse_chip(); });
        const QStringList want{f.ex.chip_info_block(), "04", "0D", "05", "04", "0B", "093030",
                               "0011223344556677FFFFFFFFFFFFFFFFFFFFFFFFF412", "110000",
                               "0000000000000000FFFFFFFFFFFFFFFFFFFFFFFFF412", "05", "04", "0D", "05"};
        EXPECT_EQ(f.sent().mid(0, want.size()), want);
        EXPECT_EQ(f.sent().last(), "01");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, stuck ? "写芯片配置字7出错\r\n写入:12F4\r\n读出:1274"
                                               : f.ctx.ed.t(OpsText::WriteFusesDoneBox));
        EXPECT_EQ(f.board->socket->id[7], 0x77);
        f.expect_clean_end();
    }
}

TEST(WriteFuses, ABlockWithoutItsReplyIsAReceiveError)
{
    WriteFixture f(3);
    // A wrong reply to the 11 block is reported as the plain receive error with no extra line.
    f.board->fault(0x11, Kind::Wrong, 1);
    f.run(ChipCommand::WriteFuses, [&] { return f.writes.blank_read18() && f.writes.write18_fuse_chip(); });
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, receive_error_zh);
    f.expect_clean_end();
}

} // namespace
