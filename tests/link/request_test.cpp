/*
 * Tests the link layer's judging of board replies, from pure functions up to whole exchanges.
 * judge_reply and the *_whole functions classify hex text against an Expect and decide when a wait
 * may stop reading. The exchanges run against a simulated board that injects one reply fault per
 * request, and are checked for their result, the message shown to the user, board resets and
 * status. The ID and configuration block parser and the judges of stream-write and blank-check
 * replies are also covered. Every table case carries a name or its text, which is streamed after
 * any failed expectation.
 */
#include "link/config_block.h"
#include "link/link_texts.h"
#include "link/request.h"
#include "link/stream_replies.h"
#include "support/exchange_fixture.h"

#include <functional>

namespace {

using Kind = SimBoard::ReplyFault::Kind;

// Messages are compared against the Chinese edition's text, since the exchange fixture reports in
// it.
QString zh(LinkText id) { return chinese_edition().t(id); }

// Builds an Expect from the digit count awaited and the accepted leading answers. Both flags
// default to false, as a plain reply uses them.
Expect expect_of(qsizetype digits, QStringList replies, bool exactly = false, bool opens = false)
{
    Expect e;
    e.digits = digits;
    e.replies = std::move(replies);
    e.exactly = exactly;
    e.opens = opens;
    return e;
}

TEST(JudgeReply, EachJudgementOfAReply)
{
    // 54 hex digits: the answer 43 followed by 52 F digits, which is exactly the length the block
    // Expect below waits for.
    const QString block = QStringLiteral("43") + QString(52, QLatin1Char('F'));
    struct Case {
        const char* name;
        QString text;
        Expect expect;
        Verdict verdict;
    } cases[] = {
        {"right", "56", expect_of(2, {"56"}), Verdict::Right},
        {"one of two", "4E", expect_of(2, {"59", "4E"}), Verdict::Right},
        {"wrong", "4E", expect_of(2, {"56"}), Verdict::Wrong},
        {"longer is wrong", "5600", expect_of(2, {"56"}), Verdict::Wrong},
        {"short", "43FF", expect_of(54, {"43"}, true, true), Verdict::Short},
        {"none", "", expect_of(2, {"56"}), Verdict::None},
        {"00 is wrong", "00", expect_of(2, {"56"}), Verdict::Wrong},
        {"00 is a byte", "00", expect_of(2, {}), Verdict::Right},
        {"00 is short of a block", "00", expect_of(54, {"43"}, true, true), Verdict::Short},
        {"block", block, expect_of(54, {"43"}, true, true), Verdict::Right},
        {"digits behind a block", block + "00", expect_of(54, {"43"}, true, true), Verdict::Right},
        {"block of another answer", "4E" + block.mid(2), expect_of(54, {"43"}, true, true), Verdict::Wrong},
    };
    // The table shows that a plain reply longer than its digits is Wrong ("5600"), yet digits
    // behind a full block stay Right. With no replies listed, "00" counts as a byte rather than a
    // wrong answer.
    for (const auto& c : cases)
        EXPECT_EQ(judge_reply(c.text, c.expect), c.verdict) << c.name;
}

TEST(JudgeReply, AnExactLengthIsCompleteOnlyAtThatLength)
{
    // With exactly set, completeness needs the precise digit count: 52 and 56 digits both give No.
    // A plain two-digit Expect without it already gives Yes on "5600".
    const Expect block = expect_of(54, {"43"}, true, true);
    EXPECT_EQ(reply_whole(QString(52, QLatin1Char('F')), block), Whole::No);
    EXPECT_EQ(reply_whole(QString(54, QLatin1Char('F')), block), Whole::Yes);
    EXPECT_EQ(reply_whole(QString(56, QLatin1Char('F')), block), Whole::No) << "the wait runs to its timeout";
    EXPECT_EQ(reply_whole(QStringLiteral("5600"), expect_of(2, {"56"})), Whole::Yes);
}

// When a wait may take what has come: at once when the reply is complete by
// its content, on a quiet line when its form may go on.
TEST(JudgeReply, WhenAReplyIsWhole)
{
    // With stands_alone set, "56" gives IfQuietBriefly instead of the Yes that the same Expect
    // gives without it.
    Expect alone = expect_of(2, {"56"});
    alone.stands_alone = true;
    struct Case {
        const char* name;
        Whole got;
        Whole whole;
    } cases[] = {
        {"a plain reply, nothing yet", reply_whole(QString(), alone), Whole::No},
        {"a plain reply stands alone", reply_whole(QStringLiteral("56"), alone), Whole::IfQuietBriefly},
        {"a plain reply with more", reply_whole(QStringLiteral("5600"), alone), Whole::IfQuietBriefly},
        {"a chunk of a read", at_least(QStringLiteral("3F"), 2), Whole::Yes},
        {"half an announcement", announcement_whole(QStringLiteral("42")), Whole::No},
        {"an announcement, perhaps two", announcement_whole(QStringLiteral("4204")), Whole::IfQuiet},
        {"three version characters", version_whole(QStringLiteral("56322E")), Whole::No},
        {"four version characters and on", version_whole(QStringLiteral("56322E33")), Whole::IfQuiet},
        {"59 while blocks are due", write_reply_whole(QStringLiteral("59"), true), Whole::Yes},
        {"59 after the last block due", write_reply_whole(QStringLiteral("59"), false), Whole::IfQuiet},
        {"59 50 while blocks are due", write_reply_whole(QStringLiteral("5950"), true), Whole::IfQuiet},
        {"50, perhaps into 3F 3F", write_reply_whole(QStringLiteral("50"), true), Whole::IfQuiet},
        {"4E, into its address", write_reply_whole(QStringLiteral("4E"), true), Whole::IfQuiet},
        {"half a stream reply", write_reply_whole(QStringLiteral("5"), true), Whole::No},
        {"blank check progress", blank_check_reply_whole(QStringLiteral("4242")), Whole::Yes},
        {"blank check end", blank_check_reply_whole(QStringLiteral("4259")), Whole::IfQuiet},
        {"progress behind the end", blank_check_reply_whole(QStringLiteral("4E42")), Whole::IfQuiet},
    };
    // The second argument of write_reply_whole says whether blocks are still due. "59" is Yes only
    // then, and IfQuiet after the last block.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.whole) << c.name;
}

// Each request, each judgement of its reply, on the simulated board: the
// outcome and what the user is told.
TEST(Request, EachJudgementOfEachRequest)
{
    // Kind::None leaves the board's own reply. Any other kind injects that fault, and non-empty
    // bytes replace the wrong reply's text.
    struct Judgement {
        const char* name;
        Kind kind;
        QByteArray bytes; // what a wrong reply is
    };
    // Index 0 must stay the right reply: the loop treats j == 0 as success and reads details[j -
    // 1] for the other four.
    const Judgement judgements[] = {
        {"right", Kind::None, {}},
        {"wrong", Kind::Wrong, {}},
        {"short", Kind::Short, {}},
        {"none", Kind::NoReply, {}},
        {"00", Kind::Wrong, QByteArray(1, '\0')},
    };
    // code is the command byte whose reply gets faulted. run performs the exchange and reduces its
    // result to success or failure.
    struct Case {
        const char* name;
        uint8_t code;
        std::function<bool(Exchanges&)> run;
        // The message for wrong, short, none and 00, behind the receive error.
        const char* details[4];
        // A wrong reply, where the board's default (its first byte turned to
        // 4E) is an answer of the request.
        QByteArray wrong = {};
    } cases[] = {
        {"open_access", 0x04, [](Exchanges& e) { return e.open_access(); }, {"\r\n044E", "\r\n04", "\r\n04", "\r\n0400"}},
        {"send_chip_params", 0x03, [](Exchanges& e) { return e.send_chip_params(); }, {"", "", "", ""}},
        {"read_config_block", 0x0D, [](Exchanges& e) { return e.read_config_block().has_value(); }, {"", "", "", ""}},
        {"eeprom_blank", 0x10, [](Exchanges& e) { return e.eeprom_blank() == true; }, {"", "", "", ""},
         QByteArray(1, char(0x42))},
    };
    for (const auto& c : cases) {
        for (int j = 0; j < 5; ++j) {
            const Judgement& judgement = judgements[j];
            // A fresh fixture for each request and judgement, so faults, messages and reset counts
            // never carry over.
            ExchangeFixture f;
            f.start();
            // The board answers command 0x10 with the single byte 0x59. eeprom_blank's right case
            // relies on this to return true.
            f.board->commands[0x10] = [](SimBoard& b, const QByteArray&) { b.reply(0x10, QByteArray(1, char(0x59))); };
            if (judgement.kind != Kind::None) {
                // A judgement's own bytes take precedence over the case's wrong reply. So "00" is
                // injected even where the case names its own wrong bytes.
                f.board->fault(c.code, judgement.kind, 1);
                if (!judgement.bytes.isEmpty())
                    f.board->reply_faults[c.code].bytes = judgement.bytes;
                else if (judgement.kind == Kind::Wrong)
                    f.board->reply_faults[c.code].bytes = c.wrong;
            }
            // Resets are counted from here, so only those caused by this request are measured.
            const int resets_before = f.board->resets;

            const bool ok = c.run(f.ex);

            EXPECT_EQ(ok, j == 0) << c.name << " " << judgement.name;
            if (j == 0) {
                EXPECT_TRUE(f.ui.messages.empty()) << c.name;
                EXPECT_EQ(f.board->resets, resets_before) << c.name;
                continue;
            }
            // Each failure gives exactly one message: the ReceiveError text followed by this
            // case's detail for that judgement.
            ASSERT_EQ(f.ui.messages.size(), 1u) << c.name << " " << judgement.name;
            EXPECT_EQ(f.ui.messages[0].text, zh(LinkText::ReceiveError) + QString::fromLatin1(c.details[j - 1]))
                << c.name << " " << judgement.name;
            // After any failed judgement the board has been reset at least once, and the status is
            // back to Ready.
            EXPECT_GE(f.board->resets - resets_before, 1) << c.name << " " << judgement.name;
            EXPECT_EQ(f.ui.status, zh(LinkText::Ready)) << c.name << " " << judgement.name;
        }
    }
}

TEST(Request, ACallerThatReportsItsOwnWayIsToldTheVerdictOnly)
{
    ExchangeFixture f;
    f.start();
    // The Wrong fault makes the board's reply 4E, which is not the accepted 56.
    f.board->fault(0x04, Kind::Wrong, 1);
    Request r;
    r.command = QStringLiteral("04");
    r.timing = board::plain;
    r.expect.replies = {QStringLiteral("56")};
    // With report off, request returns the verdict and text but shows no message and resets
    // nothing.
    r.report = false;
    const int resets_before = f.board->resets;

    const Reply reply = f.ex.request(r);

    EXPECT_EQ(reply.verdict, Verdict::Wrong);
    EXPECT_EQ(reply.text, QStringLiteral("4E"));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.board->resets, resets_before);
}

