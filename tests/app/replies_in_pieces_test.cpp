// Every reply the board sends is judged whole, however the line parts it. Each
// case runs a command with the board's replies in one piece, byte by byte, and
// with a packet boundary of 1 ms and of 16 ms after each byte in turn, and
// must end the same way each time: the same result, the same boxes and the
// same wire transcript (so nothing is ever sent in answer to part of a reply,
// and the announcement after the closing "01" is always recognised).
//
// A plain one-byte reply cannot be parted: a byte right behind it makes it
// wrong, but one that a 16 ms boundary holds back lands in a later exchange.
// The command then fails there instead, and nothing reports success.
#include "link/command_scope.h"
#include "link/firmware_image.h"
#include "link/link_texts.h"
#include "support/app_fixture.h"
#include "support/named_case.h"
#include "support/test_chip.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

QString zh(LinkText id) { return chinese_edition().t(id); }

// A connected board with a small 14-bit chip (64 words, four blocks to write;
// 16 EEPROM bytes) and an image with something in every area. No catalogue:
// the chip record is made here.
struct PiecesFixture : AppFixture {
    PiecesFixture() : AppFixture(chinese_edition(), false)
    {
        core.chip_selection.rec.chip_id = QStringLiteral("FFFF");
        choose(2, SimCore::Bit14);
        connect_board();
    }
    // The chip of this core format, in the record and in the socket.
    void choose(int chip_bit, SimCore core_kind)
    {
        choose_test_chip(core.chip_selection.rec, core.image, chip_bit, 64, 16);
        SimChip c = SimChip::of(core_kind, 64, 16);
        c.calibration.reset();
        c.take_sizes(0, 0);
        c.take_sizes(64, 16);
        board->socket = c;
        for (int64_t a = 0; a < 64; ++a)
            core.image.set_rom_cell(a, int_to_hex((a * 0x0123 + 0x45) & 0x0FFF, 4));
        for (int64_t b = 0; b < 16; ++b)
            core.image.set_eeprom_cell(b, int_to_hex(b * 7 + 1, 2));
        core.image.set_lab_id1(QStringLiteral("0x01020304"));
    }
    // Runs a step that needs collect mode inside a command of its own.
    bool in_command(const std::function<bool()>& step)
    {
        CommandScope scope(core.link, CommandScope::Command);
        scope.collect();
        return step();
    }
    QString counts() const { return core.production.lab_pass + QLatin1Char(' ') + core.production.lab_error; }
};

struct Case : NamedCase {
    std::function<void(PiecesFixture&)> prepare;
    // Runs the command; its result as text.
    std::function<QString(PiecesFixture&)> run;
    // The boxes of the run in one piece hold this text (empty: no box at all).
    QString box;
    // A plain reply with a stray byte behind it.
    bool stray = false;
};

struct Outcome {
    QString result;
    QStringList boxes; // captions and texts of every box and question
    QStringList transcript;
};

Outcome run_once(const Case& c, const SimMachine::Pacing& pacing)
{
    PiecesFixture f;
    c.prepare(f);
    f.machine.pacing = pacing;
    Outcome o;
    o.result = c.run(f);
    // The board's announcement after the closing "01", its handshake and the
    // watchdog's time: a missed announcement would show as its box.
    f.clock.run_for(3000);
    for (const auto& m : f.ui.messages)
        o.boxes << m.caption + QStringLiteral(": ") + m.text;
    for (const auto& q : f.ui.questions)
        o.boxes << QStringLiteral("? ") + q.text;
    o.transcript = f.machine.transcript;
    return o;
}

