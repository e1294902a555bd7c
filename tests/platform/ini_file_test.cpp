/*
 * Tests IniFile, which reads and rewrites a settings file while keeping its text. Sections and
 * keys match regardless of case and surrounding blanks, and the first match is the one read.
 * Integers and booleans fall back to the caller's default when absent or unparsable. Writes are
 * kept until update, which changes only the lines it must and adds new keys after their section's
 * last key and new sections at the end. update keeps line ends and a byte-order mark, and throws
 * IniWriteError naming the path when it cannot write.
 */
#include "platform/ini_file.h"

#include "support/file_bytes.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

struct ValueCase {
    const char* raw; // text after "k="
    const char* text;
    int32_t integer; // read with default 77
};

TEST_F(IniFileTest, ValueTable)
{
    // A value in double quotes loses them and the blanks around them, while an inner quote stays;
    // an unclosed quote and single quotes are kept as typed.
    const ValueCase cases[] = {
        {"  \"quoted\"  ", "quoted", 77},
        {"\"a\"b\"", "a\"b", 77},
        {"\"open", "\"open", 77},
        {"\"\"", "", 77},
        {"'single'", "'single'", 77},
        {"  spaced value \t", "spaced value", 77},
        {"", "", 77},
        {"123", "123", 123},
        {"-45", "-45", -45},
        {"+7", "+7", 7},
        {"0012", "0012", 12},
        {"$1F", "$1F", 31},
        {"$ff", "$ff", 255},
        {"-$10", "-$10", -16},
        {"$FFFFFFFF", "$FFFFFFFF", -1},
        {"$100000000", "$100000000", 77},
        {"0x800", "0x800", 2048},
        {"0X1f", "0X1f", 31},
        {"\"0x10\"", "0x10", 16},
        {"0x", "0x", 77},
        {"$", "$", 77},
        {"-", "-", 77},
        {"abc", "abc", 77},
        {"12a", "12a", 77},
        {"1 2", "1 2", 77},
        {"2147483647", "2147483647", 2147483647},
        {"2147483648", "2147483648", 77},
        {"-2147483648", "-2147483648", INT32_MIN},
        {"-2147483649", "-2147483649", 77},
    };
    // Each case gets its own key, named by its index, so each raw text is read alone.
    QByteArray content = "[S]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        content += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].raw + "\r\n";
    write_bytes(file("v.ini"), content);

    const IniFile ini(file("v.ini"));
    // Integers accept signed decimal with leading zeros, and $ or 0x hex in either case, and
    // quoted numbers are read once their quotes are removed. $FFFFFFFF wraps to -1. Anything over
    // 32 bits, decimal outside the int32 range, a bare prefix or stray characters give the default
    // 77.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        EXPECT_EQ(ini.read_string(QStringLiteral("S"), key, QStringLiteral("def")), QString::fromUtf8(cases[i].text))
            << "raw '" << cases[i].raw << "'";
        EXPECT_EQ(ini.read_integer(QStringLiteral("S"), key, 77), cases[i].integer) << "raw '" << cases[i].raw << "'";
    }
    // A missing key gives the caller's default for either read.
    EXPECT_EQ(ini.read_string(QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.read_integer(QStringLiteral("S"), QStringLiteral("missing"), -3), -3);
}

TEST_F(IniFileTest, BooleansAreIntegers)
{
    write_bytes(file("b.ini"), "[S]\nzero=0\none=1\ntwo=2\nneg=-1\nbad=yes\n");
    const IniFile ini(file("b.ini"));
    const QString s = QStringLiteral("S");
    EXPECT_FALSE(ini.read_bool(s, QStringLiteral("zero"), true));
    EXPECT_TRUE(ini.read_bool(s, QStringLiteral("one"), false));
    EXPECT_TRUE(ini.read_bool(s, QStringLiteral("two"), false));
    EXPECT_TRUE(ini.read_bool(s, QStringLiteral("neg"), false));
    // Booleans read as integers: 0 is false, any other number is true, and yes falls back to
    // whichever default is passed.
    EXPECT_TRUE(ini.read_bool(s, QStringLiteral("bad"), true));
    EXPECT_FALSE(ini.read_bool(s, QStringLiteral("bad"), false));
    EXPECT_TRUE(ini.read_bool(s, QStringLiteral("absent"), true));
}

