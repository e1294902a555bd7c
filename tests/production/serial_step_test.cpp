/*
 * Tests serial_step, the per-chip advance of the serial number and the re-save of the current
 * image file, on the whole program in virtual time. ResaveFixture picks a small chip and writes
 * its image to a HEX file, or raw bytes for another name. It adopts that file as current with a
 * running watch and turns numbering and re-saving on. The tests then call core.serial.serial_step
 * once or twice. They check the image cell, the file as read back or byte for byte, whether the
 * watch runs, and the messages and error reports. Where the save is skipped or refused, the number
 * still advances in the image.
 */
#include "production/serial_step.h"

#include "image/hex_export.h"
#include "image/hex_fixture.h"
#include "image/image_texts.h"
#include "production/production_texts.h"
#include "support/app_fixture.h"
#include "support/file_bytes.h"

#include <QFile>

#include <functional>

namespace {

// The program with a small chip of the given core format and a HEX file of
// its image loaded; numbering on in program location 0, re-saving asked.
struct ResaveFixture : AppFixture {
    // Formats up to 3 get 16 EEPROM bytes and the others none. Format 4 cells take two hex digits
    // and the others four.
    explicit ResaveFixture(int chip_bit = 2, const QString& name = QStringLiteral("image.hex"),
                           const Edition& ed = chinese_edition())
        : AppFixture(ed)
    {
        choose_test_chip(core.chip_selection.rec, image(), chip_bit, 64, chip_bit <= 3 ? 16 : 0);
        image().set_rom_cell(0, chip_bit == 4 ? QStringLiteral("05") : QStringLiteral("0005"));
        image().set_rom_cell(9, chip_bit == 4 ? QStringLiteral("99") : QStringLiteral("0123"));
        // The file kind comes from the name: a HEX name gets an exported image, and any other gets
        // 64 bytes of 0x01, a current file that is not HEX.
        if (image_file_kind(path(name)) == ImageFileKind::IntelHex)
            EXPECT_TRUE(export_hex_file(image(), path(name)));
        else
            write_bytes(path(name), QByteArray(64, '\x01'));
        adopt(path(name));
        // Only program memory and re-saving are set; the tests show location 0 advancing from 0005
        // to 0006.
        image().serial = numbering();
    }
    static SerialNumberSettings numbering()
    {
        SerialNumberSettings s;
        s.inc_enabled = true;
        s.inc_rom = true;
        s.inc_save = true;
        return s;
    }
    BufferImage& image() { return core.image; }
    ImageFiles& files() { return core.files; }
    // The file becomes the current one, as a load makes it.
    void adopt(const QString& file)
    {
        files().hex_file_name = file;
        // The file must read back before the watch restarts, so later changes are judged against
        // this state.
        ASSERT_TRUE(files().read_current_file().ok());
        files().restart_file_watch();
    }
    // The file as the program would read it back.
    BufferImage read_back(const QString& file)
    {
        // The copy keeps the chip's layout, and clearing it leaves only what the file supplies.
        BufferImage copy(image());
        copy.clrbuffer();
        EXPECT_TRUE(read_image_file(copy, file).ok());
        return copy;
    }
    void expect_file_equals_image(const QString& file)
    {
        BufferImage back = read_back(file);
        EXPECT_EQ(back.buffer_rom(), image().buffer_rom());
        EXPECT_EQ(back.buffer_eeprom(), image().buffer_eeprom());
        EXPECT_EQ(back.lab_id1(), image().lab_id1());
        EXPECT_EQ(back.lab_fuse(1), image().lab_fuse(1));
    }
    // Another program rewrites the file: location 1 holds `word`, and the
    // file is longer, so that its age changes whatever the clock's resolution.
    void change_outside(const QString& file, int serial, int word)
    {
        // Words are written low byte first: serial 0x0010 gives 10 00 and word 0x0777 gives 77 07.
        // The record at 0x20 makes the file longer.
        write_bytes(file, data_record(0, {serial & 0xFF, serial >> 8, word & 0xFF, word >> 8}) +
                              data_record(0x20, {0, 0}) + kEndRecord);
    }
    QString t(ProductionText id) const { return core.ctx.ed.t(id); }
    QString t(ImageText id) const { return core.ctx.ed.t(id); }
};

TEST(SerialStep, AdvancesAndResavesAndTheWatchDoesNotReloadIt)
{
    for (int chip_bit : {1, 2, 3}) {
        ResaveFixture f(chip_bit);
        // With automatic reload on, a watch that took the step's own write for an outside change
        // would reload the file over the image.
        f.ctx().controls.reload_changed_file.checked = true;
        f.core.serial.serial_step();
        EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006")) << chip_bit;
        f.expect_file_equals_image(f.path("image.hex"));
        EXPECT_FALSE(f.files().changed_on_disk());
        EXPECT_TRUE(f.ui.messages.empty());
        EXPECT_TRUE(f.ui.error_reports.empty());

        // A reload would bring the file's cell back over this one.
        f.image().set_rom_cell(5, QStringLiteral("0ABC"));
        // Three seconds of virtual time let the watch run. Cell 5 keeping 0ABC shows the step's
        // write was not taken as an outside change.
        f.clock.run_for(3000);
        EXPECT_EQ(f.image().rom_cell(5), QStringLiteral("0ABC")) << chip_bit;

        f.core.serial.serial_step();
        // The second step writes again, so the file holds 0007.
        EXPECT_EQ(f.read_back(f.path("image.hex")).rom_cell(0), QStringLiteral("0007"));
    }
}

TEST(SerialStep, WithoutResavingOrNumberingNoFileIsWritten)
{
    ResaveFixture f;
    const QByteArray before = read_bytes(f.path("image.hex"));
    f.image().serial.inc_save = false;
    f.core.serial.serial_step();
    // With re-saving off the number still advances.
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006"));
    f.image().serial.inc_enabled = false;
    f.image().serial.inc_save = true;
    // With numbering off nothing advances and nothing is written.
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006"));
    EXPECT_EQ(read_bytes(f.path("image.hex")), before);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(SerialStep, SerialMemoriesAdvanceInTheImageOnly)
{
    // Formats 4 and 5 advance in the image, while the file's bytes stay as they were and no
    // message or error appears.
    for (int chip_bit : {4, 5}) {
        ResaveFixture f(chip_bit);
        const QByteArray before = read_bytes(f.path("image.hex"));
        f.core.serial.serial_step();
        EXPECT_EQ(f.image().rom_cell(0), chip_bit == 4 ? QStringLiteral("06") : QStringLiteral("0006"));
        EXPECT_EQ(read_bytes(f.path("image.hex")), before);
        EXPECT_TRUE(f.ui.messages.empty());
        EXPECT_TRUE(f.ui.error_reports.empty());
    }
}

// The watch restarts only from a file the step has written: for a serial
// memory, or a step that writes nothing, the watch goes on as it was (here:
// stopped, so that a restart shows).
TEST(SerialStep, RestartsTheFileWatchOnlyAfterWritingTheFile)
{
    struct Case {
        const char* name;
        int chip_bit;
        const char* file;
        std::function<void(ResaveFixture&)> before;
        bool writes;
    };
    const auto nothing = [](ResaveFixture&) {};
    const Case cases[] = {
        {"re-saved", 2, "image.hex", nothing, true},
        {"8-bit serial memory", 4, "image.hex", nothing, false},
        {"16-bit serial memory", 5, "image.hex", nothing, false},
        {"re-saving off", 2, "image.hex", [](ResaveFixture& f) { f.image().serial.inc_save = false; }, false},
        {"numbering off", 2, "image.hex", [](ResaveFixture& f) { f.image().serial.inc_enabled = false; }, false},
        {"no current file", 2, "image.hex", [](ResaveFixture& f) { f.files().hex_file_name.clear(); }, false},
        {"not a HEX file", 2, "image.bin", nothing, false},
        {"changed outside, automatic update off", 2, "image.hex",
         [](ResaveFixture& f) { f.change_outside(f.path("image.hex"), 0x0010, 0x0777); }, false},
        {"changed outside and unreadable", 2, "image.hex",
         [](ResaveFixture& f) {
             f.ctx().controls.reload_changed_file.checked = true;
             QFile::remove(f.path("image.hex"));
         },
         false},
        {"the write fails", 2, "image.hex", [](ResaveFixture& f) { f.image().set_rom_cell(20, QStringLiteral("zz")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResaveFixture f(c.chip_bit, QString::fromLatin1(c.file));
        c.before(f);
        // The watch is stopped after setup, so watching() is true only if the step restarted it.
        f.files().stop_file_watch();
        f.core.serial.serial_step();
        EXPECT_EQ(f.files().watching(), c.writes);
    }
}

// HEX text in a raw image's place would be read back as raw bytes.
TEST(SerialStep, ANonHexFileIsNeverWrittenAndTheUserIsToldOnce)
{
    ResaveFixture f(2, QStringLiteral("image.bin"));
    const QByteArray before = read_bytes(f.path("image.bin"));
    const QString serial = f.image().rom_cell(0);
    f.core.serial.serial_step();
    // Two steps give one message: the user is told once, while the number still advances in the
    // image.
    f.core.serial.serial_step();
    EXPECT_NE(f.image().rom_cell(0), serial);
    EXPECT_EQ(read_bytes(f.path("image.bin")), before);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("当前文件不是HEX文件，序号没有保存到文件"));
    EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::None);

    // The English edition shows the same notice in its own words.
    ResaveFixture en(2, QStringLiteral("image.bin"), english_edition());
    en.core.serial.serial_step();
    ASSERT_EQ(en.ui.messages.size(), 1u);
    EXPECT_EQ(en.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(en.ui.messages[0].text,
              QStringLiteral("The current file is not a HEX file; the serial number was not saved to it"));
}

TEST(SerialStep, WithoutACurrentFileTheNumberAdvancesAndTheErrorIsReported)
{
    ResaveFixture f;
    // Without a current file the number advances and the failure goes to the error reports, not a
    // message box.
    f.files().hex_file_name.clear();
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006"));
    EXPECT_EQ(f.ui.error_reports, QStringList{f.t(ProductionText::ResaveNoFileText)});
}

TEST(SerialStep, AFailedWriteIsReportedAndTheOldFileStays)
{
    ResaveFixture f;
    const QByteArray before = read_bytes(f.path("image.hex"));
    f.image().set_rom_cell(20, QStringLiteral("zz")); // a cell no HEX file can hold
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006"));
    EXPECT_EQ(read_bytes(f.path("image.hex")), before);
    // The error report is the file path, ": ", then the damaged-save text.
    EXPECT_EQ(f.ui.error_reports, QStringList{f.path("image.hex") + ": " + f.t(ImageText::SaveDamagedText)});
}

TEST(SerialStep, AFileChangedOutsideWithAutomaticUpdateIsReadThenNumberedAndSaved)
{
    ResaveFixture f;
    // With automatic update on, the step first reads the changed file: serial 0x0010 plus 1 gives
    // 0011, and cell 1 takes 0777 from it. Only then is the file saved.
    f.ctx().controls.reload_changed_file.checked = true;
    f.change_outside(f.path("image.hex"), 0x0010, 0x0777);
    ASSERT_TRUE(f.files().changed_on_disk());
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0011"));
    EXPECT_EQ(f.image().rom_cell(1), QStringLiteral("0777"));
    f.expect_file_equals_image(f.path("image.hex"));
    EXPECT_FALSE(f.files().changed_on_disk());
    EXPECT_TRUE(f.ui.messages.empty());
    // Afterwards the watch neither reports nor reloads anything.
    f.clock.run_for(3000);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0011"));
}

TEST(SerialStep, AFileChangedOutsideWithoutAutomaticUpdateIsNeitherReadNorOverwritten)
{
    ResaveFixture f;
    // With automatic update off the file is neither read nor written. Two steps take the image's
    // own 0005 to 0007, cell 1 keeps the image's 3FFF, and one notice covers both steps.
    f.change_outside(f.path("image.hex"), 0x0010, 0x0777);
    const QByteArray outside = read_bytes(f.path("image.hex"));
    f.core.serial.serial_step();
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0007"));
    EXPECT_EQ(f.image().rom_cell(1), QStringLiteral("3FFF"));
    EXPECT_EQ(read_bytes(f.path("image.hex")), outside);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(f.ui.messages[0].text,
              QStringLiteral("文件%1已在程序外被修改，序号没有保存到文件").arg(f.path("image.hex")));

    ResaveFixture en(2, QStringLiteral("image.hex"), english_edition());
    en.change_outside(en.path("image.hex"), 0x0010, 0x0777);
    en.core.serial.serial_step();
    ASSERT_EQ(en.ui.messages.size(), 1u);
    EXPECT_EQ(en.ui.messages[0].text,
              QStringLiteral("File %1 was changed outside the program; the serial number was not saved to it")
                  .arg(en.path("image.hex")));
}

TEST(SerialStep, AChangedFileThatCannotBeReadIsNotOverwritten)
{
    ResaveFixture f;
    // Automatic update is on, but the file is gone, so the read fails and one reload-failed
    // message shows.
    f.ctx().controls.reload_changed_file.checked = true;
    ASSERT_TRUE(QFile::remove(f.path("image.hex")));
    f.core.serial.serial_step();
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0006"));
    EXPECT_FALSE(QFile::exists(f.path("image.hex")));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, f.t(ImageText::ReloadFailedText).arg(f.path("image.hex")));
    // The watch does not tell it again, and the next chip's step does not write it either.
    f.clock.run_for(3000);
    EXPECT_EQ(f.ui.messages.size(), 1u);
    f.core.serial.serial_step();
    EXPECT_FALSE(QFile::exists(f.path("image.hex")));
    EXPECT_EQ(f.image().rom_cell(0), QStringLiteral("0007"));

    // A half-written file the reader takes nothing from is not overwritten either.
    write_bytes(f.path("image.hex"), QByteArray(":0000"));
    f.core.serial.serial_step();
    EXPECT_EQ(read_bytes(f.path("image.hex")), QByteArray(":0000"));
}

} // namespace