TEST(ConfigBlock, ParsedFromEveryKindOfReply)
{
    // 2 answer digits + 4 device id + 16 ID + 28 for seven words + 2 calibration + 2 spare = 54
    // digits, the block length judged above.
    const QString right = QStringLiteral("43" "2B0E" "01020304FFFFFFFF" "713F" "FF0F" "0000" "0000" "0000" "0000" "3412"
                                         "56" "00");
    struct Case {
        const char* name;
        QString reply;
        bool parsed;
    } cases[] = {
        {"right", right, true},
        {"digits behind it", right + "4E", true},
        {"wrong answer byte", "4E" + right.mid(2), false},
        {"short", right.left(52), false},
        {"none", QString(), false},
        {"00", QStringLiteral("00"), false},
    };
    for (const auto& c : cases) {
        const std::optional<ConfigBlock> block = parse_config_block(c.reply);
        ASSERT_EQ(block.has_value(), c.parsed) << c.name;
        if (!block)
            continue;
        EXPECT_EQ(block->text, right) << c.name;
        // Word digits 713F give 0x3F71, while the device id 2B0E stays 0x2B0E.
        EXPECT_EQ(block->device_id, 0x2B0E) << "in the order it comes";
        EXPECT_EQ(block->id, (std::array<uint8_t, 8>{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(block->words, (std::array<uint16_t, 7>{0x3F71, 0x0FFF, 0, 0, 0, 0, 0x1234})) << "low byte first";
        EXPECT_EQ(block->calibration, 0x56);
        EXPECT_EQ(block->spare, 0x00);
        // Digits 6 to 49 are the 16 ID digits and the 28 word digits exactly as received, without
        // the answer, device id, calibration and spare.
        EXPECT_EQ(config_write_block(*block), right.mid(6, 44));
    }
}

TEST(WriteReply, EachJudgementOfAStreamReply)
{
    using K = WriteReply::Kind;
    // Each text is judged twice: with the second argument true (program) and false (EEPROM). They
    // differ only on the 4E reply with an address.
    struct Case {
        const char* text;
        K program; // with failed locations reported
        K eeprom;
        bool restarted;
    } cases[] = {
        {"", K::None, K::None, false},
        {"59", K::More, K::More, false},
        {"5900", K::Wrong, K::Wrong, false},
        {"50", K::Done, K::Done, false},
        {"0050", K::Done, K::Done, false}, // the done byte second
        {"503F3F", K::Done, K::Done, true},
        {"4E00103F3F", K::Error, K::Wrong, false},
        {"00", K::Wrong, K::Wrong, false},
        {"42", K::Wrong, K::Wrong, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const WriteReply program = judge_write_reply(text, true);
        EXPECT_EQ(program.kind, c.program) << c.text;
        EXPECT_EQ(program.restarted(), c.restarted) << c.text;
        EXPECT_EQ(judge_write_reply(text, false).kind, c.eeprom) << c.text;
    }
    // 4E00103F3F names an address, while 4E0010 without the trailing 3F3F does not.
    EXPECT_TRUE(judge_write_reply(QStringLiteral("4E00103F3F"), true).names_address());
    EXPECT_FALSE(judge_write_reply(QStringLiteral("4E0010"), true).names_address());
}

TEST(BlankCheckReply, TheLastByteEndsTheCheck)
{
    using K = BlankCheckReply::Kind;
    // steps counts the 42 bytes of a Progress chunk. Every other kind gives 0, and the chunk's
    // last byte decides the kind.
    struct Case {
        const char* chunk;
        K kind;
        int steps;
    } cases[] = {
        {"", K::None, 0},       {"59", K::Blank, 0},     {"4242", K::Progress, 2}, {"424243", K::Blank, 0},
        {"42424E", K::NotBlank, 0}, {"4200", K::Wrong, 0}, {"00", K::Wrong, 0},
    };
    for (const auto& c : cases) {
        const BlankCheckReply reply = judge_blank_check_reply(QString::fromLatin1(c.chunk));
        EXPECT_EQ(reply.kind, c.kind) << c.chunk;
        EXPECT_EQ(reply.steps, c.steps) << c.chunk;
    }
}

} // namespace
