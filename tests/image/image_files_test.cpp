/*
 * Drives the program's file commands through the app fixture: opening HEX or raw images into the
 * buffer, saving the buffer as HEX, and the watch that rereads the loaded file when the reload
 * switch is on. Each test queues a path in the recording UI to answer the open or save dialog,
 * then calls open_file or save_file. It checks the buffer cells, the window caption, the stored
 * file name and the messages shown. The virtual clock stands in for time, so run_for advances the
 * watch tick by tick. A busy flag or an open editor holds a reload back as pending until it ends.
 * Start-up, board search and chip choice are checked for how they reread or drop the loaded file.
 */
#include "image/hex_fixture.h"
#include "image/image_texts.h"
#include "support/app_fixture.h"
#include "support/file_bytes.h"

#include <QFileInfo>

namespace {

// Looks a text up in the Chinese edition, which is FilesFixture's default, so expectations follow
// the edition's table rather than a copied string.
QString zh(ImageText id) { return chinese_edition().t(id); }

// The program with the default chip 16F877A (14-bit core) chosen.
struct FilesFixture : AppFixture {
    explicit FilesFixture(const Edition& ed = chinese_edition()) : AppFixture(ed)
    {
        // The board answers on the remembered port, so no search lays the
        // chip out anew while a test runs.
        write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n");
        core.start_up();
        // 200 ms of virtual time lets start-up open the remembered port; the link must be up
        // before any test body runs.
        clock.run_for(200);
        EXPECT_TRUE(core.link.connected());
        // Start-up leaves entries in the log; clearing it makes log filters, such as the cursor
        // check, count only the test's own steps.
        ui.log.clear();
    }
    BufferImage& image() { return core.image; }
    ImageFiles& files() { return core.files; }
    // A HEX file whose first program word is `word`.
    QString hex_file(const QString& name, int word)
    {
        // The record carries the word low byte first, so 0x1234 is written as 0x34, 0x12 and reads
        // back as the cell text 1234; the end record closes the file.
        write_bytes(path(name), data_record(0, {word & 0xFF, word >> 8}) + kEndRecord);
        return path(name);
    }
    void load(const QString& file)
    {
        // open_file takes its dialog answer from this queue; with the queue empty the dialog
        // counts as cancelled, which CancelOrBusyChangesNothing relies on.
        ui.open_answers.push_back(file);
        files().open_file();
    }
};

TEST(LoadCommand, ReadsEveryHexNameAndARawImage)
{
    // Each case pairs a file name and its bytes with the text expected in program cell 0; the
    // three HEX cases differ only in the letter case of the extension, and the .bin case holds the
    // same two bytes raw.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString first_word;
    } cases[] = {
        {"a.hex", data_record(0, {0x34, 0x12}) + kEndRecord, QStringLiteral("1234")},
        {"b.HEX", data_record(0, {0x34, 0x12}) + kEndRecord, QStringLiteral("1234")},
        {"c.Hex", data_record(0, {0x34, 0x12}) + kEndRecord, QStringLiteral("1234")},
        {"d.bin", QByteArray("\x34\x12", 2), QStringLiteral("1234")},
    };
    for (const auto& c : cases) {
        FilesFixture f;
        write_bytes(f.path(c.name), c.bytes);
        // Moves a cell away from its blank value so the check below can show that a load first
        // clears the whole image.
        f.image().set_rom_cell(5, QStringLiteral("0000"));
        f.load(f.path(c.name));
        EXPECT_EQ(f.image().rom_cell(0), c.first_word) << c.name;
        EXPECT_EQ(f.image().rom_cell(5), QStringLiteral("3FFF")) << "the load starts from the blank image";
        EXPECT_EQ(f.files().hex_file_name, f.path(c.name));
        EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path(c.name));
        // The checksum label must have been recomputed, so it no longer shows the edition's
        // initial caption.
        EXPECT_NE(f.image().lab_checksum(), zh(ImageText::ChecksumInitial));
        EXPECT_TRUE(f.files().watching());
        EXPECT_TRUE(f.ui.messages.empty()) << c.name;
        // A load shows the wait cursor and then restores it, each exactly once.
        EXPECT_EQ(f.ui.log.filter("cursor"), (QStringList{"cursor:wait", "cursor:normal"}));
        // The open dialog offers HEX, then BIN, then all files.
        EXPECT_EQ(f.ui.dialog_filters.last(),
                  QStringLiteral("Hex File (*.hex)|*.hex|Bin File (*.bin)|*.bin|All Files|*.*"));
    }
}