TEST_F(IniFileTest, LongValuesAreCut)
{
    write_bytes(file("l.ini"), "[S]\nk=" + QByteArray(3000, 'x') + "\n");
    const IniFile ini(file("l.ini"));
    // The 3000 characters read back as 2047.
    EXPECT_EQ(ini.read_string(QStringLiteral("S"), QStringLiteral("k"), {}).size(), 2047);
}

TEST_F(IniFileTest, NamesIgnoreCaseAndBlanks)
{
    write_bytes(file("c.ini"), "\xEF\xBB\xBF[ Start ]\r\n  Chip_Type  =  16F84A \r\n"
                               "CHIP_TYPE=second\r\n[Other]\r\nx=1\r\n[START]\r\nmute=1\r\nchip_type=third\r\n");
    const IniFile ini(file("c.ini"));
    // The UTF-8 byte-order mark before [ Start ] does not hide the section, and the first
    // Chip_Type wins over the later CHIP_TYPE and chip_type.
    EXPECT_EQ(ini.read_string(QStringLiteral("START"), QStringLiteral("chip_type"), {}), QStringLiteral("16F84A"));
    EXPECT_TRUE(ini.section_exists(QStringLiteral("start")));
    EXPECT_FALSE(ini.section_exists(QStringLiteral("INC")));
    EXPECT_TRUE(ini.value_exists(QStringLiteral("sTaRt"), QStringLiteral("CHIP_type")));
    EXPECT_FALSE(ini.value_exists(QStringLiteral("Other"), QStringLiteral("chip_type")));
    // A section that appears twice reads as one.
    EXPECT_TRUE(ini.read_bool(QStringLiteral("start"), QStringLiteral("MUTE"), false));
    // A repeated section is listed once under its first spelling, and its keys from both parts
    // merge in file order, each name listed once under its first spelling.
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Start"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.section_keys(QStringLiteral("START")),
              QStringList({QStringLiteral("Chip_Type"), QStringLiteral("mute")}));
}

TEST_F(IniFileTest, SectionsAndKeysInFileOrder)
{
    // A ; line, a line without =, and =4 with no name are not keys.
    write_bytes(file("o.ini"), "; chips\n[16F877A]\nROMsize=8192\n[12F629]\n[10F200]\nb=1\na=2\n;c=3\nnot a key\n=4\n");
    const IniFile ini(file("o.ini"));
    EXPECT_EQ(ini.sections(),
              QStringList({QStringLiteral("16F877A"), QStringLiteral("12F629"), QStringLiteral("10F200")}));
    EXPECT_EQ(ini.section_keys(QStringLiteral("10F200")), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(ini.section_keys(QStringLiteral("12F629")).isEmpty());
    EXPECT_TRUE(ini.section_keys(QStringLiteral("absent")).isEmpty());
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    const IniFile ini(file("none.ini"));
    // path reports the name given even though nothing was read.
    EXPECT_EQ(ini.path(), file("none.ini"));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.read_integer(QStringLiteral("START"), QStringLiteral("prog_type"), 3), 3);
}

