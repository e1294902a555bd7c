/*
 * Tests the chip erase and blank-check commands against a simulated programmer board, with each
 * case driven through a ChipFixture. Each test picks a chip, may spoil the simulated chip or
 * script faults into the board, runs an erase or blank check, and then checks four things: the
 * command strings sent, the chip and state afterwards, the single message box, and the reset
 * count. An erase runs the setup sequence, the erase steps and the full blank check, and under the
 * keep policy it also reads and restores the calibration word. Failures end with reset commands
 * before the closing 01, and the number of resets depends on whether a step failed or an area was
 * only found not blank.
 */
#include "catalogue/chip_param.h"
#include "link/link_texts.h"
#include "operations/operations_texts.h"
#include "support/chip_fixture.h"

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// Every operation opens with the chip information block followed by 04, 0D, 05, so this prefix
// begins each expected transcript.
QStringList setup(const ChipFixture& f) { return {f.ex.chip_info_block(), "04", "0D", "05"}; }
// The erase itself is the second group, 04, 0E, 05; the failure cases below name 0E as the erase
// command.
const QStringList erase_steps{"04", "0D", "05", "04", "0E", "05"};
// The blank check has three groups: ID and configuration (0D), program memory (0F3F) and data
// EEPROM (10). Each group is wrapped in 04 ... 05.
const QStringList blank_steps{"04", "0D", "05", "04", "0F3F", "05", "04", "10", "05"};

// The Chinese texts, which the fixture shows unless it is built with another edition; the tests
// that build ChipFixture without an edition compare against these.
QString zh(OpsText id) { return chinese_edition().t(id); }
QString zh(LinkText id) { return chinese_edition().t(id); }

TEST(Erase, WithoutTheKeepPolicyErasesAndChecksTheChip)
{
    ChipFixture f;
    // Sound is left on, so the one pass sound can be counted.
    f.ctx.controls.mute.checked = false;
    // Words are dirtied in every area so that only a real erase leaves all four areas blank.
    f.board->socket->rom[5] = 0x0123;
    f.board->socket->eeprom[3] = 0x00;
    f.board->socket->id[0] = 0x12;
    f.board->socket->config[0] = 0x3F00;
    // Without the keep policy the grid's last ROM cell must not change, because no calibration
    // word is read or written back.
    const QString last_cell = f.image.rom_cell(1023);

    f.commands.erase();

    // No second setup and no 0A restore: the erase goes straight from setup to the erase steps,
    // then the blank check, then the closing 01.
    EXPECT_EQ(f.sent(), setup(f) + erase_steps + blank_steps + QStringList{"01"});
    f.clock.run_for(100); // the closing 01 reaches the board
    EXPECT_TRUE(f.board->violations().isEmpty()) << f.board->violations().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(f.state.all_blank());
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("芯片擦除成功"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("恭喜"));
    EXPECT_EQ(f.sound.log.size(), 1) << "the pass sound";
    EXPECT_EQ(f.state.osccal_word, std::nullopt) << "no calibration word read";
    EXPECT_EQ(f.image.rom_cell(1023), last_cell);
}