TEST(LoadCommand, CancelOrBusyChangesNothing)
{
    FilesFixture f;
    const QString before = f.core.caption();
    f.files().open_file(); // cancelled
    // While busy, open and save return before their dialogs, so the queued answer is never taken
    // and the dialog log keeps only the entry from the cancelled open.
    f.ctx().busy = true;
    f.ui.open_answers.push_back(f.hex_file("x.hex", 0x1234));
    f.files().open_file();
    f.files().save_file();
    f.ctx().busy = false;
    EXPECT_EQ(f.core.caption(), before);
    EXPECT_TRUE(f.files().hex_file_name.isEmpty());
    EXPECT_FALSE(f.files().watching());
    EXPECT_EQ(f.ui.log.filter("dialog").size(), 1) << "no dialog while a command runs";
}

TEST(LoadCommand, FailuresLeaveTheBlankImageAndSayWhat)
{
    // raw marks the .bin name, read as plain bytes; the .hex name goes through the HEX reader, and
    // both files are absent.
    struct Case {
        const char* name;
        bool raw;
    } cases[] = {{"missing.bin", true}, {"missing.hex", false}};
    for (const auto& c : cases) {
        FilesFixture f;
        const QString blank_checksum = f.image().lab_checksum();
        const QString blank_fuse = f.image().lab_fuse(1);
        const QString blank_id = f.image().lab_id1();
        // A file with a program word, an ID and a configuration word.
        write_bytes(f.path("good.hex"), data_record(0, {0x34, 0x12}) + data_record(0x4000, {1, 0, 2, 0, 3, 0, 4, 0}) +
                                            data_record(0x400E, {0x71, 0x3F}) + kEndRecord);
        // The good file sets program, ID and configuration words, so the failing load must undo
        // each value in which the image differs from the blank one.
        f.load(f.path("good.hex"));
        ASSERT_EQ(f.image().rom_cell(0), QStringLiteral("1234"));
        ASSERT_NE(f.image().lab_fuse(1), blank_fuse);
        // Messages from the good load are dropped so the counts below belong to the failing load
        // alone.
        f.ui.messages.clear();
        f.load(f.path(c.name));
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("3FFF")) << c.name;
        EXPECT_EQ(f.image().lab_fuse(1), blank_fuse) << "nothing of the old file stays";
        EXPECT_EQ(f.image().lab_id1(), blank_id);
        EXPECT_EQ(f.image().lab_checksum(), blank_checksum);
        // A failed load still takes the new name and puts it in the caption.
        EXPECT_EQ(f.files().hex_file_name, f.path(c.name));
        EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path(c.name));
        // A raw file that cannot be opened is told in a message box; a HEX file that cannot be
        // read is told through the error report instead, never both.
        if (c.raw) {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("不能打开文件 %1.").arg(f.path(c.name)));
            EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Error"));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        } else {
            EXPECT_TRUE(f.ui.messages.empty());
            ASSERT_EQ(f.ui.error_reports.size(), 1);
            EXPECT_FALSE(f.ui.error_reports[0].isEmpty());
        }
        // The wait cursor is restored on failure too.
        EXPECT_FALSE(f.ui.wait_cursor);
        // The watch follows the new name from its present age: nothing to reload.
        f.ctx().controls.reload_changed_file.checked = true;
        f.clock.run_for(3000);
        // Three seconds of ticks with the switch on add no notice beyond the load's own.
        EXPECT_EQ(f.ui.messages.size() + f.ui.error_reports.size(), 1u) << "no retry every second";
    }
}