TEST_F(IniFileTest, RoundTripKeepsWhatItDoesNotWrite)
{
    const QByteArray before = "; settings \xB2\xE2\xCA\xD4\r\n"   // a comment that is not UTF-8
                              "[COMSET]\r\n"
                              "COM=COM1\r\n"
                              "speed = fast ; unknown key\r\n"
                              "\r\n"
                              "[START]\r\n"
                              "  mute = \"1\"\r\n"
                              "Chip_Type=16F84A\r\n"
                              "garbage line\r\n"
                              "chip_type=duplicate\r\n"
                              "\r\n"
                              "[USER]\r\n"
                              "x=\"  kept  \"\r\n";
    write_bytes(file("r.ini"), before);
    IniFile ini(file("r.ini"));
    // The lowercase section and key names still update COM in place, keeping the file's spelling.
    ini.write_string(QStringLiteral("comset"), QStringLiteral("com"), QStringLiteral("/dev/ttyUSB0"));
    ini.write_string(QStringLiteral("START"), QStringLiteral("chip_type"), QStringLiteral("18F452"));
    ini.write_integer(QStringLiteral("START"), QStringLiteral("prog_type"), -3);
    ini.write_bool(QStringLiteral("START"), QStringLiteral("mute"), true); // unchanged: line kept as it is
    // INC does not exist yet, so it is added at the end of the file with its keys in write order.
    ini.write_bool(QStringLiteral("INC"), QStringLiteral("inc_rom"), true);
    ini.write_integer(QStringLiteral("INC"), QStringLiteral("inc_step"), 16);
    // Line breaks in the value become single spaces, and a CR LF pair gives one space.
    ini.write_string(QStringLiteral("START"), QStringLiteral("filename"), QStringLiteral("a\r\nb\nc"));
    // Reads see writes made before update.
    EXPECT_EQ(ini.read_string(QStringLiteral("START"), QStringLiteral("CHIP_TYPE"), {}), QStringLiteral("18F452"));
    ini.update();

    // Kept as they were: the non-UTF-8 comment, the unknown key with its trailing comment, the
    // garbage line, the duplicate, the blank lines and the quoted x. The new START keys follow the
    // duplicate, before the blank line.
    const QByteArray after = "; settings \xB2\xE2\xCA\xD4\r\n"
                             "[COMSET]\r\n"
                             "COM=/dev/ttyUSB0\r\n"
                             "speed = fast ; unknown key\r\n"
                             "\r\n"
                             "[START]\r\n"
                             "  mute = \"1\"\r\n"
                             "Chip_Type=18F452\r\n"
                             "garbage line\r\n"
                             "chip_type=duplicate\r\n"
                             "prog_type=-3\r\n"
                             "filename=a b c\r\n"
                             "\r\n"
                             "[USER]\r\n"
                             "x=\"  kept  \"\r\n"
                             "[INC]\r\n"
                             "inc_rom=1\r\n"
                             "inc_step=16\r\n";
    EXPECT_EQ(read_bytes(file("r.ini")), after);

    const IniFile again(file("r.ini"));
    EXPECT_EQ(again.read_integer(QStringLiteral("start"), QStringLiteral("prog_type"), 0), -3);
    // Reading back keeps x's inner blanks because the quotes hold them.
    EXPECT_EQ(again.read_string(QStringLiteral("USER"), QStringLiteral("x"), {}), QStringLiteral("  kept  "));
}

TEST_F(IniFileTest, LineEndsAndByteOrderMarkAreKept)
{
    write_bytes(file("lf.ini"), "\xEF\xBB\xBF[A]\nk=1");
    IniFile lf(file("lf.ini"));
    EXPECT_EQ(lf.read_integer(QStringLiteral("A"), QStringLiteral("k"), 0), 1);
    lf.write_integer(QStringLiteral("A"), QStringLiteral("n"), 2);
    lf.update();
    // LF ends stay LF, the mark stays, and the final line that had no end gets one before n=2.
    EXPECT_EQ(read_bytes(file("lf.ini")), QByteArray("\xEF\xBB\xBF[A]\nk=1\nn=2\n"));

    IniFile fresh(file("new.ini"));
    fresh.write_string(QStringLiteral("COMSET"), QStringLiteral("COM"), QStringLiteral("COM1"));
    fresh.write_string(QStringLiteral("START"), QStringLiteral("chip_mode"), QStringLiteral("所有芯片"));
    fresh.update();
    // A file written from nothing uses CR LF and stores its text as UTF-8.
    EXPECT_EQ(read_bytes(file("new.ini")), QByteArray("[COMSET]\r\nCOM=COM1\r\n[START]\r\nchip_mode=")
                                               + QStringLiteral("所有芯片").toUtf8() + "\r\n");
}