TEST(Erase, UnderTheKeepPolicyReadsTheCalibrationWordFirstAndPutsItBack)
{
    ChipFixture f;
    // The chip chosen here is 14-bit, with 1024 words, 128 EEPROM bytes and a calibration word in
    // its last ROM location.
    f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
    const QString cal_label = f.image.lab_cal();
    f.ctx.controls.mute.checked = true;

    f.commands.erase();

    // The keep policy adds a second setup to read the calibration word before erasing. After the
    // erase it restores it with 0A, sending the word 3480 followed by word 1 (3FFF here) before
    // the blank check.
    EXPECT_EQ(f.sent(), (setup(f) + setup(f) + erase_steps + QStringList{"04", "0A34803FFF", "05"} + blank_steps +
                         QStringList{"01"}));
    EXPECT_EQ(f.board->socket->rom.back(), 0x3480) << "the chip keeps its own word";
    EXPECT_EQ(f.state.osccal_word, std::optional<uint16_t>(0x3480));
    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3480"));
    // The calibration label has to change from what it was before the erase to show the word just
    // read.
    EXPECT_NE(cal_label, f.image.lab_cal());
    EXPECT_EQ(f.image.lab_cal(), QStringLiteral("OSCCAL   0x3480"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("芯片擦除成功"));
}

TEST(Erase, TheGridShowsTheKeptCalibrationWordWithItsCharacters)
{
    ChipFixture f;
    f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
    // The chip's last word is set to 0x3441, so that both bytes are printable characters.
    f.board->socket->rom.back() = 0x3441;
    // Before the erase the grid still shows the cell's default, 3FFF, whose high byte 0x3F reads
    // as "?" and low byte 0xFF as ".".
    ASSERT_EQ(f.image.rom_char(1023), QStringLiteral("?.")) << "a blank location before";

    f.commands.erase();

    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3441"));
    // The character column shows one character per byte: 0x34 is "4" and 0x41 is "A".
    EXPECT_EQ(f.image.rom_char(1023), QStringLiteral("4A"));
}

TEST(Erase, TheUseFilePolicyChangesNoneOfTheCalibrationValues)
{
    ChipFixture f;
    f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
    // The use-file policy is selected in place of keeping the chip's word, so the erase neither
    // reads nor restores a calibration value.
    choose_one(f.ctx.controls.N_calfile, f.ctx.controls.n_calchip);
    const QString cal_label = f.image.lab_cal();

    f.commands.erase();

    EXPECT_EQ(f.sent(), setup(f) + erase_steps + blank_steps + QStringList{"01"});
    // Without a restore, the calibration location is erased to 3FFF like every other word.
    EXPECT_EQ(f.board->socket->rom.back(), 0x3FFF) << "erased with the rest";
    EXPECT_EQ(f.state.osccal_word, std::nullopt);
    EXPECT_EQ(f.image.rom_cell(1023), QStringLiteral("3FFF"));
    EXPECT_EQ(f.image.lab_cal(), cal_label);
}

// A bandgap chip keeps bits 13..12 of its factory word 1. For example, 0x2FE4 & 0x3000 = 0x2000,
// so the restore ends in 2FFF, fuse 1 reads 0x2FFF and the label shows BandGap 10. For 0x1234 the
// masked value is 0x1000, giving 1FFF and BandGap 01.
TEST(Erase, ABandgapChipGetsItsFactoryBitsBackInWordOneAndTheLabels)
{
    const struct {
        uint16_t factory;
        const char* command;
        const char* fuse1;
        const char* band;
    } cases[] = {
        {0x2FE4, "0A34802FFF", "0x2FFF", "BandGap  10"},
        {0x1234, "0A34801FFF", "0x1FFF", "BandGap  01"},
        {0x0000, "0A34800FFF", "0x0FFF", "BandGap  00"},
        {0x3FFF, "0A34803FFF", "0x3FFF", "BandGap  11"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true, /*band_gap=*/true);
        f.board->socket->config[0] = c.factory;

        f.commands.erase();

        EXPECT_TRUE(f.sent().contains(QString::fromLatin1(c.command))) << c.command;
        // Only bits 13..12 are compared, because the other bits of word 1 are erased to ones.
        EXPECT_EQ(f.board->socket->config[0] & 0x3000, c.factory & 0x3000);
        EXPECT_EQ(f.image.lab_fuse(1), QString::fromLatin1(c.fuse1));
        EXPECT_EQ(f.image.lab_band(), QString::fromLatin1(c.band));
        // The configuration is still reported blank even though the restored bits differ from the
        // erased value.
        EXPECT_TRUE(f.state.config_blank) << "the bandgap bits are no part of the test";
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("芯片擦除成功")) << c.command;
    }
}