TEST(FileMessages, EnglishTexts)
{
    // Built without FilesFixture so the English edition's texts are checked; the remembered port
    // lets start-up find the link.
    AppFixture f(english_edition());
    f.write("torva-prog.ini", "[COMSET]\nCOM=ttyUSB0\n");
    f.core.start_up();
    // A HEX file of only the end record loads nothing, and this is told as information.
    write_bytes(f.path("empty.hex"), kEndRecord);
    f.ui.open_answers.push_back(f.path("empty.hex"));
    f.core.files.open_file();
    // gone.bin does not exist, which gives the raw-file error text.
    f.ui.open_answers.push_back(f.path("gone.bin"));
    f.core.files.open_file();
    // A plain file named plain makes plain/out.hex unwritable, since its folder is a file.
    write_bytes(f.path("plain"), "x");
    f.ui.save_answers.push_back(f.path("plain/out.hex"));
    f.core.files.save_file();
    ASSERT_EQ(f.ui.messages.size(), 3u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("No data could be loaded from file ") + f.path("empty.hex"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.messages[1].text, QStringLiteral("Error in file %1.").arg(f.path("gone.bin")));
    EXPECT_EQ(f.ui.messages[1].caption, QStringLiteral("Error"));
    EXPECT_EQ(f.ui.messages[2].text, QStringLiteral("Error occured when saving file"));
    EXPECT_EQ(f.ui.messages[2].caption, QStringLiteral("Error"));

    // The watch's failure notice.
    f.ctx().controls.reload_changed_file.checked = true;
    write_bytes(f.path("w.hex"), data_record(0, {0x34, 0x12}) + kEndRecord);
    f.ui.open_answers.push_back(f.path("w.hex"));
    f.core.files.open_file();
    // Overwriting the watched file with text that is no HEX makes the next tick's reload fail.
    write_bytes(f.path("w.hex"), "garbage");
    // 1100 ms covers one watch tick.
    f.clock.run_for(1100);
    ASSERT_EQ(f.ui.messages.size(), 4u);
    EXPECT_EQ(f.ui.messages[3].text, QStringLiteral("Automatic update of file %1 failed").arg(f.path("w.hex")));
    EXPECT_EQ(f.ui.messages[3].caption, QStringLiteral("Information"));
}

TEST(LoadCommand, AFileWithoutDataSaysSo)
{
    FilesFixture f;
    write_bytes(f.path("empty.hex"), kEndRecord);
    f.load(f.path("empty.hex"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("文件%1中没有可载入的数据").arg(f.path("empty.hex")));
}

TEST(SaveCommand, WritesHexAndTheCaptionGrowsWithEverySave)
{
    FilesFixture f;
    f.load(f.hex_file("in.hex", 0x1234));
    // Each save appends " -- " and its path to the caption, while hex_file_name moves to the last
    // saved path.
    f.ui.save_answers.push_back(f.path("one.HEX"));
    f.files().save_file();
    f.ui.save_answers.push_back(f.path("two.hex"));
    f.files().save_file();
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path("in.hex") + " -- " + f.path("one.HEX") +
                                       " -- " + f.path("two.hex"));
    // HEX text begins with the ':' record mark.
    EXPECT_TRUE(read_bytes(f.path("one.HEX")).startsWith(":"));
    // Two saves of the same image write the same bytes.
    EXPECT_EQ(read_bytes(f.path("one.HEX")), read_bytes(f.path("two.hex")));
    EXPECT_EQ(f.files().hex_file_name, f.path("two.hex"));
    // The save dialog offers only HEX, with *.hex as its default.
    EXPECT_EQ(f.ui.dialog_filters.last(), QStringLiteral("Hex File (*.hex)|*.hex default *.hex"));
    // What a save wrote is not reloaded.
    f.ctx().controls.reload_changed_file.checked = true;
    f.image().set_rom_cell(7, QStringLiteral("0007"));
    f.clock.run_for(3000);
    EXPECT_EQ(f.image().rom_cell(7), QStringLiteral("0007"));
    // A later load starts the caption again.
    f.load(f.path("in.hex"));
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path("in.hex"));
}

