/*
 * Tests the chip programming sequence by running it inside the same command frame the Program
 * command uses, against a simulated board. The fixture fills an image and sets the five option
 * boxes, and program() wraps program_chip in a CommandSpec so that the frame's set-up and closing
 * step surround it. Each test compares the command codes the board took, concatenated from the
 * per-step lists below, so it states which optional steps ran and in what order. It also checks
 * the chip contents afterwards and any question or message the sequence raised.
 */
#include "catalogue/chip_param.h"
#include "link/link_texts.h"
#include "operations/operations_texts.h"
#include "operations/program_sequence.h"
#include "support/chip_fixture.h"

#include <functional>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// The sequence as the Program command runs it: inside the frame, after the
// chip set-up.
struct SequenceFixture : ChipFixture {
    // Every ROM cell a gets 0x100 + a as four hex digits, so cell 7 should hold 0x107 and cell 39
    // hold 0x127 after a write. One EEPROM byte, the ID and configuration word 1 are also set, so
    // each write step leaves something checkable on the chip.
    SequenceFixture()
    {
        for (int a = 0; a < 40; ++a)
            image.set_rom_cell(a, int_to_hex(0x100 + a, 4));
        image.set_eeprom_cell(0, QStringLiteral("12"));
        image.set_lab_id1(QStringLiteral("0x01020304"));
        image.set_lab_fuse(1, QStringLiteral("0x3F72"));
    }
    // The arguments are, in order, blank check, erase, EEPROM write, ROM write and ID write. A
    // test that never calls this runs with the boxes as the fixture leaves them, which in the
    // first test produces every step.
    void tick(bool blank, bool erase, bool ee, bool rom, bool id)
    {
        Controls& c = ctx.controls;
        c.CheckBox_blank.checked = blank;
        c.CheckBox_erase.checked = erase;
        c.CheckBox_wr_ee.checked = ee;
        c.CheckBox_wr_rom.checked = rom;
        c.CheckBox_wr_id.checked = id;
    }
    // Runs the sequence in a Program-like frame; its result.
    bool program()
    {
        bool ok = false;
        // Cleared so that codes() sees only this run, starting with the frame's own set-up.
        board->commands_seen.clear();
        CommandSpec spec;
        spec.operation = [&] {
            // ProgramOptions::ticked reads the boxes when the frame runs the operation, so tick
            // must be called before program().
            ok = commands.sequence.program_chip(ProgramOptions::ticked(ctx.controls));
            // The frame sees the sequence's result through OpResult, so a false here makes it take
            // its failure path.
            return OpResult::of(ok);
        };
        commands.frame.run(spec);
        // Holds for failing runs too: whatever happens inside, the frame must send its closing
        // step last.
        EXPECT_EQ(sent().last(), QStringLiteral("01")) << "the closing step";
        return ok;
    }
    // The command bytes the board took, in order.
    QStringList codes() const
    {
        QStringList out;
        // Only the first two characters are kept, the command code, so that parameter bytes after
        // a code do not affect comparisons.
        for (const QString& c : board->commands_seen)
            out << c.left(2);
        return out;
    }
};

// The frame's set-up, which comes before any step of the sequence.
const QStringList setup{"03", "04", "0D", "05"};
// Each list is the traffic one option adds, in groups that start with 04 and end with 05; the
// blank check has three such groups and the other steps two.
const QStringList blank_steps{"04", "0D", "05", "04", "0F", "05", "04", "10", "05"};
const QStringList erase_steps{"04", "0D", "05", "04", "0E", "05"};
const QStringList eeprom_steps{"04", "08", "05", "04", "0C", "05"};
const QStringList rom_steps{"04", "07", "05", "04", "0B", "05"};
const QStringList fuse_steps{"04", "09", "05", "04", "0D", "05"};