// An 18F-type chip whose configuration words erase to values other than all ones must still count
// as blank.
TEST(Erase, An18F4550ErasedToItsUnprogrammedValuesIsBlank)
{
    // The catalogue's 18F4550: FUSEblank (the implemented bits) and FUSEerased.
    const std::array<int32_t, 7> mask{0xCF3F, 0x1F3F, 0x8700, 0x00E5, 0xC00F, 0xE00F, 0x400F};
    const std::array<int32_t, 7> erased{0x0500, 0x1F1F, 0x8300, 0x0085, 0xC00F, 0xE00F, 0x400F};
    ChipFixture f;
    // The chip chosen here is 16-bit, with 16384 words and 256 EEPROM bytes.
    f.choose(SimCore::Bit16, 16384, 256);
    SimChip& chip = *f.board->socket;
    for (size_t k = 0; k < 7; ++k) {
        // The catalogue arrays are indexed from word 1 and the simulated chip's from 0, hence k +
        // 1 on one side and k on the other. The mask gives the implemented bits, and the erased
        // values are compared under it.
        f.chip.fuse_blank[k + 1] = mask[k];
        f.chip.fuse_erased[k + 1] = erased[k];
        chip.config_mask[k] = uint16_t(mask[k]);
        chip.config_erased[k] = uint16_t(erased[k]);
        // Every configuration word starts at zero, so only the erase can make the blank test pass.
        chip.config[k] = 0; // everything programmed
    }

    f.commands.erase();

    EXPECT_TRUE(f.state.config_blank);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("芯片擦除成功"));
}

TEST(Erase, RestoreCommandOfThe12BitCoreAndOfAChipWithErasedValues)
{
    ChipFixture f;
    // A 12-bit chip with 512 words and no EEPROM. Its last ROM word holds the calibration word.
    f.choose(SimCore::Bit12, 512, 0, /*cal_word=*/true);
    f.board->socket->rom.back() = 0x0C2A;
    f.commands.erase();
    // The 12-bit restore sends the kept word 0C2A and then 0FFF for word 1, in place of the 14-bit
    // 3FFF.
    EXPECT_TRUE(f.sent().contains(QStringLiteral("0A0C2A0FFF"))) << f.sent().join(' ').toStdString();
    EXPECT_EQ(f.image.rom_cell(511), QStringLiteral("0C2A"));

    // The restore writes the erased value of word 1, where the catalogue gives one.
    f.settle();
    f.chip.fuse_erased[1] = 0x3FDF;
    f.chip.fuse_blank[1] = 0x0FFF;
    EXPECT_EQ(restore_calibration_command(f.state.osccal_word.value_or(0), f.commands.erase_blank.restored_word1(3)),
              QStringLiteral("0A0C2A3FDF"));
}

// A failed step shows one error box and ends with two 50 resets before 01: one from the failure
// action and one from the frame around the command.
TEST(Erase, EachFailedStepWithItsMessageAndResets)
{
    const struct {
        const char* what;
        std::function<void(SimBoard&)> fault;
        QString message;
        QString caption;
        // Found with lastIndexOf, so repeated commands such as 0D resolve to the failing one.
        QString last_before_resets; // the last command before the board resets
        int resets;                 // the failure action's and the frame's
    } cases[] = {
        {"no reply to the erase", [](SimBoard& b) { b.fault(0x0E, Kind::NoReply, 1); },
         zh(LinkText::ReceiveError) + "\r\n0E", zh(LinkText::CaptionCommError), "0E", 2},
        {"wrong reply to the erase", [](SimBoard& b) { b.fault(0x0E, Kind::Wrong, 1); },
         zh(LinkText::ReceiveError) + "\r\n0E4E", zh(LinkText::CaptionCommError), "0E", 2},
        {"restore answered 43", [](SimBoard& b) { b.restore_answer = 0x43; },
         QStringLiteral("保护时钟校正值出错！"), QStringLiteral("出错"), "0A34803FFF", 2},
        {"restore answered 46", [](SimBoard& b) { b.restore_answer = 0x46; },
         QStringLiteral("保护时钟校正值出错！"), QStringLiteral("出错"), "0A34803FFF", 2},
        {"restore answered 5959",
         [](SimBoard& b) {
             // A two-byte 59 59 reply to the restore is not the expected answer, so it is a
             // receive error, not a calibration error.
             b.reply_faults[0x0A] = {Kind::Wrong, QByteArray("\x59\x59", 2), 1, 0, 1};
         },
         zh(LinkText::ReceiveError), zh(LinkText::CaptionCommError), "0A34803FFF", 2},
        {"restore unanswered", [](SimBoard& b) { b.fault(0x0A, Kind::NoReply, 1); }, zh(LinkText::ReceiveError),
         zh(LinkText::CaptionCommError), "0A34803FFF", 2},
        {"calibration unreadable", [](SimBoard& b) { b.fault(0x0D, Kind::NoReply, 1, 1); }, zh(LinkText::ReceiveError),
         zh(LinkText::CaptionCommError), "0D", 2},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
        // Muted, so the failure checks do not depend on the sound log.
        f.ctx.controls.mute.checked = true;
        c.fault(*f.board);
        // Resets are counted from here, so resets caused by the fixture's own setup are left out.
        const int resets = f.board->resets;

        f.commands.erase();

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.ui.messages[0].text, c.message) << c.what;
        EXPECT_EQ(f.ui.messages[0].caption, c.caption) << c.what;
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error) << c.what;
        // After any failure the status bar returns to ready and busy is cleared, so the next
        // command can start.
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << c.what;
        EXPECT_EQ(f.board->resets - resets, c.resets) << c.what;
        const QStringList sent = f.sent();
        const qsizetype at = sent.lastIndexOf(c.last_before_resets);
        ASSERT_GE(at, 0) << c.what;
        EXPECT_EQ(sent.mid(at + 1), (QStringList{"50", "50", "01"})) << c.what << sent.join(' ').toStdString();
        EXPECT_FALSE(f.ctx.busy);
    }
}

