/*
 * Drives the calibration dialog through ChipCommands::open_calibration on a simulated board. Each
 * test checks what a user action leaves in the dialog's fields, the image, the busy flag, the link
 * and the host's transcript. CalFixture puts a chip with a calibration word (and, by default,
 * bandgap bits) in both the catalogue entry and the socket. open() runs a test's callback while
 * the dialog is shown and records the link and busy state the opener left. The tests cover opening
 * and closing, READ, OK and the entry filters. They also cover what happens when the link's idle
 * timer has released the port while the dialog stays open.
 */
#include "catalogue/chip_param.h"
#include "image/buffer_presentation.h"
#include "image/image_model.h"
#include "link/link_texts.h"
#include "operations/calibration_dialog.h"
#include "operations/chip_commands.h"
#include "operations/operations_texts.h"
#include "support/frame_fixture.h"
#include "support/test_chip.h"

namespace {

// Both overloads look texts up in the Chinese edition, which CalFixture uses by default, so
// expected messages match what the fixture's UI records.
QString zh(LinkText id) { return chinese_edition().t(id); }
QString zh(OpsText id) { return chinese_edition().t(id); }

// A 14-bit chip with a calibration word and bandgap bits in the socket, its
// image laid out, and the calibration dialog's opener on both.
struct CalFixture : FrameFixture {
    // Defaults to a 14-bit core with bandgap bits; tests also pass chip_bit 1 and 3. The catalogue
    // flags are set before choose_test_chip, and the image and the socket chip get the same sizes,
    // 1024 program locations and 64 EEPROM bytes.
    explicit CalFixture(int chip_bit = 2, bool band_gap = true, const Edition& ed = chinese_edition())
        : FrameFixture(ed)
    {
        chip.cal_word = true;
        chip.band_gap = band_gap;
        chip.chip_id = QStringLiteral("FFFF");
        chip.fuse_enabled = {false, true, false, false, false, false, false, false};
        choose_test_chip(chip, image, chip_bit, 1024, 64);
        SimChip c = SimChip::of(SimCore(chip_bit), 1024, 64);
        // The low byte 2A is what READ puts in cal_byte; the high byte differs by core, 0C for
        // core 1 and 34 for the others here, matching cal_word_of for cores 1 and 2.
        c.calibration = uint16_t(chip_bit == 1 ? 0x0C2A : 0x342A);
        // The same word also sits in the chip's last program location, 1023; OK later writes that
        // location in the image only, never on the chip.
        c.rom.back() = *c.calibration;
        c.band_gap = band_gap;
        // With an all-ones mask, configuration word 1 reads back as 0x2FE4 in full; its bits 13
        // and 12 are 1 and 0, which is why READ shows the bandgap field as "10".
        c.config[0] = 0x2FE4;
        c.config_mask[0] = 0xFFFF;
        board->socket = c;
    }

    // Opens the dialog; `while_open` plays the user while it is shown.
    void open(const std::function<void(CalibrationDialog&)>& while_open)
    {
        // The callback runs while the dialog is shown, so the recorded flags are the opener's
        // state before the test acts; the tests check afterwards that collect mode has ended.
        commands.open_calibration([&](CalibrationDialog& d) {
            shown = true;
            collecting_while_open = link.collecting();
            busy_while_open = ctx.busy;
            while_open(d);
        });
    }

