/*
 * Tests run the firmware upgrade against a simulated board through UpgradeFixture, which writes a
 * generated image file into a temporary program folder, sets the board's model and connects before
 * each case. Each test queues answers to the upgrade's question, calls upgrade_firmware once, then
 * reads the recorded questions, message boxes, status history and the machine transcript, whose
 * "host " entries are what the program wrote. expect_closed checks the state that success, a
 * declined question, a refused file and each failure must all leave behind. Fault cases spoil the
 * file or set board faults before the call.
 */
#include "link/firmware_upgrade.h"
#include "link/firmware_file.h"
#include "link/firmware_image.h"
#include "link/link_texts.h"
#include "support/exchange_fixture.h"

#include <QTemporaryDir>

namespace {

// Texts are taken from the Chinese edition's table, so expectations follow the table rather than
// repeating its strings.
QString zh(LinkText id) { return chinese_edition().t(id); }

// A connected model-3 board, its firmware file beside the program.
struct UpgradeFixture : ExchangeFixture {
    // The default file name belongs to the default model 3; EachModelTakesItsOwnFile passes the
    // other model and file pairs.
    explicit UpgradeFixture(const Edition& ed = chinese_edition(), int model = 3,
                            const QString& file = QStringLiteral("upsolan.hex"))
        : ExchangeFixture(ed), upgrade(ctx, link, ex, chip)
    {
        // The upgrade looks for its file beside the program, so the program folder is pointed at
        // the temporary directory, which lives as long as the fixture.
        ctx.program_dir = dir.path();
        // The file holds the version line ";1.5", then 6144 / 8 = 768 data lines of eight words
        // each, then the end line; the question text expects V1.5 to match this version line.
        write_lines(dir.filePath(file), image.lines());
        board->model = model;
        // The version the simulated board reports after the upgrade; every success message ends
        // with it.
        board->upgraded_version = "V3.01B";
        // The link must expect the same model the board announces, or connect() would not see the
        // board's announcement as its own.
        link.set_prog_type(model);
        connect();
    }

    // Keeps only the transcript entries the program wrote and strips their "host " prefix, so
    // tests compare the hex text alone and in order.
    QStringList host_messages() const
    {
        QStringList out;
        for (const QString& l : machine.transcript)
            if (l.startsWith(QLatin1String("host ")))
                out << l.mid(5);
        return out;
    }
    // The command frame's end: collect mode off, "01" last, the watchdog armed, busy free.
    void expect_closed()
    {
        EXPECT_FALSE(ctx.busy);
        EXPECT_FALSE(link.collecting());
        // value() yields an empty string for index -1, so a run that sent nothing fails this
        // comparison instead of indexing out of range.
        EXPECT_EQ(host_messages().value(host_messages().size() - 1), QStringLiteral("01"));
        EXPECT_TRUE(link.watchdog_armed());
        EXPECT_EQ(ui.status, zh(LinkText::Ready));
        EXPECT_FALSE(board->boot.active) << "the board is back in its own firmware";
    }
    // The words the simulated boot loader stored, compared whole against image.words.
    std::vector<uint16_t> written() const { return board->boot.area; }

    QTemporaryDir dir;
    FirmwareImage image;
    FirmwareUpgrade upgrade;
};

TEST(FirmwareUpgrade, WritesReadsBackAndShowsTheNewVersion)
{
    UpgradeFixture f;
    // One yes answers the single confirmation question.
    f.ui.answers = {true};
    int reloads = 0;
    // on_release is counted so the test can check that the upgrade lets the program go exactly
    // once.
    f.ctx.on_release = [&reloads] { ++reloads; };
    f.upgrade.upgrade_firmware();

    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].caption, QStringLiteral("询问"));
    EXPECT_EQ(f.ui.questions[0].text, QStringLiteral("你是否要升级硬件到V1.5版本"));
    EXPECT_EQ(f.written(), f.image.words);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, zh(LinkText::CaptionInformation));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("升级硬件成功,当前硬件版本:V3.01B"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(reloads, 1) << "the release takes a file change that waited";
    f.expect_closed();

    const QStringList host = f.host_messages();
    // Block traffic is located from the first "55" sent, so the checks do not depend on how many
    // messages came before it.
    const qsizetype start = host.indexOf(QStringLiteral("55"));
    ASSERT_GE(start, 0);
    EXPECT_EQ(host[start + 1], QStringLiteral("072000"));
    // A block is 16 words, 64 hex digits in HHLL order; 6144 words make 384 blocks, sent at
    // start+2 through start+385, after the "072000" at start+1.
    EXPECT_EQ(host[start + 2], f.image.text().left(64)) << "16 words a block, high byte first";
    EXPECT_EQ(host[start + 385], f.image.text().right(64));
    EXPECT_EQ(host[start + 386], QStringLiteral("0B")) << "384 blocks, then the read-back";
    // "15" is sent exactly once, after the reset; the "no version after the reset" case replaces
    // the board's handler for it.
    EXPECT_EQ(host.count(QStringLiteral("15")), 1);
    // The status history records repeats, so duplicates are removed before checking that each
    // stage's text was shown.
    QStringList statuses = f.ui.status_history;
    statuses.removeDuplicates();
    EXPECT_TRUE(statuses.contains(QStringLiteral("开始升级硬件....")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("开始测试升级是否成功...")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("硬件升级结果")));

    // The upgrade ends with the watchdog armed; 200 ms of simulated time lets the board's
    // announcement and the idle handshake complete.
    f.clock.run_for(200);
    EXPECT_TRUE(f.link.connected()) << "the idle handshake confirms the board came back";
}