TEST(ProgramSequence, AllOptionsRunEveryStepInItsOrderAndTheChipEqualsTheImage)
{
    SequenceFixture f;
    // Without this the chip is blank; with it and erase ticked, the sequence erases without
    // asking.
    f.board->socket->rom[7] = 0x0000; // not blank: erased without a question
    EXPECT_TRUE(f.program());
    EXPECT_EQ(f.codes(), setup + blank_steps + erase_steps + eeprom_steps + rom_steps + fuse_steps);
    EXPECT_TRUE(f.ui.questions.empty());
    EXPECT_TRUE(f.ui.messages.empty());
    // 0x100 + 39 = 0x127, the last cell the constructor set.
    EXPECT_EQ(f.board->socket->rom[39], 0x127);
    EXPECT_EQ(f.board->socket->rom[7], 0x107);
    EXPECT_EQ(f.board->socket->eeprom[0], 0x12);
    EXPECT_EQ(f.board->socket->id[0], 0x01);
    EXPECT_EQ(f.board->socket->config_read(0), 0x3F72);
    f.clock.run_for(100);
    EXPECT_TRUE(f.board->violations().isEmpty()) << f.board->violations().join(QStringLiteral("; ")).toStdString();
}

TEST(ProgramSequence, OnlyTheIdBox_EveryCoreGetsItsIdAndConfiguration)
{
    SequenceFixture f;
    f.tick(false, false, false, false, true);
    EXPECT_TRUE(f.program());
    EXPECT_EQ(f.codes(), setup + fuse_steps);
    EXPECT_EQ(f.board->socket->config_read(0), 0x3F72);

    // The 16-bit core without program memory: as its own ID command writes
    // them, after a read of program memory in the same access.
    SequenceFixture g;
    // From here on the chip is a 16-bit core, which takes its ID as eight bytes and has seven
    // configuration labels.
    g.choose(SimCore::Bit16, 1024, 128);
    g.image.set_lab_id1(QStringLiteral("0x0102030405060708"));
    g.image.set_lab_fuse(1, QStringLiteral("0x1234"));
    g.image.set_lab_fuse(7, QStringLiteral("0x00AB"));
    g.tick(false, false, false, false, true);
    // A nonzero bar shows that the sequence sets the bar back itself.
    g.ui.progress = 7;
    EXPECT_TRUE(g.program());
    // For this core the ID step sends 0B, 09 and 11 inside one access, then a separate
    // configuration group.
    EXPECT_EQ(g.codes(), setup + QStringList({"04", "0B", "09", "11", "05", "04", "0D", "05"}));
    EXPECT_EQ(g.board->socket->id[7], 0x08);
    EXPECT_EQ(g.board->socket->config_read(0), 0x1234);
    EXPECT_EQ(g.board->socket->config_read(6), 0x00AB);
    EXPECT_TRUE(g.ui.messages.empty());
    EXPECT_EQ(g.ui.progress_max, 32);
}

TEST(ProgramSequence, SixteenBitIdWithoutProgramMemory_ANotWrittenIdIsAFailure)
{
    const struct {
        const char* name;
        std::function<void(SequenceFixture&)> fault;
        QString text;
    } cases[] = {
        {"the second pass unanswered", [](SequenceFixture& f) { f.board->fault(0x11, Kind::NoReply, 1); },
         chinese_edition().t(LinkText::ReceiveError)},
        {"the first pass taken but not written",
         [](SequenceFixture& f) {
             // The 09 handler is replaced: the board waits for 22 bytes and answers with a single
             // byte without writing anything. The read back then differs from the image, which
             // produces the write-versus-read message.
             f.board->commands[0x09] = [](SimBoard& b, const QByteArray&) {
                 b.expect(22, [](SimBoard& b, const QByteArray&) { b.reply(0x09, QByteArray(1, char(0x59))); });
             };
         },
         QStringLiteral("写芯片ID1出错\r\n写入:01\r\n读出:FF")},
    };
    // A fresh fixture per case keeps one case's board fault from reaching the next.
    for (const auto& c : cases) {
        SequenceFixture f;
        f.choose(SimCore::Bit16, 1024, 128);
        f.image.set_lab_id1(QStringLiteral("0x0102030405060708"));
        f.tick(false, false, false, false, true);
        c.fault(f);
        EXPECT_FALSE(f.program()) << c.name;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.ui.messages[0].text, c.text) << c.name;
    }
}

TEST(ProgramSequence, NoOptionOnlyResetsTheProgressBar)
{
    SequenceFixture f;
    f.tick(false, false, false, false, false);
    // Preset values make it visible that the bar is reset even when no step runs.
    f.ui.progress = 9;
    f.ui.progress_max = 100;
    EXPECT_TRUE(f.program());
    EXPECT_EQ(f.codes(), setup);
    EXPECT_EQ(f.ui.progress, 0);
    EXPECT_EQ(f.ui.progress_max, 32);
}

