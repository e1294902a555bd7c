/*
 * Checks HelpFile::show_help_topics in both editions. It builds the edition's help path in the
 * program folder and hands it to open_document only when a file is there. It tells the user
 * through the Context's UI when the file is missing or no viewer opened it. A table drives the
 * common cases. Two single tests cover a folder with the help file's name and a HelpFile with no
 * opener set.
 */
#include "app/help_file.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "state/context.h"
#include "support/named_case.h"
#include "support/recording_ui.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the table; the name from NamedCase becomes the test's suffix.
struct HelpCase : NamedCase {
    bool chinese;
    const char* file_present; // the file that lies beside the program, if any
    bool viewer;              // whether the desktop opens it
    bool opened;              // whether the path reached the desktop
    const char* message;      // what the user is told, "" for nothing
};

class HelpFileTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpFileTest, OpensTheEditionsFileOrSaysWhyNot)
{
    const HelpCase& c = GetParam();
    QTemporaryDir dir;
    // An empty file_present means no file; the file is created empty, since only its presence
    // matters.
    if (*c.file_present) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(c.file_present)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    VirtualClock clock;
    RecordingUi ui;
    Context ctx{clock, ui, c.chinese ? chinese_edition() : english_edition(), dir.path()};
    HelpFile help(ctx);
    QStringList handed;
    // The recording opener stands in for the desktop; its return value decides whether a viewer
    // counts as found.
    help.open_document = [&](const QString& path) {
        handed << path;
        return c.viewer;
    };

    help.show_help_topics();

    const QString expected_path = QDir(dir.path()).filePath(c.chinese ? QStringLiteral("torva-prog.chm")
                                                                      : QStringLiteral("torva-progen.chm"));
    EXPECT_EQ(help.path(), expected_path);
    EXPECT_EQ(handed, c.opened ? QStringList{expected_path} : QStringList{});
    QString message = QString::fromUtf8(c.message);
    // %PATH% in the expected text becomes the path with native separators, as the user reads it.
    message.replace(QLatin1String("%PATH%"), QDir::toNativeSeparators(expected_path));
    if (message.isEmpty()) {
        EXPECT_TRUE(ui.messages.empty());
    } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, c.chinese ? QStringLiteral("提示") : QStringLiteral("Information"));
        EXPECT_EQ(ui.messages[0].text, message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileTest,
    ::testing::Values(
        HelpCase{"ChinesePresent", true, "torva-prog.chm", true, true, ""},
        HelpCase{"EnglishPresent", false, "torva-progen.chm", true, true, ""},
        HelpCase{"ChineseMissing", true, "", true, false, "找不到帮助文件%PATH%"},
        // The other edition's file does not stand in for the edition's own.
        HelpCase{"EnglishMissingBesideTheChineseFile", false, "torva-prog.chm", true, false,
                 "Help file not found: %PATH%"},
        HelpCase{"ChineseNoViewer", true, "torva-prog.chm", false, true, "没有找到可以打开帮助文件的程序"},
        HelpCase{"EnglishNoViewer", false, "torva-progen.chm", false, true, "No program found to open the help file"}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(HelpFile, AFolderOfTheFilesNameIsNoHelpFile)
{
    QTemporaryDir dir;
    // A directory with the help file's name counts as missing: nothing is handed on and one
    // message appears.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("torva-prog.chm")));
    VirtualClock clock;
    RecordingUi ui;
    Context ctx{clock, ui, chinese_edition(), dir.path()};
    HelpFile help(ctx);
    bool handed = false;
    help.open_document = [&](const QString&) { return handed = true; };
    help.show_help_topics();
    EXPECT_FALSE(handed);
    EXPECT_EQ(ui.message_texts().size(), 1);
}

} // namespace

namespace {

TEST(HelpFile, WithoutAnOpenerNothingOpensTheFile)
{
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath(QStringLiteral("torva-progen.chm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    VirtualClock clock;
    RecordingUi ui;
    Context ctx{clock, ui, english_edition(), dir.path()};
    // With open_document left unset, a file that is present is still reported as having no program
    // to open it.
    HelpFile(ctx).show_help_topics();
    EXPECT_EQ(ui.message_texts(), QStringList{QStringLiteral("No program found to open the help file")});
}

} // namespace