// Every read of a name picks its reader by the name, so HEX text saved as
// img.bin would come back as raw bytes: only names ending in .hex, in any
// letter case, are written; any other is refused like a Cancel, with a note.
TEST(SaveCommand, OnlyANameEndingInHexIsWritten)
{
    // img.hex.bak and img.hexa show that the name must end in .hex, not merely contain it.
    const struct {
        const char* name;
        bool written;
    } cases[] = {
        {"img.hex", true}, {"img.HEX", true}, {"img.Hex", true},
        {"img.bin", false}, {"img", false}, {"img.hex.bak", false}, {"img.hexa", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilesFixture f;
        f.load(f.hex_file("in.hex", 0x1234));
        const QString caption = f.core.caption();
        // The switch is turned on so that a refused case can show, below, that the watch still
        // follows in.hex.
        f.ctx().controls.reload_changed_file.checked = true;
        f.ui.save_answers.push_back(f.path(c.name));
        f.files().save_file();
        // A refused name creates no file at all.
        EXPECT_EQ(QFile::exists(f.path(c.name)), c.written);
        if (c.written) {
            EXPECT_TRUE(f.ui.messages.empty());
            EXPECT_EQ(f.files().hex_file_name, f.path(c.name));
            continue;
        }
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("只能保存为HEX文件，文件名须以.hex结尾"));
        // The refusal note carries no icon, unlike the save errors.
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);
        EXPECT_EQ(f.files().hex_file_name, f.path("in.hex"));
        EXPECT_EQ(f.core.caption(), caption);
        // The watch still follows the loaded file.
        write_bytes(f.path("in.hex"), data_record(0, {0x78, 0x16}) + kEndRecord);
        f.clock.run_for(1100);
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("1678"));
    }
}

TEST(SaveCommand, ADamagedCellIsRefusedWithItsReasonInTheEditionsWords)
{
    // Each edition gives its own save error text, then the reason after a CR LF.
    const struct {
        const Edition* ed;
        const char* text;
    } cases[] = {
        {&chinese_edition(), "保存文件出现错误！\r\n缓冲区有数据不是十六进制数或位数不够"},
        {&english_edition(), "Error occured when saving file\r\nThe buffer holds data that is not hex or has too few digits"},
    };
    for (const auto& c : cases) {
        FilesFixture f(*c.ed);
        f.load(f.hex_file("in.hex", 0x1234));
        // 3FG has only three digits and one of them is no hex digit, so the buffer cannot be
        // written.
        f.image().set_rom_cell(3, QStringLiteral("3FG"));
        // Old content in the target shows that a refused save leaves an existing file as it was.
        write_bytes(f.path("out.hex"), "old content");
        f.ui.save_answers.push_back(f.path("out.hex"));
        f.files().save_file();
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(read_bytes(f.path("out.hex")), QByteArray("old content"));
    }
}

TEST(SaveCommand, AFailedWriteIsReportedAndTheCaptionAndWatchFollow)
{
    FilesFixture f;
    f.load(f.hex_file("in.hex", 0x1234));
    // A path whose folder is a file: nothing can be written there.
    write_bytes(f.path("plain"), "x");
    f.ui.save_answers.push_back(f.path("plain/out.hex"));
    f.files().save_file();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("保存文件出现错误！"));
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
    // The caption grows even though the write failed, and the watch stays on.
    EXPECT_TRUE(f.core.caption().endsWith(QStringLiteral(" -- ") + f.path("plain/out.hex")));
    EXPECT_TRUE(f.files().watching());
}

TEST(FileWatch, ReloadsAChangedFileWithoutClearingTheImage)
{
    FilesFixture f;
    f.ctx().controls.reload_changed_file.checked = true;
    f.load(f.hex_file("w.hex", 0x1234));
    const QString checksum = f.image().lab_checksum();
    f.image().set_rom_cell(9, QStringLiteral("0009")); // set by hand, not in the file
    f.hex_file("w.hex", 0x2345);
    // One tick after the rewrite reads 2345 into cell 0 and recomputes the checksum; the caption
    // is unchanged because the name is the same.
    f.clock.run_for(1100);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345"));
    EXPECT_EQ(f.image().rom_cell(9), QStringLiteral("0009")) << "a reload does not clear the image";
    EXPECT_NE(f.image().lab_checksum(), checksum);
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path("w.hex"));
    EXPECT_TRUE(f.ui.messages.empty());

    // Two changes within one second of each other are both seen.
    f.hex_file("w.hex", 0x3456);
    f.clock.run_for(1000);
    // This second rewrite comes exactly one second after the first one, and it is still taken.
    write_bytes(f.path("w.hex"), data_record(0, {0x67, 0x05}) + data_record(8, {0x01, 0x00}) + kEndRecord);
    f.clock.run_for(1000);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0567"));
}

