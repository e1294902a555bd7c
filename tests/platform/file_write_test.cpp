/*
 * Tests write_whole_file. A new file gets the given bytes, and an existing one is replaced whole
 * with nothing left beside it. A folder, a path under a plain file or a read-only file gives
 * false, a reason when one is asked for, and the old content intact.
 */
#include "platform/file_write.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class FileWriteTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(FileWriteTest, WritesANewFileAndReplacesAnOldOneWhole)
{
    QString reason;
    ASSERT_TRUE(write_whole_file(file("a.hex"), "first, longer content\r\n", &reason)) << reason.toStdString();
    EXPECT_EQ(read_bytes(file("a.hex")), QByteArray("first, longer content\r\n"));
    ASSERT_TRUE(write_whole_file(file("a.hex"), "second\r\n"));
    EXPECT_EQ(read_bytes(file("a.hex")), QByteArray("second\r\n"));
    // Hidden entries are listed too, so a leftover dot-file would fail here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.hex")})
        << "nothing left beside it";
}

TEST_F(FileWriteTest, PlaceThatCannotTakeTheFileLeavesEverythingAsItWas)
{
    // A folder where the file should be, and a path below a plain file: both stop root too.
    ASSERT_TRUE(QDir().mkdir(file("folder")));
    // The folder holds a file, so replacing the folder would show up as the loss of that file.
    write_bytes(file("folder/inside"), "keep");
    QString reason;
    EXPECT_FALSE(write_whole_file(file("folder"), "new", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(read_bytes(file("folder/inside")), QByteArray("keep"));

    write_bytes(file("plain"), "x");
    EXPECT_FALSE(write_whole_file(file("plain/a.hex"), "new"));
    EXPECT_EQ(read_bytes(file("plain")), QByteArray("x"));
}

TEST_F(FileWriteTest, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    write_bytes(file("ro.hex"), "old");
    // The owner may read the file but not write it.
    ASSERT_TRUE(QFile::setPermissions(file("ro.hex"), QFile::ReadOwner));
    EXPECT_FALSE(write_whole_file(file("ro.hex"), "new"));
    EXPECT_EQ(read_bytes(file("ro.hex")), QByteArray("old"));
}

} // namespace