TEST(FirmwareUpgrade, EnglishTexts)
{
    UpgradeFixture f(english_edition());
    f.ui.answers = {true};
    f.upgrade.upgrade_firmware();
    ASSERT_EQ(f.ui.questions.size(), 1u);
    EXPECT_EQ(f.ui.questions[0].caption, QStringLiteral("Inquiry"));
    EXPECT_EQ(f.ui.questions[0].text, QStringLiteral("You whether want upgrade hardware go V1.5"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("hardware successfully upgraded, hardware version:V3.01B"));
}

TEST(FirmwareUpgrade, EachModelTakesItsOwnFile)
{
    // Each model with firmware reads its own file name; the fixture writes the same image under
    // that name.
    const std::pair<int, const char*> files[] = {{2, "upmirren.hex"}, {3, "upsolan.hex"}, {4, "upbresk.hex"}};
    for (const auto& [model, file] : files) {
        UpgradeFixture f(chinese_edition(), model, QString::fromLatin1(file));
        f.ui.answers = {true};
        f.upgrade.upgrade_firmware();
        EXPECT_EQ(f.written(), f.image.words) << file;
        EXPECT_EQ(f.ui.message_texts(), QStringList{QStringLiteral("升级硬件成功,当前硬件版本:V3.01B")}) << file;
    }
    // The first model's board takes no firmware: nothing is asked or sent.
    UpgradeFixture f(chinese_edition(), 1);
    f.ui.answers = {true};
    f.upgrade.upgrade_firmware();
    EXPECT_TRUE(f.ui.questions.empty());
    EXPECT_FALSE(f.host_messages().contains(QStringLiteral("55")));
    f.expect_closed();
}

TEST(FirmwareUpgrade, NoSendsNothingButStillResetsTheBoard)
{
    UpgradeFixture f;
    // Resets are counted from after connect(), so only those the upgrade makes are compared.
    const int resets = f.board->resets;
    // ui.answers stays empty here, so the question gets no yes.
    f.upgrade.upgrade_firmware();
    EXPECT_EQ(f.ui.questions.size(), 1u);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(f.host_messages().contains(QStringLiteral("55")));
    EXPECT_GT(f.board->resets, resets);
    f.expect_closed();
}

TEST(FirmwareUpgrade, AFileThatCannotBeSentIsRefusedBeforeTheQuestion)
{
    struct Case {
        const char* what;
        std::function<void(UpgradeFixture&)> spoil;
        bool error_report; // the system's file-error text rather than our own
    };
    // "missing" removes the file, "too short" writes 6000 words, 144 fewer than 6144, and "a bad
    // line" replaces one data line.
    const Case cases[] = {
        {"missing", [](UpgradeFixture& f) { QFile::remove(f.dir.filePath(QStringLiteral("upsolan.hex"))); }, true},
        {"too short",
         [](UpgradeFixture& f) { write_lines(f.dir.filePath(QStringLiteral("upsolan.hex")), FirmwareImage(6000).lines()); },
         false},
        {"a bad line",
         [](UpgradeFixture& f) {
             QStringList lines = f.image.lines();
             // Index 3 is the third data line, since index 0 holds the version line; ":0011"
             // carries one word instead of eight.
             lines[3] = QStringLiteral(":0011");
             write_lines(f.dir.filePath(QStringLiteral("upsolan.hex")), lines);
         },
         false},
    };
    for (const Case& c : cases) {
        UpgradeFixture f;
        c.spoil(f);
        f.ui.answers = {true};
        f.upgrade.upgrade_firmware();
        // The file is checked before anything is asked, and neither the 55 nor the 072000 that
        // begin the upgrade goes out.
        EXPECT_TRUE(f.ui.questions.empty()) << c.what;
        // A missing file is told by the system's error report alone; a file with bad content gets
        // the single format box instead.
        if (c.error_report) {
            EXPECT_EQ(f.ui.error_reports.size(), 1) << c.what;
            EXPECT_TRUE(f.ui.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错"));
            EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("固件文件upsolan.hex格式不对"));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        }
        const QStringList host = f.host_messages();
        EXPECT_FALSE(host.contains(QStringLiteral("55"))) << c.what;
        EXPECT_FALSE(host.contains(QStringLiteral("072000"))) << c.what;
        f.expect_closed();
    }
}

TEST(FirmwareUpgrade, EachFailureIsReportedAndTheBoardComesBack)
{
    struct Case {
        const char* what;
        std::function<void(UpgradeFixture&)> fault;
        QString caption;
        LinkText text;
        bool written; // the image reached the board's area
    };
    const Case cases[] = {
        {"no identity", [](UpgradeFixture& f) { f.board->faults.silent = true; }, zh(LinkText::CaptionCommError),
         LinkText::NotConnected, false},
        {"another model's board", [](UpgradeFixture& f) { f.board->faults.announce_as = 4; },
         zh(LinkText::CaptionError), LinkText::WrongModel, false},
        {"a board that cannot take firmware", [](UpgradeFixture& f) { f.board->faults.announce_as = 1; },
         zh(LinkText::CaptionError), LinkText::WrongModel, false},
        {"55 not echoed", [](UpgradeFixture& f) { f.board->fault(0x55, SimBoard::ReplyFault::Kind::NoReply); },
         zh(LinkText::CaptionCommError), LinkText::NotConnected, false},
        {"no reply to a block", [](UpgradeFixture& f) { f.board->boot.faults.silent_after_block = 100; },
         zh(LinkText::CaptionCommError), LinkText::ReceiveError, false},
        {"never 50", [](UpgradeFixture& f) { f.board->boot.faults.never_done = true; }, zh(LinkText::CaptionError),
         LinkText::UpgradeFailed, true},
        {"read-back different", [](UpgradeFixture& f) { f.board->boot.faults.corrupt_word = 4000; },
         zh(LinkText::CaptionError), LinkText::UpgradeFailed, false},
        {"no version after the reset", [](UpgradeFixture& f) { f.board->commands[0x15] = [](SimBoard&, const QByteArray&) {}; },
         zh(LinkText::CaptionError), LinkText::UpgradeFailed, true},
    };
    for (const Case& c : cases) {
        UpgradeFixture f;
        c.fault(f);
        f.ui.answers = {true};
        f.upgrade.upgrade_firmware();
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.ui.messages[0].caption, c.caption) << c.what;
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(zh(c.text))) << c.what << " " << f.ui.messages[0].text.toStdString();
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error) << c.what;
        // The image is on the board only where the failure comes after the write: "never 50" and
        // the missing version. A stop after block 100 or a read-back with word 4000 corrupted
        // leaves the area different.
        EXPECT_EQ(f.written() == f.image.words, c.written) << c.what;
        f.expect_closed();
        // Identity failures stop before the block traffic begins, so 072000 must never appear.
        if (c.text == LinkText::WrongModel || c.text == LinkText::NotConnected) {
            EXPECT_FALSE(f.host_messages().contains(QStringLiteral("072000"))) << c.what;
        }
    }
}

