/*
 * Tests how the settings file is read, written and saved. read_settings turns an ini file, or its
 * absence, into a Settings value whose defaults depend on the edition. write_settings writes that
 * value back, and save_settings wraps the write and reports a failure through the UI. Each test
 * gets a fresh temporary folder from the fixture, puts raw bytes at the settings path inside it,
 * and then checks either the parsed fields or the exact bytes on disk.
 */
#include "app/settings.h"

#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "state/edition.h"
#include "support/file_bytes.h"
#include "support/qt_print.h"
#include "support/recording_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Converts a UTF-16 literal to UTF-8 bytes, so expected file contents holding Chinese text can be
// built and compared byte for byte.
QByteArray u8(const char16_t* text) { return QString::fromUtf16(text).toUtf8(); }

// The settings file at path() does not exist until a test writes it, so every test starts from a
// first run.
class SettingsTest : public ::testing::Test {
protected:
    QString path() const { return settings_path(dir.path()); }
    void write_file(const QByteArray& content) { write_bytes(path(), content); }
    // The QTemporaryDir deletes the folder and everything in it when the fixture is destroyed, so
    // no test sees another's file.
    QTemporaryDir dir;
};

TEST_F(SettingsTest, LivesBesideTheProgram)
{
    // The fixed file name is joined to the given folder with a slash.
    EXPECT_EQ(settings_path(QStringLiteral("/opt/prog")), QStringLiteral("/opt/prog/torva-prog.ini"));
}

TEST_F(SettingsTest, FirstRunHasTheDefaults)
{
    // Both editions read the same missing file, and only chip_mode differs between their defaults.
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        const Settings s = read_settings(path(), *ed);
        EXPECT_EQ(s.chip_type, QStringLiteral("16F877A"));
        EXPECT_EQ(s.chip_mode, ed == &chinese_edition() ? QStringLiteral("所有芯片") : QStringLiteral("All Chip"));
        EXPECT_EQ(s.filename, QString());
        EXPECT_EQ(s.com, QStringLiteral("COM1"));
        EXPECT_EQ(s.serial.inc_start_add, 0);
        EXPECT_EQ(s.serial.inc_end_add, 0);
        EXPECT_EQ(s.serial.inc_step, 1);
        EXPECT_FALSE(s.serial.inc_enabled);
        EXPECT_TRUE(s.serial.inc_rom);
        EXPECT_FALSE(s.serial.inc_eeprom);
        EXPECT_FALSE(s.serial.inc_hiadd);
        EXPECT_FALSE(s.serial.inc_nohigh);
        EXPECT_TRUE(s.serial.inc_16bit);
        EXPECT_FALSE(s.serial.inc_save);
        EXPECT_EQ(s.prog_type, 3);
        EXPECT_TRUE(s.mute);
        EXPECT_FALSE(s.fast);
        EXPECT_FALSE(s.n35);
        EXPECT_EQ(s.chip_in_time, 1);
        // Pinning default_settings field by field lets the later tests compare whole Settings
        // values against it.
        EXPECT_EQ(s, default_settings(*ed));
    }
    // Reading a missing file must not create it.
    EXPECT_FALSE(QFile::exists(path())); // reading creates nothing
}

TEST_F(SettingsTest, NewFileHasTheEditionsOrder)
{
    // The INC section is the same for both editions, so it is built once and appended to each
    // expected file.
    const QByteArray inc = "[INC]\r\ninc_start_add=0\r\ninc_end_add=0\r\ninc_step=1\r\ninc_enabled=0\r\n"
                           "inc_rom=1\r\ninc_eeprom=0\r\ninc_hiadd=0\r\ninc_nohigh=0\r\ninc_16bit=1\r\ninc_save=0\r\n";
    struct Case {
        const Edition* ed;
        QByteArray expected;
    };
    // A new file uses CRLF line ends, and the editions differ in two ways: the chip_mode text, and
    // the Chinese edition writing n35 before fast while the English one writes fast before n35.
    const Case cases[] = {
        {&chinese_edition(), "[COMSET]\r\nCOM=COM1\r\n[START]\r\nchip_mode=" + u8(u"所有芯片")
                                 + "\r\nchip_type=16F877A\r\nfilename=\r\nprog_type=3\r\nmute=1\r\n"
                                   "n35=0\r\nfast=0\r\nchip_in_time=1\r\n"
                                 + inc},
        {&english_edition(), "[COMSET]\r\nCOM=COM1\r\n[START]\r\nchip_mode=All Chip"
                             "\r\nchip_type=16F877A\r\nfilename=\r\nprog_type=3\r\nmute=1\r\n"
                             "fast=0\r\nn35=0\r\nchip_in_time=1\r\n"
                                 + inc},
    };
    for (const Case& c : cases) {
        // Removing the file first makes write_settings lay out a new file in the edition's order
        // instead of updating the one left by the previous case.
        QFile::remove(path());
        write_settings(path(), read_settings(path(), *c.ed), *c.ed);
        EXPECT_EQ(read_bytes(path()), c.expected);
    }
}