TEST(FileWatch, TheTicksDecisions)
{
    FilesFixture f;
    f.load(f.hex_file("w.hex", 0x1234));
    f.hex_file("w.hex", 0x2345);
    f.clock.run_for(3000);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("1234")) << "switch off: nothing";
    f.ctx().controls.reload_changed_file.checked = true;
    f.clock.run_for(1000);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345")) << "switched on: the next tick reloads";

    // A stale request of a watch that was restarted since is dropped.
    f.hex_file("w.hex", 0x3456);
    // The age is taken before the restart, so the request below belongs to the watch as it was
    // before.
    const FileAge seen = f.stamps.age(f.path("w.hex"));
    f.files().restart_file_watch();
    // Calling the reload directly with that age and 1 leaves cell 0 at the value of the last
    // reload.
    f.files().reload_current_file(seen, 1);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345"));
}

TEST(FileWatch, NeverInsideACommandAndTakenWhenItEnds)
{
    FilesFixture f;
    f.ctx().controls.reload_changed_file.checked = true;
    f.load(f.hex_file("w.hex", 0x1234));
    f.ctx().busy = true;
    f.hex_file("w.hex", 0x2345);
    // Five seconds of ticks while busy only mark a reload as pending and leave the image as it is.
    f.clock.run_for(5000);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("1234"));
    EXPECT_TRUE(f.files().reload_pending);
    // Releasing the busy flag runs the pending reload at once, without waiting for a tick.
    f.ctx().release_busy();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345"));
    EXPECT_FALSE(f.files().reload_pending);
}

TEST(FileWatch, WaitsWhileAnEditorIsOpenAndIsTakenWhenItCloses)
{
    FilesFixture f;
    f.ctx().controls.reload_changed_file.checked = true;
    f.load(f.hex_file("w.hex", 0x1234));
    bool shown = false;
    // The hook runs while the editor is open: the file changes and five seconds pass inside it,
    // yet nothing is reread.
    f.core.editors.show_edit_form = [&](BufferEditor&) {
        shown = true;
        f.hex_file("w.hex", 0x2345);
        f.clock.run_for(5000);
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("1234"));
        EXPECT_TRUE(f.files().reload_pending);
        return false;
    };
    f.core.editors.edit_buffer();
    ASSERT_TRUE(shown);
    // Once the editor has closed, image access is released and the pending reload has been taken
    // without a further tick.
    EXPECT_FALSE(f.ctx().image_access);
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345"));
    EXPECT_FALSE(f.files().reload_pending);
}

TEST(FileWatch, AFailedReloadKeepsTheImageAndIsToldOnce)
{
    // Both a deleted file and a file rewritten with text that is no HEX make the reloads fail.
    for (bool remove : {false, true}) {
        FilesFixture f;
        f.ctx().controls.reload_changed_file.checked = true;
        f.load(f.hex_file("w.hex", 0x1234));
        const QString checksum = f.image().lab_checksum();
        if (remove)
            QFile::remove(f.path("w.hex"));
        else
            write_bytes(f.path("w.hex"), "being rewritten");
        // Five seconds give several failing ticks, yet only one notice is shown.
        f.clock.run_for(5000);
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("1234"));
        EXPECT_EQ(f.image().lab_checksum(), checksum);
        ASSERT_EQ(f.ui.messages.size(), 1u) << remove;
        EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("文件%1自动更新失败").arg(f.path("w.hex")));
        // Good again: taken over at the next tick.
        f.hex_file("w.hex", 0x2345);
        f.clock.run_for(1000);
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("2345"));
    }
}