    BufferImage image{ctx, chip};
    OperationsState state;
    ChipCommands commands{ctx, link, ex, chip, image, state};
    bool shown = false;
    bool collecting_while_open = false;
    // Starts true so that a callback that never ran cannot pass the check that the opener left
    // busy clear.
    bool busy_while_open = true;
};

// The whole transcript is one "01", sent on close: opening alone sends nothing, shows no message
// and leaves the watchdog armed only after closing.
TEST(CalibrationDialog, OpensInCollectModeWithoutBusy_ClosingSendsOneAndArmsTheWatchdog)
{
    CalFixture f;
    f.open([](CalibrationDialog&) {});
    EXPECT_TRUE(f.shown);
    EXPECT_TRUE(f.collecting_while_open);
    EXPECT_FALSE(f.busy_while_open) << "the opener leaves busy to the dialog's READ";
    EXPECT_FALSE(f.link.collecting());
    EXPECT_EQ(f.sent(), QStringList{"01"});
    EXPECT_TRUE(f.link.watchdog_armed());
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(CalibrationDialog, DoesNotOpenWhileACommandRuns)
{
    CalFixture f;
    // Another command's hold: the opener must refuse without clearing it, showing the dialog or
    // sending anything.
    f.ctx.busy = true;
    f.open([](CalibrationDialog&) {});
    EXPECT_FALSE(f.shown);
    EXPECT_TRUE(f.ctx.busy) << "the other command's hold stays";
    EXPECT_TRUE(f.sent().isEmpty());
}

TEST(CalibrationDialog, SetsUpTheOpcodeAndTheBandgapField)
{
    const struct {
        int chip_bit;
        bool band_gap;
        const char* opcode;
        const char* band_gap_bits;
    } cases[] = {{1, false, "0C", ""}, {2, false, "34", ""}, {2, true, "34", "11"}, {3, false, "0C", ""}};
    for (const auto& c : cases) {
        CalFixture f(c.chip_bit, c.band_gap);
        f.open([&](CalibrationDialog& d) {
            EXPECT_EQ(d.opcode, QString::fromLatin1(c.opcode)) << c.chip_bit;
            EXPECT_EQ(d.band_gap_bits, QString::fromLatin1(c.band_gap_bits)) << c.chip_bit;
            EXPECT_EQ(d.band_gap(), c.band_gap);
            EXPECT_TRUE(d.cal_byte.isEmpty());
        });
    }
}

TEST(CalibrationDialog, ReadTakesTheCalibrationByteAndTheBandgapBits_HoldingBusyWhileItReads)
{
    CalFixture f;
    bool busy_during_read = false;
    f.open([&](CalibrationDialog& d) {
        // Replaces the board's handler for 0D so the test can sample busy in the middle of the
        // exchange while the board still replies with the socket's fuse readback.
        f.board->commands[0x0D] = [&](SimBoard& b, const QByteArray&) {
            busy_during_read = f.ctx.busy;
            b.reply(0x0D, b.socket->fuse_readback());
        };
        d.read_calibration();
        EXPECT_EQ(d.cal_byte, QStringLiteral("2A"));
        EXPECT_EQ(d.band_gap_bits, QStringLiteral("10")) << "configuration word 1 read 2FE4";
        EXPECT_FALSE(f.ctx.busy);
        EXPECT_TRUE(f.link.collecting()) << "still open";
    });
    EXPECT_TRUE(busy_during_read);
    const QString params = f.ex.chip_info_block();
    // Two exchanges, the calibration byte and then the bandgap word, each as chip info block, 04,
    // 0D, 05; the trailing "01" is the dialog's close.
    EXPECT_EQ(f.sent(), (QStringList{params, "04", "0D", "05", params, "04", "0D", "05", "01"}));
    EXPECT_TRUE(f.ui.messages.empty());
    // READ fills only the dialog's fields: the image's calibration label and location 1023 keep
    // the blank 3FFF.
    EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL    0x3FFF")) << "READ changes nothing in the image";
    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3FFF"));
}

TEST(CalibrationDialog, ReadLeavesTheBandgapFieldForAWordOutsideTheBits)
{
    CalFixture f;
    // 0x4000 sets bit 14, above the 14-bit word, so READ leaves whatever the field held, here the
    // "01" the test typed.
    f.board->socket->config[0] = 0x4000;
    f.open([&](CalibrationDialog& d) {
        d.band_gap_bits = QStringLiteral("01");
        d.read_calibration();
        EXPECT_EQ(d.cal_byte, QStringLiteral("2A"));
        EXPECT_EQ(d.band_gap_bits, QStringLiteral("01"));
    });
}

TEST(CalibrationDialog, ReadOfAChipWithoutBandgapReadsOnlyTheCalibrationByte)
{
    // Core 1 without bandgap: one exchange only, and afterwards the status line still reads
    // ReadingCal.
    CalFixture f(1, false);
    f.open([&](CalibrationDialog& d) {
        d.read_calibration();
        EXPECT_EQ(d.cal_byte, QStringLiteral("2A"));
        EXPECT_EQ(d.band_gap_bits, QString());
    });
    EXPECT_EQ(f.sent(), (QStringList{f.ex.chip_info_block(), "04", "0D", "05", "01"}));
    EXPECT_EQ(f.ui.status, f.ctx.ed.t(OpsText::ReadingCal)) << "the status line as the read left it";
}

TEST(CalibrationDialog, ReadFailuresAreToldAndLeaveTheFields)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        // The link is down: the reads' own refusal, then the dialog's message.
        {
            CalFixture f(2, true, *ed);
            // Port down and not reopenable: the read's own NotConnectedVerify comes first, then
            // the dialog's ReadCalFailed under CaptionError, and cal_byte keeps the user's "55".
            f.link_down();
            f.machine.set_openable(QStringLiteral("ttyUSB0"), false);
            f.open([&](CalibrationDialog& d) {
                d.cal_byte = QStringLiteral("55");
                d.read_calibration();
                EXPECT_EQ(d.cal_byte, QStringLiteral("55"));
                EXPECT_FALSE(f.ctx.busy);
            });
            ASSERT_EQ(f.ui.messages.size(), 2u);
            EXPECT_EQ(f.ui.messages[0].text, ed->t(LinkText::NotConnectedVerify));
            EXPECT_EQ(f.ui.messages[1].text, ed->t(OpsText::ReadCalFailed));
            EXPECT_EQ(f.ui.messages[1].caption, ed->t(LinkText::CaptionError));
            EXPECT_EQ(f.ui.messages[1].icon, MsgIcon::Error);
        }
        // The bandgap read fails after the calibration byte came.
        {
            CalFixture f(2, true, *ed);
            f.board->fault(0x0D, SimBoard::Kind::NoReply, 1, 1);
            f.open([&](CalibrationDialog& d) {
                d.read_calibration();
                EXPECT_EQ(d.cal_byte, QStringLiteral("2A"));
                // The bandgap field keeps its starting "11" because the second read failed, while
                // cal_byte already took 2A from the first.
                EXPECT_EQ(d.band_gap_bits, QStringLiteral("11"));
                EXPECT_FALSE(f.ctx.busy);
            });
            ASSERT_FALSE(f.ui.messages.empty());
            EXPECT_EQ(f.ui.messages.back().text, ed->t(OpsText::ReadBandgapFailed));
        }
    }
    EXPECT_EQ(chinese_edition().t(OpsText::ReadCalFailed), QStringLiteral("读时钟校正值失败"));
    EXPECT_EQ(english_edition().t(OpsText::ReadBandgapFailed), QStringLiteral("Read bandgap fail"));
}