TEST_F(SettingsTest, FullFileRestoresEveryValue)
{
    // Names in any case, integers in decimal, "$" or "0x" hexadecimal, sections
    // in any order; the path is UTF-8.
    write_file("[start]\r\nCHIP_TYPE=18F4520\r\nchip_mode=" + u8(u"PIC 16位单片机")
               + "\r\nfilename=/home/" + u8(u"用户") + "/fw v2.hex\r\n"
               "prog_type=$1\r\nmute=0\r\nfast=1\r\nn35=7\r\nchip_in_time=0x0A\r\n"
               "[comset]\r\ncom=ttyUSB3\r\n"
               "[Inc]\r\ninc_start_add=$10\r\ninc_end_add=31\r\ninc_step=0x20\r\ninc_enabled=1\r\n"
               "inc_rom=0\r\ninc_eeprom=1\r\ninc_hiadd=1\r\ninc_nohigh=1\r\ninc_16bit=1\r\ninc_save=1\r\n");
    // Every field is set explicitly, so the comparison does not rest on what a default-constructed
    // Settings holds.
    Settings want;
    want.chip_type = QStringLiteral("18F4520");
    want.chip_mode = QStringLiteral("PIC 16位单片机");
    want.filename = QStringLiteral("/home/用户/fw v2.hex");
    want.com = QStringLiteral("ttyUSB3");
    // "$10" reads as 16 and "0x20" as 32; likewise "0x0A" gives chip_in_time 10, and n35=7 shows
    // that any non-zero integer reads as true.
    want.serial.inc_start_add = 0x10;
    want.serial.inc_end_add = 31;
    want.serial.inc_step = 0x20;
    want.serial.inc_enabled = true;
    want.serial.inc_rom = false;
    want.serial.inc_eeprom = true;
    want.serial.inc_hiadd = true;
    want.serial.inc_nohigh = true;
    want.serial.inc_16bit = true;
    want.serial.inc_save = true;
    want.prog_type = 1;
    want.mute = false;
    want.fast = true;
    want.n35 = true;
    want.chip_in_time = 10;
    EXPECT_EQ(read_settings(path(), chinese_edition()), want);

    // Written back and read again, nothing changes.
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    // Writing to a separate file makes the round trip lay out a new file rather than reuse the
    // original's layout.
    write_settings(copy, want, chinese_edition());
    EXPECT_EQ(read_settings(copy, chinese_edition()), want);
}

TEST_F(SettingsTest, MalformedValuesGiveTheDefaults)
{
    // Every value here fails to parse as a whole, through a word, a fraction, a prefix with no
    // digits, a trailing letter, a lone sign, or a number too large, and each falls back to its
    // default; only the empty chip_type is kept.
    write_file("[START]\r\nchip_type=\r\nprog_type=three\r\nmute=yes\r\nfast=1.0\r\nn35=0x\r\n"
               "chip_in_time=\r\n[INC]\r\ninc_start_add=12H\r\ninc_end_add=$\r\ninc_step=99999999999\r\n"
               "inc_rom=true\r\ninc_16bit=-\r\n");
    const Settings s = read_settings(path(), english_edition());
    Settings want = default_settings(english_edition());
    want.chip_type = QString(); // an empty text is a text
    EXPECT_EQ(s, want);
}

