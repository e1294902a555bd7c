/*
 * Checks the calibration helpers the dialog and the writes build on: the keep policy that joins
 * the menu choice with the chip's flags, and the calibration word built from a byte and a core. It
 * also checks the two single reads, which return std::optional and report their own failures. Each
 * read test works on a FrameFixture in collect mode, and the transcripts show both reads use the
 * same exchange of chip info block, 04, 0D, 05.
 */
#include "catalogue/chip_param.h"
#include "link/link_texts.h"
#include "operations/operations_texts.h"
#include "support/frame_fixture.h"

namespace {

// Eight combinations: each keep function is true only when the chip-keeping menu item is chosen
// and the chip has that feature, and the other flag never changes the result.
TEST(KeepPolicy, FollowsTheMenuChoiceAndTheChipsFlags)
{
    for (const bool keep : {false, true})
        for (const bool cal_word : {false, true})
            for (const bool band_gap : {false, true}) {
                Controls controls;
                if (keep)
                    choose_one(controls.n_calchip, controls.N_calfile);
                else
                    choose_one(controls.N_calfile, controls.n_calchip);
                Tchip_param chip;
                chip.cal_word = cal_word;
                chip.band_gap = band_gap;
                EXPECT_EQ(keeps_cal_word(controls, chip), keep && cal_word) << keep << cal_word << band_gap;
                EXPECT_EQ(keeps_band_gap(controls, chip), keep && band_gap) << keep << cal_word << band_gap;
            }
    EXPECT_TRUE(Controls{}.n_calchip.checked) << "the program starts keeping the chip's values";
}

TEST(CalWord, TakesTheOpcodePrefixOfItsCore)
{
    // Cores 1 and 2 put 0x0C and 0x34 above the byte; cores 3, 4 and 5 return the bare byte.
    EXPECT_EQ(cal_word_of(1, 0x2A), 0x0C2A);
    EXPECT_EQ(cal_word_of(2, 0x2A), 0x342A);
    for (int other : {3, 4, 5})
        EXPECT_EQ(cal_word_of(other, 0x2A), 0x002A) << other;
}

TEST(ReadCal, ReadsTheCalibrationByteInCollectMode)
{
    for (const int chip_bit : {1, 2}) {
        FrameFixture f;
        f.chip.chip_bit = chip_bit;
        f.chip.rom_size = 1024;
        f.chip.rom_blank_word = chip_bit == 1 ? QStringLiteral("0FFF") : QStringLiteral("3FFF");
        // The socket holds 0x342A for both cores, yet core 1 reads 0x0C2A: the result carries the
        // prefix of the chip's configured core, not the socket word's high byte.
        f.board->socket->calibration = 0x342A;
        f.collect();
        EXPECT_EQ(f.calibration.read_cal(), std::optional<uint16_t>(chip_bit == 1 ? 0x0C2A : 0x342A));
        EXPECT_EQ(f.sent(), (QStringList{f.ex.chip_info_block(), "04", "0D", "05"}));
        EXPECT_EQ(f.ui.status, f.ctx.ed.t(OpsText::ReadingCal)) << "the status line stays";
        EXPECT_TRUE(f.ui.messages.empty());
    }
}

TEST(ReadBandgap, GivesConfigurationWordOneHighByteFirst)
{
    FrameFixture f;
    f.collect();
    f.board->socket->config[0] = 0x2FE4;
    f.board->socket->config_mask[0] = 0xFFFF;
    EXPECT_EQ(f.calibration.read_bandgap(), std::optional<uint16_t>(0x2FE4));
    EXPECT_EQ(f.sent(), (QStringList{f.ex.chip_info_block(), "04", "0D", "05"}));
    // The last two status entries show read_bandgap returns the line to Ready, unlike read_cal,
    // whose status stays.
    EXPECT_EQ(f.ui.status_history.mid(f.ui.status_history.size() - 2),
              (QStringList{f.ctx.ed.t(OpsText::ReadingBandgap), f.ctx.ed.t(LinkText::Ready)}));
}

TEST(CalibrationReads, GiveNoValueAfterAFailedExchange)
{
    FrameFixture f;
    f.collect();
    // A missing reply to 03 makes read_cal give nothing, a short reply to 0D does the same for
    // read_bandgap, and each failure adds exactly one message.
    f.board->fault(0x03, SimBoard::ReplyFault::Kind::NoReply, 1);
    EXPECT_EQ(f.calibration.read_cal(), std::nullopt);
    f.board->fault(0x0D, SimBoard::ReplyFault::Kind::Short, 1);
    EXPECT_EQ(f.calibration.read_bandgap(), std::nullopt);
    EXPECT_EQ(f.ui.messages.size(), 2u) << "each failure told once, by its exchange";
}

TEST(CalibrationReads, RefuseWhileTheLinkIsDown_OnlyReadCalTriesToReopen)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        FrameFixture f(*ed);
        f.port_commands.release_or_reopen_port(); // the user closes the port
        f.machine.set_openable(QStringLiteral("ttyUSB0"), false);
        f.machine.clear_transcript();
        f.ui.messages.clear();

        // read_bandgap refuses without a port check, while read_cal attempts a reopen that the
        // machine refuses; both messages use CaptionCommError, unlike the dialog's CaptionError.
        EXPECT_EQ(f.calibration.read_bandgap(), std::nullopt);
        EXPECT_TRUE(f.machine.transcript.isEmpty()) << "no port check";
        EXPECT_EQ(f.calibration.read_cal(), std::nullopt);
        EXPECT_TRUE(f.machine.transcript.contains(QStringLiteral("open-failed ttyUSB0"))) << "tried to reopen";

        ASSERT_EQ(f.ui.messages.size(), 2u);
        for (const auto& m : f.ui.messages) {
            EXPECT_EQ(m.text, ed->t(LinkText::NotConnectedVerify));
            EXPECT_EQ(m.caption, ed->t(LinkText::CaptionCommError));
            EXPECT_EQ(m.icon, MsgIcon::Error);
        }
        EXPECT_EQ(chinese_edition().t(LinkText::NotConnectedVerify), QStringLiteral("硬件未连接好,请先复位硬件"));
    }
}

} // namespace