TEST(CalibrationDialog, ReadDoesNothingWhileAnotherCommandHoldsBusy)
{
    CalFixture f;
    f.open([&](CalibrationDialog& d) {
        // Busy raised after opening: READ returns without touching busy or the fields, and only
        // the closing "01" reaches the board.
        f.ctx.busy = true;
        d.read_calibration();
        EXPECT_TRUE(f.ctx.busy);
        f.ctx.busy = false;
        EXPECT_TRUE(d.cal_byte.isEmpty());
    });
    EXPECT_EQ(f.sent(), QStringList{"01"});
}

TEST(CalibrationDialog, OkPutsTheWordIntoTheLastProgramLocationAndTheLabels)
{
    // Each word is the core's prefix followed by the byte padded to two digits, e.g. "8" on core 2
    // gives 34 and 08, so 3408; an empty field becomes FF and the field itself is rewritten to
    // "FF".
    const struct {
        int chip_bit;
        const char* cal_byte;
        const char* word;
    } cases[] = {
        {2, "", "34FF"},  // empty: FF
        {1, "", "0CFF"},
        {2, "80", "3480"},
        {2, "8", "3408"}, // one digit: a leading 0, so the cell keeps its four digits
        {1, "A", "0C0A"},
    };
    for (const auto& c : cases) {
        CalFixture f(c.chip_bit, false);
        const QString word = QString::fromLatin1(c.word);
        f.open([&](CalibrationDialog& d) {
            d.cal_byte = QString::fromLatin1(c.cal_byte);
            d.store_calibration();
            if (QByteArray(c.cal_byte).isEmpty()) {
                EXPECT_EQ(d.cal_byte, QStringLiteral("FF"));
            }
        });
        EXPECT_EQ(f.image.rom_cell(1023), word) << c.cal_byte;
        // The character column is compared with showchar4bit of the same word, so it follows the
        // cell's new value.
        EXPECT_EQ(f.image.rom_char(1023), showchar4bit(word)) << c.cal_byte;
        EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL   0x") + word);
        // Location 1022 keeps the core's blank word: OK touches only the last location.
        EXPECT_EQ(f.image.rom_cell(1022), blank_rom_word(c.chip_bit)) << "only the last location";
        EXPECT_EQ(f.sent(), QStringList{"01"}) << "OK sends nothing";
    }
}