TEST_F(SettingsTest, ValuesAreHeldToWhatTheProgramCanUse)
{
    struct Case {
        const char* lines; // INC and START keys
        int32_t start, end, step, chip_in_time;
    };
    // chip_in_time is clamped into 1..10, so $7FFFFFFF becomes 10. Addresses outside 0..FFFF, and
    // steps outside their limit, fall back to their defaults of 0 and 1 instead of being clamped.
    // The step limit follows inc_16bit, which defaults to on: $FF with it on, 99 with it off, and
    // 0 is allowed.
    const Case cases[] = {
        // chip_in_time is held within 1..10, as the insertion-count window holds it.
        {"[START]\r\nchip_in_time=0", 0, 0, 1, 1},
        {"[START]\r\nchip_in_time=-3", 0, 0, 1, 1},
        {"[START]\r\nchip_in_time=11", 0, 0, 1, 10},
        {"[START]\r\nchip_in_time=$7FFFFFFF", 0, 0, 1, 10},
        {"[START]\r\nchip_in_time=5", 0, 0, 1, 5},
        // Addresses: 0..FFFF, else the default.
        {"[INC]\r\ninc_start_add=-1\r\ninc_end_add=$10000", 0, 0, 1, 1},
        {"[INC]\r\ninc_start_add=$FFFF\r\ninc_end_add=$FFFF", 0xFFFF, 0xFFFF, 1, 1},
        {"[INC]\r\ninc_start_add=$FFFFFFFF\r\ninc_end_add=-2147483648", 0, 0, 1, 1},
        // An end below the start is left to the advance, which then changes nothing.
        {"[INC]\r\ninc_start_add=8\r\ninc_end_add=2", 8, 2, 1, 1},
        // Step: at most FF in hexadecimal counting, 99 in decimal, never negative.
        {"[INC]\r\ninc_step=$FF", 0, 0, 0xFF, 1},
        {"[INC]\r\ninc_step=$100", 0, 0, 1, 1},
        {"[INC]\r\ninc_step=-1", 0, 0, 1, 1},
        {"[INC]\r\ninc_step=0", 0, 0, 0, 1},
        {"[INC]\r\ninc_16bit=0\r\ninc_step=99", 0, 0, 99, 1},
        {"[INC]\r\ninc_16bit=0\r\ninc_step=100", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case overwrites the whole file, so keys from an earlier case never carry over; the
        // trailing CRLF ends the last line like the others.
        write_file(QByteArray(c.lines) + "\r\n");
        const Settings s = read_settings(path(), chinese_edition());
        EXPECT_EQ(s.serial.inc_start_add, c.start) << c.lines;
        EXPECT_EQ(s.serial.inc_end_add, c.end) << c.lines;
        EXPECT_EQ(s.serial.inc_step, c.step) << c.lines;
        EXPECT_EQ(s.chip_in_time, c.chip_in_time) << c.lines;
    }
}

TEST_F(SettingsTest, UnusualValuesAreKept)
{
    // A model code no board has and a port that is no plain device name stay as
    // they are; the catalogue and the port layer refuse them where they are used.
    write_file("[START]\r\nprog_type=7\r\n[COMSET]\r\nCOM=../../etc/passwd\r\n");
    Settings s = read_settings(path(), chinese_edition());
    EXPECT_EQ(s.prog_type, 7);
    EXPECT_EQ(s.com, QStringLiteral("../../etc/passwd"));
    // read_settings passes the port text through unchanged even though is_plain_port_name rejects
    // it.
    EXPECT_FALSE(is_plain_port_name(s.com));
    // Writing back and reading again keeps both unusual values.
    write_settings(path(), s, chinese_edition());
    EXPECT_EQ(read_settings(path(), chinese_edition()), s);
}

TEST_F(SettingsTest, OtherEditionsFamilyIsWrittenBackUnchanged)
{
    // The Chinese edition writes the file first, so its key order (n35 before fast) and its
    // chip_mode text are on disk.
    write_settings(path(), default_settings(chinese_edition()), chinese_edition());
    const QByteArray zh_file = read_bytes(path());

    Settings s = read_settings(path(), english_edition());
    // The English edition keeps the stored Chinese family name instead of replacing it with its
    // own "All Chip".
    EXPECT_EQ(s.chip_mode, QStringLiteral("所有芯片"));
    // Existing keys are updated in place, so the English edition's own order is not imposed on the
    // file.
    write_settings(path(), s, english_edition());
    // Every key already stands with its value, so not a byte moves, n35 and fast included.
    EXPECT_EQ(read_bytes(path()), zh_file);
}

TEST_F(SettingsTest, ExistingFileKeepsWhatTheProgramDoesNotWrite)
{
    // The file uses LF line ends and holds a comment, an unknown key, an unknown section and blank
    // lines; the INC and START sections each miss keys, and COMSET is missing entirely.
    write_file("; the programmer's settings\n"
               "[START]\n"
               "chip_type=12F675 ; old\n"
               "window_left=120\n"
               "\n"
               "[TOOLS]\n"
               "editor=notepad\n"
               "\n"
               "[INC]\n"
               "inc_step=2\n");
    Settings s = read_settings(path(), english_edition());
    EXPECT_EQ(s.chip_type, QStringLiteral("12F675 ; old")); // no comments after a value
    EXPECT_EQ(s.serial.inc_step, 2);
    s.chip_type = QStringLiteral("16F628A");
    // The changed value replaces the old one, including the "; old" text that had been read as
    // part of it. Missing START keys are appended after the section's last key, window_left, in
    // edition order; missing INC keys follow inc_step; the absent COMSET section goes at the end;
    // the file's LF line ends are kept.
    write_settings(path(), s, english_edition());
    EXPECT_EQ(read_bytes(path()), QByteArray("; the programmer's settings\n"
                                             "[START]\n"
                                             "chip_type=16F628A\n"
                                             "window_left=120\n"
                                             "chip_mode=All Chip\n"
                                             "filename=\n"
                                             "prog_type=3\n"
                                             "mute=1\n"
                                             "fast=0\n"
                                             "n35=0\n"
                                             "chip_in_time=1\n"
                                             "\n"
                                             "[TOOLS]\n"
                                             "editor=notepad\n"
                                             "\n"
                                             "[INC]\n"
                                             "inc_step=2\n"
                                             "inc_start_add=0\n"
                                             "inc_end_add=0\n"
                                             "inc_enabled=0\n"
                                             "inc_rom=1\n"
                                             "inc_eeprom=0\n"
                                             "inc_hiadd=0\n"
                                             "inc_nohigh=0\n"
                                             "inc_16bit=1\n"
                                             "inc_save=0\n"
                                             "[COMSET]\n"
                                             "COM=COM1\n"));
}

// A path whose parent is an ordinary file cannot be created whatever the permissions, so this
// failure also happens when running as root.
TEST_F(SettingsTest, FailedWriteNamesTheFileAndIsReported)
{
    // A parent that is a file stops everyone, root too.
    write_bytes(dir.filePath(QStringLiteral("plain")), "x");
    const QString bad = dir.filePath(QStringLiteral("plain/torva-prog.ini"));
    const Settings s = default_settings(chinese_edition());
    try {
        // write_settings reports the failure by throwing IniWriteError, which carries the path and
        // includes it in what().
        write_settings(bad, s, chinese_edition());
        ADD_FAILURE() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(e.path(), bad);
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(bad)) << e.what();
    }

    RecordingUi ui;
    // save_settings catches the error, returns false and makes exactly one UI report that names
    // the file.
    EXPECT_FALSE(save_settings(bad, s, chinese_edition(), ui));
    ASSERT_EQ(ui.error_reports.size(), 1);
    EXPECT_TRUE(ui.error_reports[0].contains(bad)) << ui.error_reports[0].toStdString();
    // The file that blocked the path is left unchanged.
    EXPECT_EQ(read_bytes(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));

    // The same ui is reused, so a successful save must leave the report count at one.
    EXPECT_TRUE(save_settings(path(), s, chinese_edition(), ui));
    EXPECT_EQ(ui.error_reports.size(), 1);
    EXPECT_EQ(read_settings(path(), chinese_edition()), s);
}

TEST_F(SettingsTest, ReadOnlyFolderKeepsTheOldFile)
{
    // Root ignores permission bits, so the read-only setup below would not make the save fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The destructor gives the owner full rights on the folder again at scope exit, even after a
    // failed ASSERT, so QTemporaryDir can delete the folder's contents.
    struct Restore {
        QString folder;
        ~Restore() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } restore{folder};
    const QString file = settings_path(folder);
    const QByteArray old = "[START]\r\nprog_type=1\r\n";
    write_bytes(file, old);
    // Both the file and its folder are made read-only, so the save can neither rewrite the file in
    // place nor create a file beside it.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    RecordingUi ui;
    EXPECT_FALSE(save_settings(file, default_settings(chinese_edition()), chinese_edition(), ui));
    ASSERT_EQ(ui.error_reports.size(), 1);
    EXPECT_TRUE(ui.error_reports[0].contains(file)) << ui.error_reports[0].toStdString();
    // A failed save leaves the old bytes untouched.
    EXPECT_EQ(read_bytes(file), old);
}

} // namespace