// The first line at which two transcripts part, for the failure message.
std::string first_difference(const QStringList& a, const QStringList& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return "line " + std::to_string(i) + ": " + a[i].toStdString() + " / " + b[i].toStdString();
    return "lengths " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

// The longest message the board sent, up to the byte after which boundaries
// are still worth trying: the longest reply judged by its form is 27 bytes;
// beyond that only the memory reads go on, which count their bytes.
int longest_message(const QStringList& transcript)
{
    int longest = 0;
    for (const QString& line : transcript)
        if (line.startsWith(QLatin1String("board ")))
            longest = std::max(longest, int(line.size() - 6) / 2);
    return std::min(longest, 32);
}

// The caption of every success box begins with this.
const QString passed_box = QStringLiteral("恭");

class RepliesInPieces : public testing::TestWithParam<Case> {};

TEST_P(RepliesInPieces, TheSameOutcomeHoweverTheLinePartsTheReplies)
{
    const Case& c = GetParam();
    const Outcome whole = run_once(c, {});
    if (c.box.isEmpty())
        EXPECT_TRUE(whole.boxes.isEmpty()) << whole.boxes.join(QStringLiteral(" | ")).toStdString();
    else
        EXPECT_TRUE(whole.boxes.join(QStringLiteral(" | ")).contains(c.box))
            << whole.boxes.join(QStringLiteral(" | ")).toStdString();

    std::vector<std::pair<std::string, SimMachine::Pacing>> pacings{{"byte by byte", {true, 0, 0}}};
    const int longest = longest_message(whole.transcript);
    for (int after = 1; after < longest; ++after)
        for (int ms : {1, 16})
            pacings.push_back({"a " + std::to_string(ms) + " ms boundary after byte " + std::to_string(after),
                               {false, after, ms}});
    for (const auto& [name, pacing] : pacings) {
        const Outcome o = run_once(c, pacing);
        if (c.stray && pacing.boundary_after == 1 && pacing.boundary_ms * 1000 > board::brief_quiet_us) {
            const QString boxes = o.boxes.join(QStringLiteral(" | "));
            EXPECT_TRUE(boxes.contains(zh(LinkText::ReceiveError))) << name << ": " << boxes.toStdString();
            EXPECT_FALSE(boxes.contains(passed_box)) << name << ": " << boxes.toStdString();
            EXPECT_EQ(o.result, whole.result) << name;
            EXPECT_GT(o.transcript.filter(QStringLiteral("host ")).size(),
                      whole.transcript.filter(QStringLiteral("host ")).size())
                << name << ": the reply itself is taken, and a later exchange fails";
            continue;
        }
        EXPECT_EQ(o.result, whole.result) << name;
        EXPECT_EQ(o.boxes, whole.boxes) << name;
        EXPECT_TRUE(o.transcript == whole.transcript) << name << ": " << first_difference(o.transcript, whole.transcript);
    }
}

QString program(PiecesFixture& f)
{
    f.core.program.program();
    return f.counts();
}

// A command whose result is its boxes alone.
std::function<QString(PiecesFixture&)> command(std::function<void(PiecesFixture&)> run)
{
    return [run](PiecesFixture& f) {
        run(f);
        return QString();
    };
}

const auto blank_check = command([](PiecesFixture& f) { f.core.chip_commands.blank_check(); });
const auto erase = command([](PiecesFixture& f) { f.core.chip_commands.erase(); });

void as_it_is(PiecesFixture&) {}

// The board answers `code` with `bytes` in place of its reply (the `skip`+1th reply, once).
std::function<void(PiecesFixture&)> answers(uint8_t code, QByteArray bytes, int skip = 0)
{
    return [code, bytes, skip](PiecesFixture& f) {
        f.board->fault(code, Kind::Wrong, 1, skip);
        f.board->reply_faults[code].bytes = bytes;
    };
}

// The program-memory blank check reports two steps of progress, then `end`.
std::function<void(PiecesFixture&)> blank_check_ends(QByteArray end)
{
    return [end](PiecesFixture& f) {
        f.board->commands[0x0F] = [end](SimBoard& b, const QByteArray&) {
            b.send(QByteArray(1, char(0x42)), 1);
            b.send(QByteArray(1, char(0x42)), 3);
            b.send(end, 5);
        };
    };
}

// The chip keeps its calibration word: the erase reads it first and puts it back with 0A.
void keeps_calibration(PiecesFixture& f)
{
    f.core.chip_selection.rec.cal_word = true;
    f.board->socket->calibration = uint16_t(0x3480);
    f.board->socket->erase();
    f.core.ctx.controls.n_calchip.checked = true;
}

// The board cannot put the calibration word back: it answers 0A with `answer`.
std::function<void(PiecesFixture&)> restore_answered(uint8_t answer)
{
    return [answer](PiecesFixture& f) {
        keeps_calibration(f);
        f.board->restore_answer = answer;
    };
}

const QString passed = QStringLiteral("编程成功");

const Case cases[] = {
    {{"Program: 03 49, 04 56, 05 76, the 0D block, 0F 42 42 59, 10 59, 0E 59, the 08 and 07 streams, 0B, 0C, 09 59"},
     blank_check_ends(QByteArray::fromHex("59")), program, passed},
    {{"03 answered 49 00"}, answers(0x03, QByteArray::fromHex("4900")), program, zh(LinkText::ReceiveError), true},
    {{"04 answered 56 00"}, answers(0x04, QByteArray::fromHex("5600")), program, zh(LinkText::ReceiveError), true},
    {{"05 answered 76 00"}, answers(0x05, QByteArray::fromHex("7600"), 1), program, zh(LinkText::ReceiveError), true},
    {{"0E answered 59 00"}, answers(0x0E, QByteArray::fromHex("5900")), program, zh(LinkText::ReceiveError), true},
    {{"07 stream: 59 50 after the last block"}, answers(0x07, QByteArray::fromHex("5950"), 4), program, passed},
    {{"07 and 08 streams: done with 50 3F 3F"}, [](PiecesFixture& f) { f.board->writes.done_3f3f = true; }, program,
     passed},
    {{"07 stream: 4E, the address and 3F 3F"}, [](PiecesFixture& f) { f.board->writes.error_at = 20; }, program,
     QStringLiteral("0014H")},
    {{"07 stream: 4E alone"}, answers(0x07, QByteArray::fromHex("4E"), 2), program, zh(LinkText::ReceiveError)},
    {{"08 stream: 59 50 after the last block"}, answers(0x08, QByteArray::fromHex("5950"), 8), program, passed},
    {{"blank check: 0F 42 42 4E, 10 4E"},
     [](PiecesFixture& f) {
         blank_check_ends(QByteArray::fromHex("4E"))(f);
         f.board->socket->eeprom[2] = 0;
     },
     blank_check, QStringLiteral("ROM=不空")},
    {{"blank check: 0F 42 42 43"}, blank_check_ends(QByteArray::fromHex("43")), blank_check, QStringLiteral("ROM=空")},
    {{"blank check: 0F 42 42 4E 42"}, blank_check_ends(QByteArray::fromHex("4E42")), blank_check,
     zh(LinkText::ReceiveError)},
    {{"blank check: 10 answered 4E 4E"}, answers(0x10, QByteArray::fromHex("4E4E")), blank_check,
     zh(LinkText::ReceiveError), true},
    {{"erase keeping the calibration word: 0A 59"}, keeps_calibration, erase, QStringLiteral("芯片擦除成功")},
    {{"erase keeping the calibration word: 0A 43"}, restore_answered(0x43), erase, QStringLiteral("保护时钟校正值出错")},
    {{"erase keeping the calibration word: 0A 46"}, restore_answered(0x46), erase, QStringLiteral("保护时钟校正值出错")},
    {{"erase keeping the calibration word: 0A 59 59"},
     [](PiecesFixture& f) {
         keeps_calibration(f);
         answers(0x0A, QByteArray::fromHex("5959"))(f);
     },
     erase, zh(LinkText::ReceiveError), true},
    {{"16-bit ID and configuration: 09 and 11 with their blocks, 59"},
     [](PiecesFixture& f) { f.choose(3, SimCore::Bit16); },
     command([](PiecesFixture& f) { f.core.chip_commands.write_id_config(); }),
     QStringLiteral("写芯片ID与配置字并校验成功")},
    {{"16-bit ID and configuration: 09 answered 59 00"},
     [](PiecesFixture& f) {
         f.choose(3, SimCore::Bit16);
         answers(0x09, QByteArray::fromHex("5900"))(f);
     },
     command([](PiecesFixture& f) { f.core.chip_commands.write_id_config(); }), zh(LinkText::ReceiveError), true},
    {{"Verify: 0B and 0C"},
     [](PiecesFixture& f) {
         // The chip in the socket is blank, and so is the image.
         f.core.image.clrwindows();
         f.core.image.clrbuffer();
     },
     command([](PiecesFixture& f) { f.core.chip_commands.verify(); }),
     QStringLiteral("校验成功")},
    {{"socket watch: 12 41 .. 59 50, 13 41 .. 59 50"}, as_it_is,
     [](PiecesFixture& f) {
         const bool in = f.in_command([&f] { return f.core.autoprog.chip_inserted(); });
         f.board->remove_chip_at(f.clock.now_ms() + 500);
         const bool out = f.in_command([&f] { return f.core.autoprog.chip_removed(); });
         return QStringLiteral("%1 %2").arg(in).arg(out);
     },
     QString()},
    {{"socket watch: the chip's 59 with a byte behind it"}, answers(0x12, QByteArray::fromHex("5900"), 1),
     [](PiecesFixture& f) { return QString::number(f.in_command([&f] { return f.core.autoprog.chip_inserted(); })); },
     QString()},
    {{"version: 15"}, as_it_is, command([](PiecesFixture& f) { f.core.board_search.show_firmware_version(); }),
     QStringLiteral("V2.37A")},
    {{"firmware upgrade: the announcement, 55, the 07 stream, 0B, the reset, 15"},
     [](PiecesFixture& f) {
         write_lines(f.path(QStringLiteral("upsolan.hex")), FirmwareImage().lines());
         f.board->upgraded_version = "V3.01B";
         f.ui.answers = {true};
     },
     command([](PiecesFixture& f) { f.core.upgrade.upgrade_firmware(); }),
     QStringLiteral("V3.01B")},
};

INSTANTIATE_TEST_SUITE_P(, RepliesInPieces, testing::ValuesIn(cases));

} // namespace