TEST(Erase, AnUnreadableCalibrationWordStopsBeforeAnythingIsErased)
{
    ChipFixture f;
    f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
    // Word 0 is set to a value that only an erase would change back to blank.
    f.board->socket->rom[0] = 0x0000;
    // 0D gets no reply, so the calibration word can never be read.
    f.board->fault(0x0D, Kind::NoReply, 1, 1);
    f.commands.erase();
    // 0E must not appear anywhere in the transcript, and word 0 keeps its value: without a
    // calibration word the erase is never attempted.
    EXPECT_FALSE(f.sent().contains(QStringLiteral("0E")));
    EXPECT_EQ(f.board->socket->rom[0], 0x0000);
    EXPECT_EQ(f.state.osccal_word, std::nullopt);
}

// An area still not blank after erasing is a result of the check, not a communication failure. The
// box and status report the erase failure, and only one 50 reset is sent before 01.
TEST(Erase, AnAreaNotBlankAfterwardsFailsWithoutTheFramesResets)
{
    const struct {
        const char* what;
        std::function<void(SimChip&)> spoil;
        bool id, config, rom, eeprom;
    } cases[] = {
        {"ID", [](SimChip& c) { c.flash = false; c.id[2] = 0x00; }, false, true, true, true},
        {"configuration", [](SimChip& c) { c.flash = false; c.config[0] = 0x3F7F; }, true, false, true, true},
        {"program memory, a stuck bit", [](SimChip& c) { c.stuck_low[7] = 0x0100; }, true, true, false, true},
        {"data EEPROM", [](SimChip& c) { c.flash = false; c.eeprom[127] = 0xFE; }, true, true, true, false},
    };
    // Both editions run every case, so the failure box, caption and status texts are checked in
    // each language.
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        for (const auto& c : cases) {
            ChipFixture f(*ed);
            f.ctx.controls.mute.checked = false;
            c.spoil(*f.board->socket);
            const int resets = f.board->resets;

            f.commands.erase();

            EXPECT_EQ(f.sent(), (setup(f) + erase_steps + blank_steps + QStringList{"50", "01"})) << c.what;
            EXPECT_EQ(f.board->resets - resets, 1) << "the failure action's reset only: " << c.what;
            EXPECT_EQ(f.state.id_blank, c.id) << c.what;
            EXPECT_EQ(f.state.config_blank, c.config) << c.what;
            EXPECT_EQ(f.state.rom_blank, c.rom) << c.what;
            EXPECT_EQ(f.state.eeprom_blank, c.eeprom) << c.what;
            ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(f.ui.messages[0].text, ed->t(OpsText::EraseFailedBox));
            EXPECT_EQ(f.ui.messages[0].caption, ed->t(OpsText::CaptionFailure));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
            const qsizetype n = f.ui.status_history.size();
            // The last two statuses are the erase-failed status and then ready.
            EXPECT_EQ(f.ui.status_history.mid(n - 2), (QStringList{ed->t(OpsText::EraseFailed), ed->t(LinkText::Ready)}));
            // With sound on, the error alert accounts for three entries in the sound log.
            EXPECT_EQ(f.sound.log.size(), 3) << "the error alert";
        }
    }
    EXPECT_EQ(zh(OpsText::EraseFailedBox), QStringLiteral("芯片擦除失败"));
    EXPECT_EQ(english_edition().t(OpsText::EraseFailedBox), QStringLiteral("Chip erase Failure"));
}