TEST(FirmwareUpgrade, ABoardThatAnnouncesTwiceIsPulsedAgain)
{
    UpgradeFixture f;
    f.board->faults.double_announce = true; // after the first pulse only
    // One millisecond in, the fault is cleared, so the second pulse meets a board that announces
    // once.
    f.clock.schedule_us(f.clock.now_us() + 1000, [&f] { f.board->faults.double_announce = false; });
    f.ui.answers = {true};
    f.upgrade.upgrade_firmware();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("升级硬件成功,当前硬件版本:V3.01B"));
    // Only the transcript before the first "host 55" is counted: two "dtr 1" entries there show
    // the link pulsed the board again.
    const QStringList before_55 = f.machine.transcript.mid(0, f.machine.transcript.indexOf(QStringLiteral("host 55")));
    EXPECT_EQ(before_55.count(QStringLiteral("dtr 1")), 2) << "eight digits after the first pulse";
}

TEST(FirmwareUpgrade, ThePortReleasedWhileIdleIsReopenedEvenWhenTheBoardResetsOnOpen)
{
    UpgradeFixture f;
    f.clock.run_for(11000); // the idle release closes a port that is not COM1 or COM2
    ASSERT_TRUE(f.link.port_released());
    // The released port is reopened by the upgrade and the board restarts on that open; the
    // upgrade must still succeed.
    f.board->faults.reset_on_open = true;
    f.ui.answers = {true};
    f.upgrade.upgrade_firmware();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("升级硬件成功,当前硬件版本:V3.01B"));
    EXPECT_EQ(f.written(), f.image.words);
    f.expect_closed();
}

} // namespace
