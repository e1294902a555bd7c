/*
 * Checks read_firmware_file on files written from a FirmwareImage. A whole file gives the version
 * from its first line, without that line's first character, and the image digits in upper case;
 * any of the three line endings is accepted. A file that cannot fill the image, or has a bad line
 * before it is full, is refused as NotValid with an empty image, and a missing file gives
 * OpenFailed with the system's text. FileFixture writes the lines into a temporary directory and
 * reads them back from the same path.
 */
#include "link/firmware_file.h"
#include "link/firmware_image.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct FileFixture : ::testing::Test {
    // Each test gets its own temporary directory, removed with the fixture.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("upsolan.hex")); }
    // Writes the lines with one line ending for all, then reads the same file back.
    FirmwareFile read(const QStringList& lines, const char* eol = "\r\n")
    {
        write_lines(path(), lines, eol);
        return read_firmware_file(path());
    }
};

TEST_F(FileFixture, AWholeFileGivesTheVersionAndTheWordsHighByteFirst)
{
    const FirmwareImage img;
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const FirmwareFile f = read(img.lines(), eol);
        ASSERT_TRUE(f.ok()) << eol;
        EXPECT_EQ(f.version, QStringLiteral("1.5")) << "the first character never shows";
        EXPECT_EQ(f.image.size(), firmware::image_digits);
        EXPECT_EQ(f.image, img.text());
    }
}

TEST_F(FileFixture, LowerCaseDigitsTrailingTextAndEmptyLinesAreTaken)
{
    const FirmwareImage img;
    QStringList lines{QStringLiteral("v2.0 beta")};
    for (size_t i = 0; i < img.words.size(); i += 8) {
        lines << img.line(i, i % 16 == 0, QStringLiteral("C7 checksum and a remark"));
        // Two empty lines in the middle of the data, after the line at word 80.
        if (i == 80)
            lines << QString() << QString();
    }
    const FirmwareFile f = read(lines);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.version, QStringLiteral("2.0 beta"));
    EXPECT_EQ(f.image, img.text()) << "digits are kept upper-case, so a read-back compares equal";
}

TEST_F(FileFixture, OnlyTheFirst6144WordsAreReadAndNothingAfterThemIsChecked)
{
    // Sixteen words beyond 6144, so the bad line inserted before the last line comes after the
    // image is full.
    const FirmwareImage img(6144 + 16);
    QStringList lines = img.lines();
    lines.insert(lines.size() - 1, QStringLiteral(":not hex at all"));
    const FirmwareFile f = read(lines);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.image, FirmwareImage().text());
}

TEST_F(FileFixture, FilesThatCannotBeSentAreRefused)
{
    const FirmwareImage img;
    const auto with_line = [&img](int index, const QString& text) {
        QStringList lines = img.lines();
        lines[index] = text;
        return lines;
    };
    struct Case {
        const char* what;
        QStringList lines;
    };
    QStringList early_end = img.lines();
    early_end.insert(200, QStringLiteral(":00000001FF"));
    QStringList other_line = img.lines();
    other_line.insert(200, QStringLiteral("; a remark ends the data"));
    const Case cases[] = {
        {"too few words", FirmwareImage(6136).lines()},
        {"empty file", QStringList{}},
        {"version line only", QStringList{QStringLiteral(";1.5")}},
        {"end line before the image is full", early_end},
        {"another line before the image is full", other_line},
        {"a short data line", with_line(5, img.line(32).left(32))},
        {"a non-hex digit", with_line(5, img.line(32).replace(17, 1, QLatin1Char('G')))},
        {"a blank among the digits", with_line(5, img.line(32).replace(2, 1, QLatin1Char(' ')))},
    };
    for (const Case& c : cases) {
        const FirmwareFile f = read(c.lines);
        EXPECT_EQ(f.status, FirmwareFile::Status::NotValid) << c.what;
        EXPECT_TRUE(f.image.isEmpty()) << c.what;
    }
}

// Nothing is written first, so the file does not exist.
TEST_F(FileFixture, AMissingFileGivesTheSystemsText)
{
    const FirmwareFile f = read_firmware_file(path());
    EXPECT_EQ(f.status, FirmwareFile::Status::OpenFailed);
    EXPECT_FALSE(f.error.isEmpty());
}

} // namespace