// --- Blank check ---

TEST(BlankCheck, ReportsTheFourAreasWithoutASound)
{
    // A standalone blank check shows the four results as text with no icon and no sound. A
    // non-blank area is reported, not treated as a failure, so no reset is sent.
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        ChipFixture f(*ed);
        f.ctx.controls.mute.checked = false;
        f.choose(SimCore::Bit14, 1024, 128, /*cal_word=*/true);
        // Only EEPROM byte 0 is dirtied, so the report shows the other three areas as blank and
        // EEPROM as not blank.
        f.board->socket->eeprom[0] = 0x00;
        const int resets = f.board->resets;

        f.commands.blank_check();

        EXPECT_EQ(f.sent(), setup(f) + blank_steps + QStringList{"01"});
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // Each line is padded with spaces and separated by CR LF. The ROM line notes that the
        // calibration location is excepted.
        const QString expected = ed == &chinese_edition()
                                     ? QStringLiteral("   ID=空  \r\n   config=空  \r\n   ROM=空(ROM区的时钟校正值除外)  \r\n"
                                                      "   EEPROM=不空  ")
                                     : QStringLiteral("   ID=Erased  \r\n   config=Erased  \r\n"
                                                      "   ROM=Erased(except calibration ROM)  \r\n   EEPROM=Not Erased  ");
        EXPECT_EQ(f.ui.messages[0].text, expected);
        EXPECT_EQ(f.ui.messages[0].caption, ed == &chinese_edition() ? QStringLiteral("查空结果") : QStringLiteral("Information"));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
        EXPECT_TRUE(f.sound.log.isEmpty());
        EXPECT_EQ(f.ui.status, ed->t(LinkText::Ready));
        EXPECT_EQ(f.board->resets, resets) << "no reset: the areas not blank are a result, not a failure";
    }
}

// The program-memory check replies with a stream of bytes: each 42 advances the bar by one, a
// final 4E means not blank, and a final 59 or 43 means blank. Any other byte, an end byte that is
// not last, or silence fails with a receive error.
TEST(BlankCheck, ProgramMemoryChunksAndTheProgressBar)
{
    const struct {
        const char* what;
        std::vector<QByteArray> chunks;
        bool ok;
        bool rom_blank;
        std::vector<int> progress; // positions set during the check
    } cases[] = {
        {"progress, then not blank", {"\x42\x42", "\x4E"}, true, false, {0, 2}},
        {"progress and the end in one chunk", {"\x42\x42\x4E"}, true, false, {0}},
        {"a final 43 counts as blank", {"\x42", "\x43"}, true, true, {0, 1}},
        {"59 blank", {"\x59"}, true, true, {0}},
        {"an end byte that is not last", {"\x4E\x42"}, false, true, {0}},
        {"another byte among the progress bytes", {"\x42\x41"}, false, true, {0}},
        {"the bar stops at its maximum", {"\x42\x42\x42", "\x42\x42\x42", "\x59"}, true, true, {0, 3, 4}},
        {"silent after progress", {"\x42"}, false, true, {0, 1}},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        const std::vector<QByteArray> chunks = c.chunks;
        // The scripted 0F handler sends the chunks 100 ms apart, starting 1 ms after the command.
        f.board->commands[0x0F] = [chunks](SimBoard& b, const QByteArray&) {
            for (size_t i = 0; i < chunks.size(); ++i)
                b.send(chunks[i], 1 + 100 * int(i));
        };
        // collect is called so that blank_chip can be driven directly, without the erase or
        // blank-check frame around it.
        f.collect();
        f.ui.progress_history.clear();
        const int64_t start = f.clock.now_ms();

        EXPECT_EQ(f.commands.erase_blank.blank_chip(), c.ok) << c.what;

        if (c.ok) {
            EXPECT_EQ(f.state.rom_blank, c.rom_blank) << c.what;
        }
        // Without the last: the reset to 0 after the check, or the failure action's.
        std::vector<int> during = f.ui.progress_history;
        // The last progress entry is dropped because it is always the reset to 0, whether the
        // check ended normally or through the failure action.
        during.pop_back();
        if (!c.ok) {
            EXPECT_EQ(f.ui.messages.back().text, zh(LinkText::ReceiveError)) << c.what;
        }
        EXPECT_EQ(during, c.progress) << c.what;
        if (QByteArray(c.what) == "silent after progress") {
            // After the last chunk the reader waits a full 4000 ms for more bytes before giving
            // up.
            EXPECT_GE(f.clock.now_ms() - start, 4000) << "each chunk has 4000 ms";
        }
    }
}