TEST(CalibrationDialog, OkSetsTheBandgapBitsOnlyFromTwoDigits)
{
    // Only a two-digit field replaces bits 13 and 12 of fuse word 1, e.g. "10" turns 0x3FFF into
    // 0x2FFF; a one-digit or empty field leaves the fuse, though the BandGap label still shows the
    // field as typed.
    const struct {
        const char* band_gap_bits;
        const char* fuse1;
        const char* band;
    } cases[] = {
        {"11", "0x3FFF", "BandGap  11"}, {"10", "0x2FFF", "BandGap  10"}, {"01", "0x1FFF", "BandGap  01"},
        {"00", "0x0FFF", "BandGap  00"}, {"1", "0x3FFF", "BandGap  1"},   {"", "0x3FFF", "BandGap  "},
    };
    for (const auto& c : cases) {
        CalFixture f;
        // Each row starts fuse word 1 from all ones so the expected value shows just the two
        // replaced bits.
        f.image.set_lab_fuse(1, QStringLiteral("0x3FFF"));
        f.open([&](CalibrationDialog& d) {
            d.cal_byte = QStringLiteral("80");
            d.band_gap_bits = QString::fromLatin1(c.band_gap_bits);
            d.store_calibration();
        });
        EXPECT_EQ(f.image.lab_fuse(1), QString::fromLatin1(c.fuse1)) << c.band_gap_bits;
        EXPECT_EQ(f.image.lab_band(), QString::fromLatin1(c.band)) << c.band_gap_bits;
    }
    // A chip without bandgap bits keeps its labels.
    CalFixture f(2, false);
    // Without bandgap bits neither the fuse label nor the BandGap label moves after OK.
    f.image.set_lab_fuse(1, QStringLiteral("0x3FF4"));
    const QString band = f.image.lab_band();
    f.open([](CalibrationDialog& d) { d.store_calibration(); });
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FF4"));
    EXPECT_EQ(f.image.lab_band(), band);
}

TEST(CalibrationDialog, FieldsTakeOnlyWhatTheirFiltersAllow_PastedTextToo)
{
    // cal_byte_entry keeps hex digits in upper case and band_gap_bits_entry keeps 0 and 1, each
    // dropping other characters such as spaces; std::nullopt marks text refused whole because more
    // than two characters survive, so "1 0" is taken as "10" but "101" is refused.
    const struct {
        const char* text;
        std::optional<QString> cal_byte;
        std::optional<QString> band_gap_bits;
    } cases[] = {
        {"a", QStringLiteral("A"), QStringLiteral("")},
        {"3f", QStringLiteral("3F"), QStringLiteral("")},
        {"G5", QStringLiteral("5"), QStringLiteral("")},
        {"1 0", QStringLiteral("10"), QStringLiteral("10")},
        {"2", QStringLiteral("2"), QStringLiteral("")},
        {"101", std::nullopt, std::nullopt}, // longer than the field: refused whole
        {"x-y", QStringLiteral(""), QStringLiteral("")},
        {"", QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CalibrationDialog::cal_byte_entry(text), c.cal_byte) << c.text;
        EXPECT_EQ(CalibrationDialog::band_gap_bits_entry(text), c.band_gap_bits) << c.text;
    }
}