TEST(FileWatch, OneWatchWhateverTheNumberOfLoadsAndSaves)
{
    FilesFixture f;
    // Counts the timers queued after start-up, so the checks below measure only the watch.
    const size_t idle = f.clock.pending();
    for (int i = 0; i < 5; ++i) {
        f.load(f.hex_file("w.hex", 0x1234));
        f.ui.save_answers.push_back(f.path("s.hex"));
        f.files().save_file();
    }
    // Five loads and five saves leave exactly one more timer: each restart replaces the watch
    // rather than adding another.
    EXPECT_EQ(f.clock.pending(), idle + 1);
    // Closing the form stops the watch and removes its timer.
    f.core.FormDestroy();
    EXPECT_FALSE(f.files().watching());
    EXPECT_EQ(f.clock.pending(), idle);
}

TEST(StartUpRead, TheLastFileIsReadAndWatchedBeforeTheBoardIsReset)
{
    AppFixture f;
    write_bytes(f.path("last.hex"), data_record(0, {0x34, 0x12}) + kEndRecord);
    f.write("torva-prog.ini", "[START]\nfilename=" + f.path("last.hex").toUtf8() + "\n[COMSET]\nCOM=ttyUSB0\n");
    qsizetype wire_at_checksum = -1;
    // Records how many wire events had happened when the checksum label first left its design
    // caption, that is, when the last file was checksummed.
    f.core.image.observe([&](ImageChange change) {
        if (change == ImageChange::Labels && f.core.image.lab_checksum() != QStringLiteral("校验和(checksum)  0xFFFF"))
            wire_at_checksum = f.machine.transcript.size();
    });
    f.core.start_up();
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("1234"));
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path("last.hex"));
    EXPECT_TRUE(f.core.files.watching());
    // Exactly one wire event, the port opening, came before the checksum, and raising DTR is the
    // last wire event.
    EXPECT_EQ(wire_at_checksum, 1) << "checksummed after the port opened and before DTR rose";
    EXPECT_EQ(f.machine.transcript.last(), QStringLiteral("dtr 1"));
}

TEST(StartUpRead, AMissingOrUnreadableLastFileLeavesTheBareCaption)
{
    // Both readers are tried on files that do not exist; this ini names no port.
    for (const char* name : {"gone.hex", "gone.bin"}) {
        AppFixture f;
        f.write("torva-prog.ini", "[START]\nfilename=" + f.path(name).toUtf8() + "\n");
        f.core.start_up();
        EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37"));
        EXPECT_FALSE(f.core.files.watching());
        EXPECT_TRUE(f.ui.messages.empty());
        EXPECT_TRUE(f.ui.error_reports.isEmpty());
        // The path is kept even though nothing was read.
        EXPECT_EQ(f.core.files.hex_file_name, f.path(name)) << "the path is kept and saved again";
    }
}

TEST(BoardSearchRereads, TheLoadedFileAfterTheModelChangesTheChipLayout)
{
    AppFixture f;
    f.core.start_up();
    write_bytes(f.path("in.hex"), data_record(0, {0x34, 0x12}) + kEndRecord);
    f.ui.open_answers.push_back(f.path("in.hex"));
    f.core.files.open_file();
    const QString checksum = f.core.image.lab_checksum();
    f.core.board_search.find_board(); // finds the board on ttyUSB0
    // Finding the board on its port leaves both the image and the checksum as they were.
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("1234"));
    EXPECT_EQ(f.core.image.lab_checksum(), checksum);
    // Choosing model 3 changes the chip layout; cell 0 still holding 1234 and the caption keeping
    // the path show that the loaded file was read again.
    f.core.board_search.choose_model(3);
    EXPECT_EQ(f.core.image.rom_cell(0), QStringLiteral("1234"));
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37  ") + f.path("in.hex"));
}

TEST(ChipChoice, LeavesTheBareCaption)
{
    FilesFixture f;
    f.load(f.hex_file("in.hex", 0x1234));
    // Choosing another chip drops the file's path from the caption.
    f.core.chip_selection.chip_text = QStringLiteral("12F629");
    f.core.chip_selection.select_chip();
    EXPECT_EQ(f.core.caption(), QStringLiteral("TORVA-PROG V2.37"));
}

} // namespace