// The progress count is bounded by the chip's size. With 1024 words, 1024 progress bytes followed
// by 59 pass, and 1025 are rejected as a receive error.
TEST(BlankCheck, ProgressBytesBeyondTheChipsSizeAreAReceiveError)
{
    // The 1024-word chip of the fixture: one progress byte per word at most.
    const struct {
        int progress_bytes;
        bool ok;
    } cases[] = {
        {1024, true},
        {1025, false},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        const int n = c.progress_bytes;
        f.board->commands[0x0F] = [n](SimBoard& b, const QByteArray&) {
            b.send(QByteArray(n, char(0x42)));
            // The end byte 59 follows the progress bytes 50 ms later.
            b.send(QByteArray(1, char(0x59)), 50);
        };
        f.collect();
        EXPECT_EQ(f.commands.erase_blank.blank_chip(), c.ok) << n;
        if (c.ok) {
            EXPECT_TRUE(f.ui.messages.empty()) << n;
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u) << n;
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError));
        }
    }
}

// A check that never sends its end byte must still stop, either through the progress bound or when
// the window closes.
TEST(BlankCheck, ACheckThatNeverEndsFailsOrEndsWithTheWindow)
{
    const struct {
        const char* what;
        int progress_every_ms;
        int64_t close_after_ms; // the window closes then (-1: never)
        bool receive_error;
    } cases[] = {
        {"a progress byte every ms: more than the chip has words", 1, -1, true},
        {"a progress byte every 3 s: the window is closed", 3000, 10000, false},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        f.board->faults.endless_blank_ms = c.progress_every_ms;
        const int64_t start = f.clock.now_ms();
        if (c.close_after_ms >= 0)
            f.clock.schedule_us((start + c.close_after_ms) * 1000, [&f] { f.ctx.app_closing = true; });

        f.commands.blank_check();

        EXPECT_FALSE(f.ctx.busy) << c.what;
        // Collection must be stopped and busy cleared on both endings, and 01 must still be sent
        // last.
        EXPECT_FALSE(f.link.collecting()) << c.what;
        EXPECT_EQ(f.sent().last(), QStringLiteral("01")) << c.what;
        if (c.receive_error) {
            ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError)) << c.what;
            EXPECT_LT(f.clock.now_ms() - start, 30000) << c.what;
        } else {
            // When the window is closing, the check quits quietly with no box and no sound, and
            // does not go on to the EEPROM step (10).
            EXPECT_TRUE(f.ui.messages.empty()) << "nothing shown while the window closes: " << c.what;
            EXPECT_TRUE(f.sound.log.empty()) << c.what;
            EXPECT_LT(f.clock.now_ms() - start, c.close_after_ms + 50) << "ended at once: " << c.what;
            EXPECT_FALSE(f.sent().contains(QStringLiteral("10"))) << "nothing after the check: " << c.what;
        }
    }
}