TEST(ProgramSequence, NotBlankAndNotErased_TheQuestion_NoStops)
{
    SequenceFixture f;
    f.tick(true, false, true, true, true);
    // ROM not blank with erase unticked forces the question; no answer is queued, so this run
    // takes the No path.
    f.board->socket->rom[3] = 0x0000;
    // A snapshot, so that only this run's resets are counted.
    const int resets = f.board->resets;
    EXPECT_FALSE(f.program());
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].caption, QStringLiteral("器件不空"));
    EXPECT_EQ(f.ui.questions[0].text,
              QStringLiteral("   ID=空  \r\n   config=空  \r\n   ROM=不空  \r\n   EEPROM=空  \r\n器件不空,是否要继续编程"));
    EXPECT_TRUE(f.ui.messages.empty()) << "a No is a failure without a message";
    EXPECT_EQ(f.codes(), (setup + blank_steps + QStringList{"50", "50"}));
    EXPECT_EQ(f.board->resets - resets, 2) << "the failure action's reset, then the frame's";
}

TEST(ProgramSequence, NotBlankAndNotErased_YesSendsTheParametersAgainAndGoesOn)
{
    SequenceFixture f;
    f.tick(true, false, true, false, false);
    // This makes only the EEPROM not blank, which the question text must report.
    f.board->socket->eeprom[0] = 0x00; // the write puts 12 there
    f.ui.answers = {true};
    // The board drops its parameters on reset, so after the Yes the sequence must send 03 again
    // before the EEPROM write, as the expected codes show.
    f.board->faults.forget_params_on_reset = true;
    EXPECT_TRUE(f.program());
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_TRUE(f.ui.questions[0].text.contains(QStringLiteral("   EEPROM=不空  ")));
    EXPECT_EQ(f.codes(), (setup + blank_steps + QStringList{"50", "03"} + eeprom_steps));
    EXPECT_EQ(f.board->socket->eeprom[0], 0x12);
    // Advancing the clock lets the trailing traffic reach the board before its rule checks are
    // read.
    f.clock.run_for(100);
    EXPECT_TRUE(f.board->violations().isEmpty()) << f.board->violations().join(QStringLiteral("; ")).toStdString();
}

TEST(ProgramSequence, AOneTimeProgrammableChipIsNeverErased_ItsQuestionComesWithTheEraseBoxTicked)
{
    SequenceFixture f;
    // Both the catalogue record and the simulated socket must agree that the chip is not flash.
    f.chip.flash_chip = false;
    f.board->socket->flash = false;
    f.board->socket->rom[3] = 0x0000;
    EXPECT_FALSE(f.program());
    EXPECT_EQ(f.ui.questions.size(), 1u);
    EXPECT_FALSE(f.codes().contains(QStringLiteral("0E")));

    // Without the blank check it goes straight to the writes.
    SequenceFixture g;
    g.chip.flash_chip = false;
    g.board->socket->flash = false;
    // Erase is ticked but the blank check is not, so there is no question and, for this chip, no
    // erase either.
    g.tick(false, true, true, false, false);
    EXPECT_TRUE(g.program());
    EXPECT_EQ(g.codes(), setup + eeprom_steps);
}

TEST(ProgramSequence, AFailedStepEndsTheSequenceWithItsMessage)
{
    const struct {
        uint8_t code;
        const char* last; // the last command the board took
    } cases[] = {{0x0F, "0F"}, {0x0E, "0E"}, {0x08, "08"}, {0x07, "07"}, {0x09, "09"}};
    for (const auto& c : cases) {
        SequenceFixture f;
        // As in the first test, this makes the chip non-blank so that the full sequence runs
        // without a question.
        f.board->socket->rom[7] = 0x0000;
        f.board->fault(c.code, Kind::NoReply, 1);
        EXPECT_FALSE(f.program()) << c.last;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.last;
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(chinese_edition().t(LinkText::ReceiveError))) << c.last;
        const QStringList codes = f.codes();
        const qsizetype at = codes.indexOf(QString::fromLatin1(c.last));
        ASSERT_GE(at, 0) << c.last;
        // codes() is what the board has taken. The closing 01 has already been sent, but it has
        // not yet been taken, so the tail ends at the second 50.
        EXPECT_EQ(codes.mid(at + 1), (QStringList{"50", "50"})) << "the resets' handshakes, nothing more; " << c.last << codes.join(' ').toStdString();
    }
}

} // namespace