TEST(CalibrationDialog, ClosingAfterTheIdleReleaseSendsNothingAndArmsNoWatchdog)
{
    CalFixture f;
    f.link.set_comm_name(QStringLiteral("ttyUSB0")); // not one of the ports kept open
    // Eleven idle seconds are enough for the link to release this port and end collect mode while
    // the dialog is still open.
    f.open([&](CalibrationDialog&) { f.clock.run_for(11000); });
    EXPECT_TRUE(f.link.port_released());
    EXPECT_FALSE(f.link.collecting());
    EXPECT_FALSE(f.link.watchdog_armed());
    // Five more seconds would let an armed watchdog report; no message appears and no "01" was
    // sent on close.
    f.clock.run_for(5000);
    EXPECT_TRUE(f.ui.messages.empty()) << "neither the port's refusal nor the watchdog's report";
    EXPECT_FALSE(f.sent().contains(QStringLiteral("01")));
}

TEST(CalibrationDialog, ReadAfterTheIdleReleaseThatFindsNoBoardAddsNothingOnClose)
{
    const struct {
        const char* what;
        std::function<void(CalFixture&)> gone;
    } cases[] = {
        {"the board is silent", [](CalFixture& f) { f.board->faults.silent = true; }},
        {"the adapter is gone", [](CalFixture& f) { f.machine.unplug(QStringLiteral("ttyUSB0")); }},
    };
    for (const auto& c : cases) {
        CalFixture f;
        f.open([&](CalibrationDialog& d) {
            f.clock.run_for(11000);
            ASSERT_TRUE(f.link.port_released());
            c.gone(f);
            // Clearing the transcript here makes the later "01" check cover only what happens
            // after the release.
            f.machine.clear_transcript();
            d.read_calibration();
        });
        f.clock.run_for(5000);
        // The reads' refusal and the dialog's message; then the watchdog that
        // the port check armed reports the missing board once. Closing the
        // dialog adds nothing: no "01" to the closed port, no refusal of it,
        // and no second watchdog.
        EXPECT_EQ(f.ui.message_texts(), (QStringList{zh(LinkText::NotConnectedVerify), zh(OpsText::ReadCalFailed),
                                                     zh(LinkText::NoBoard)}))
            << c.what;
        EXPECT_FALSE(f.sent().contains(QStringLiteral("01"))) << c.what;
        EXPECT_FALSE(f.link.watchdog_armed()) << c.what;
        EXPECT_FALSE(f.link.collecting()) << c.what;
        // Clears the silence set for the first row before that row's fixture goes away.
        f.board->faults.silent = false;
    }
}

TEST(CalibrationDialog, ReadAfterTheIdleReleaseReopensThePortAndReads)
{
    CalFixture f;
    f.open([&](CalibrationDialog& d) {
        f.clock.run_for(11000);
        ASSERT_TRUE(f.link.port_released());
        f.machine.clear_transcript();
        d.read_calibration();
        EXPECT_EQ(d.cal_byte, QStringLiteral("2A"));
        EXPECT_EQ(d.band_gap_bits, QStringLiteral("10"));
        // READ reopened the port and collect mode is back, so closing sends "01" and arms the
        // watchdog as in the first test.
        EXPECT_TRUE(f.link.collecting());
    });
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.sent().last(), QStringLiteral("01")) << "the port is open again: the closing step runs";
    EXPECT_TRUE(f.link.watchdog_armed());
}

} // namespace