// The EEPROM check must answer with exactly one byte, 59 for blank or 4E for not blank. Two bytes,
// a 00, any other byte or silence fail with a receive error.
TEST(BlankCheck, TheEepromAnswer)
{
    const struct {
        QByteArray reply; // empty: none
        bool ok;
        bool eeprom_blank;
    } cases[] = {
        {"\x59", true, true},
        {"\x4E", true, false},
        {QByteArray("\x4E\x4E"), false, false},
        {QByteArray(1, '\0'), false, false}, // the board's 00 is no answer of this command
        {"\x41", false, false},
        {QByteArray(), false, false},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        const QByteArray reply = c.reply;
        // An empty reply means the handler sends nothing, which tests the timeout path.
        f.board->commands[0x10] = [reply](SimBoard& b, const QByteArray&) {
            if (!reply.isEmpty())
                b.reply(0x10, reply);
        };
        f.collect();
        EXPECT_EQ(f.commands.erase_blank.blank_chip(), c.ok) << reply.toHex().toStdString();
        if (c.ok) {
            EXPECT_EQ(f.state.eeprom_blank, c.eeprom_blank);
            // On success the last command is the closing 05 of the EEPROM group. On failure it is
            // the failure action's 50.
            EXPECT_EQ(f.sent().last(), QStringLiteral("05"));
            EXPECT_TRUE(f.ui.messages.empty());
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u) << reply.toHex().toStdString();
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError));
            EXPECT_EQ(f.sent().last(), QStringLiteral("50")) << "the failure action's reset";
        }
    }
}

TEST(BlankCheck, EachFailedStepWithItsMessageAndResets)
{
    // Builds a fault that replaces a command's handler with a fixed reply, for the cases where the
    // board answers with the wrong bytes.
    const auto answer = [](uint8_t code, QByteArray bytes) {
        return [code, bytes](SimBoard& b) {
            b.commands[code] = [code, bytes](SimBoard& board, const QByteArray&) { board.reply(code, bytes); };
        };
    };
    const struct {
        const char* what;
        std::function<void(SimBoard&)> fault;
        QString message;
        QString last_before_resets;
    } cases[] = {
        {"no ID and configuration block", [](SimBoard& b) { b.fault(0x0D, Kind::NoReply, 1, 1); },
         zh(LinkText::ReceiveError), "0D"},
        {"the access to program memory refused", [](SimBoard& b) { b.fault(0x04, Kind::Wrong, 1, 2); },
         zh(LinkText::ReceiveError) + "\r\n044E", "04"},
        {"the program-memory check silent", [](SimBoard& b) { b.fault(0x0F, Kind::NoReply); },
         zh(LinkText::ReceiveError), "0F3F"},
        {"the program-memory check answers another byte", answer(0x0F, "\x42\x41"), zh(LinkText::ReceiveError),
         "0F3F"},
        {"the EEPROM check silent", [](SimBoard& b) { b.fault(0x10, Kind::NoReply); }, zh(LinkText::ReceiveError),
         "10"},
        {"the EEPROM check answers 00", answer(0x10, QByteArray(1, '\0')), zh(LinkText::ReceiveError), "10"},
    };
    for (const auto& c : cases) {
        ChipFixture f;
        c.fault(*f.board);
        const int resets = f.board->resets;

        f.commands.blank_check();

        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.ui.messages[0].text, c.message) << c.what;
        EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionCommError)) << c.what;
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error) << c.what;
        EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << c.what;
        // Unlike a non-blank result, a failed step during a standalone blank check gets both
        // resets: the failure action's and the frame's.
        EXPECT_EQ(f.board->resets - resets, 2) << "the failure action's reset and the frame's: " << c.what;
        const QStringList sent = f.sent();
        const qsizetype at = sent.lastIndexOf(c.last_before_resets);
        ASSERT_GE(at, 0) << c.what;
        EXPECT_EQ(sent.mid(at + 1), (QStringList{"50", "50", "01"})) << c.what << sent.join(' ').toStdString();
        // The clock is advanced so that the closing 01 reaches the board before the board's
        // protocol violations are checked.
        f.clock.run_for(100);
        EXPECT_TRUE(f.board->violations().isEmpty()) << c.what;
        EXPECT_FALSE(f.ctx.busy);
    }
}

// The EEPROM check is sent even for a chip with zero EEPROM bytes, and that chip still ends up
// blank in every area.
TEST(BlankCheck, TheEepromCheckIsSentForAChipWithoutEepromToo)
{
    ChipFixture f;
    f.choose(SimCore::Bit12, 512, 0);
    f.commands.blank_check();
    EXPECT_TRUE(f.sent().contains(QStringLiteral("10")));
    EXPECT_TRUE(f.state.all_blank());
}

} // namespace