// Folders and files that cannot be written; permission bits do not stop root.
class IniFilePermissionTest : public IniFileTest {
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "permission bits do not stop root";
    }
    // Gives the folder back its write and execute bits so QTemporaryDir can remove it and its
    // file.
    ~IniFilePermissionTest() override
    {
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString folder() const { return dir.filePath(QStringLiteral("ro")); }
    // The settings file in a folder that cannot be written.
    QString read_only_folder_with(const QByteArray& content, bool file_writable)
    {
        EXPECT_TRUE(QDir().mkdir(folder()));
        const QString path = folder() + QStringLiteral("/torva-prog.ini");
        write_bytes(path, content);
        if (!file_writable) {
            EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        }
        // The folder is read and execute only: the file can still be opened, but nothing can be
        // created beside it.
        EXPECT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
        return path;
    }
};

// Requires update to throw IniWriteError whose message contains the file's path and whose path()
// equals it; returning normally fails the test.
void expect_write_error(IniFile& ini)
{
    try {
        ini.update();
        ADD_FAILURE() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(ini.path().toStdString()), std::string::npos) << e.what();
        EXPECT_EQ(e.path(), ini.path());
    }
}

TEST_F(IniFilePermissionTest, WritesInPlaceWhenOnlyTheFileIsWritable)
{
    const QString path =
        read_only_folder_with("[START]\r\n; note\r\nprog_type=1\r\nchip_type=a-rather-long-old-value\r\n", true);
    IniFile ini(path);
    ini.write_integer(QStringLiteral("START"), QStringLiteral("prog_type"), 3);
    ini.write_string(QStringLiteral("START"), QStringLiteral("chip_type"), QStringLiteral("b"));
    EXPECT_NO_THROW(ini.update());
    // With nothing creatable beside it, the file is rewritten in place; the shorter value leaves
    // no tail of the old one, and the comment line stays.
    EXPECT_EQ(read_bytes(path), QByteArray("[START]\r\n; note\r\nprog_type=3\r\nchip_type=b\r\n"));
}

TEST_F(IniFilePermissionTest, UnwritableFileKeepsItsContentAndNamesItself)
{
    const QByteArray old = "[START]\r\nprog_type=1\r\n";
    const QString path = read_only_folder_with(old, false);
    IniFile ini(path);
    ini.write_integer(QStringLiteral("START"), QStringLiteral("prog_type"), 3);
    expect_write_error(ini);
    // The failed update leaves the old bytes in place.
    EXPECT_EQ(read_bytes(path), old);
}

TEST_F(IniFileTest, PathThatCannotBeWrittenNamesTheFile)
{
    // A parent that is a file stops everyone, root too.
    write_bytes(file("plain"), "x");
    IniFile ini(file("plain") + QStringLiteral("/torva-prog.ini"));
    ini.write_integer(QStringLiteral("START"), QStringLiteral("prog_type"), 3);
    expect_write_error(ini);
    EXPECT_EQ(read_bytes(file("plain")), QByteArray("x"));
}

TEST_F(IniFileTest, WhatCouldNotBeReadIsNotOverwritten)
{
    // A directory where the file should be: unreadable as a file, so writing
    // back would lose whatever it holds.
    const QString path = file("dir.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    write_bytes(path + QStringLiteral("/inside"), "keep");
    IniFile ini(path);
    ini.write_integer(QStringLiteral("START"), QStringLiteral("prog_type"), 3);
    // The directory cannot be read as a file, so update throws rather than write over it, and what
    // the directory holds stays.
    EXPECT_THROW(ini.update(), IniWriteError);
    EXPECT_EQ(read_bytes(path + QStringLiteral("/inside")), QByteArray("keep"));
}

} // namespace
