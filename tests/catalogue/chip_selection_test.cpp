/*
 * Tests ChipSelection, which ties family and chip choices to the catalogue files in the program
 * folder. It fills the chip record, sets control states, and may ask for a socket picture. The
 * fixture builds a Context over a temporary folder with a virtual clock and a recording UI. It
 * replaces the clrwindows, clrbuffer and picture callbacks with log entries, so tests can check
 * which side effects fire and in what order. Catalogue file names start with the model number held
 * in prog_type, as in 3-chip0.ini.
 */
#include "catalogue/catalogue_texts.h"
#include "catalogue/chip_selection.h"
#include "catalogue/socket_picture.h"
#include "state/context.h"
#include "state/edition.h"
#include "support/recording_ui.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

const Edition& chinese_edition();
const Edition& english_edition();

namespace {

// A program folder with a small catalogue for model N.
struct CatalogueFixture {
    // Members initialise in declaration order, so dir, clock, ui and prog_type exist before ctx
    // and sel use them; tests change prog_type after construction and the selection follows.
    explicit CatalogueFixture(const Edition& ed = chinese_edition()) : ctx{clock, ui, ed, dir.path()}, sel(ctx, prog_type)
    {
        sel.clrwindows = [this] { log << "clrwindows"; };
        sel.clrbuffer = [this] { log << "clrbuffer"; };
        sel.show_socket_picture = [this] { log << "picture"; };
    }
    // ASSERT_TRUE in a void helper returns only from write, not from the calling test.
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // select_chip reads chip_text, so it must be set first.
    void choose(const QString& chip)
    {
        sel.chip_text = chip;
        sel.select_chip();
    }

    QTemporaryDir dir;
    VirtualClock clock;
    RecordingUi ui;
    int prog_type = 3;
    Context ctx;
    ChipSelection sel;
    QStringList log;
};

TEST(ChipLookup, FirstParameterFileWithANonZeroRomSizeGivesEveryKey)
{
    CatalogueFixture f;
    // File 0 lists the chip with ROMsize 0 and file 1 has no ROMsize at all, so the search passes
    // both.
    f.write("3-chip0.ini", "[16F84A]\nROMsize=0\nEEPROMsize=11\n[X]\nROMsize=abc\n");
    f.write("3-chip1.ini", "[16F84A]\nEEPROMsize=22\n");
    f.write("3-chip2.ini", "[16F84A]\nROMsize=$400\nCHIPbit=2\n[X]\nROMsize=16\n");
    f.write("3-chip6.ini", "[Y]\nROMsize=0x20\n");
    f.choose("16F84A");
    // File 2 is the first with a non-zero ROMsize; the record is filled from it alone, so $400
    // gives 1024 and EEPROMsize stays 256.
    EXPECT_EQ(f.sel.parameter_file_of("16F84A"), 2);
    EXPECT_EQ(f.sel.rec.rom_size, 1024);
    EXPECT_EQ(f.sel.rec.eeprom_size, 256) << "keys of lower files do not count";
    EXPECT_EQ(f.sel.parameter_file_of("X"), 2) << "abc counts as 0 in the search";
    // Y is only in file 6, so the absent files 3 to 5 do not stop the search.
    EXPECT_EQ(f.sel.parameter_file_of("Y"), 6);
    f.choose("Y");
    EXPECT_EQ(f.sel.rec.rom_size, 32);
    // A chip in no file gets the default record.
    f.choose("Nowhere");
    EXPECT_EQ(f.sel.rec.rom_size, 8192);
    EXPECT_EQ(f.sel.rec.chip_bit, 2);
    EXPECT_EQ(f.sel.rec.eeprom_size, 256);
}

TEST(ChipChoice, ControlsPerCoreFormat)
{
    struct Case {
        const char* section;
        bool blank, erase, wr_ee, wr_id, cal, band, verify;
    } cases[] = {
        {"[C]\nCHIPbit=2\nEEPROMsize=128\n", true, true, true, true, false, false, true},
        {"[C]\nCHIPbit=2\nEEPROMsize=0\nCALword=1\nBandGap=1\n", true, true, false, true, true, true, true},
        {"[C]\nCHIPbit=1\nEEPROMsize=0\nFlashChip=0\n", true, false, false, true, false, false, true},
        {"[C]\nCHIPbit=4\nEEPROMsize=0\n", false, false, false, false, false, false, false},
        {"[C]\nCHIPbit=5\nEEPROMsize=16\n", false, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        CatalogueFixture f;
        // ROMsize=64 makes file 0 the match for C.
        f.write("3-chip0.ini", QByteArray(c.section) + "ROMsize=64\n");
        // Starting with blank check and the two ICSP options in the opposite state shows that the
        // chip choice overrides what the user set.
        f.ctx.controls.CheckBox_blank.checked = false; // the user had unticked it
        f.ctx.controls.UseVPPFirstProgramEntry1.checked = true;
        f.ctx.controls.N_autoprog.checked = true;
        // With CHIPbit 2, blank, erase and ID writing are on, and EEPROM writing needs a non-zero
        // EEPROMsize. CALword=1 and BandGap=1 enable calibration and the band-gap label. CHIPbit 1
        // with FlashChip=0 loses erase. CHIPbit 4 and 5 lose blank, erase, ID and verify, while
        // CHIPbit 5 still writes its EEPROM.
        f.choose("C");
        const Controls& k = f.ctx.controls;
        EXPECT_EQ(k.CheckBox_blank.checked, c.blank) << c.section;
        EXPECT_EQ(k.blank_check.button.enabled, c.blank) << c.section;
        EXPECT_EQ(k.CheckBox_erase.checked, c.erase) << c.section;
        EXPECT_EQ(k.erase.button.enabled, c.erase) << c.section;
        EXPECT_EQ(k.CheckBox_wr_ee.checked, c.wr_ee) << c.section;
        EXPECT_EQ(k.write_eeprom.enabled, c.wr_ee) << c.section;
        EXPECT_EQ(k.CheckBox_wr_id.checked, c.wr_id) << c.section;
        EXPECT_EQ(k.lab_cal.enabled, c.cal) << c.section;
        EXPECT_EQ(k.calibration.button.enabled, c.cal) << c.section;
        EXPECT_EQ(k.lab_band.enabled, c.band) << c.section;
        EXPECT_EQ(k.verify.button.enabled, c.verify) << c.section;
        EXPECT_FALSE(k.UseVPPFirstProgramEntry1.checked);
        EXPECT_FALSE(k.N_autoprog.checked);
        EXPECT_FALSE(k.automatic_run.enabled);
        EXPECT_EQ(f.log, (QStringList{"clrwindows", "clrbuffer"})) << "model 3 shows no picture";
    }
}

TEST(ChipChoice, SocketPictureForModels1And2Only)
{
    for (int model : {1, 2, 3, 4}) {
        CatalogueFixture f;
        f.prog_type = model;
        // No catalogue file is written, so the chip gets the default record; the picture request
        // depends only on model and flags.
        f.choose("16F628A");
        EXPECT_EQ(f.log.contains("picture"), model <= 2) << model;
        f.log.clear();
        f.sel.skip_socket_picture = true;
        f.choose("16F628A");
        EXPECT_FALSE(f.log.contains("picture"));
        EXPECT_FALSE(f.sel.skip_socket_picture) << "the flag serves one choice";
        // Ticking N_chip_not suppresses the picture for as long as it stays ticked, unlike the
        // one-shot flag.
        f.ctx.controls.N_chip_not.checked = true;
        f.choose("16F628A");
        EXPECT_FALSE(f.log.contains("picture"));
    }
}

TEST(FamilyChoice, ListsDefaultsAndTheSerialEepromRefusal)
{
    for (const Edition* ed : {&chinese_edition(), &english_edition()}) {
        for (int model : {1, 2, 3, 4}) {
            CatalogueFixture f(*ed);
            f.prog_type = model;
            // Both an EEPROM list and a chip list exist, so the items show which file each path
            // read.
            f.write(QString::number(model) + "-eeprom.ini", "[24xx01]\n[24xx02]\n");
            f.write(QString::number(model) + "-chip.ini", "[16F877A]\n[12F629]\n");
            f.sel.family_text = ed->t(CatalogueText::FamilySerialEeprom);
            f.sel.select_family();
            // Models 1 and 4 refuse the serial EEPROM family: it falls back to all chips, the chip
            // file's first entry is selected, and a message appears only if the edition defines
            // one.
            if (model == 1 || model == 4) {
                EXPECT_EQ(f.sel.family_text, ed->t(CatalogueText::FamilyAll));
                EXPECT_EQ(f.sel.family_index, ChipSelection::all_chips_family);
                EXPECT_EQ(f.sel.chip_items, (QStringList{"16F877A", "12F629"}));
                EXPECT_EQ(f.sel.chip_text, QStringLiteral("16F877A"));
                EXPECT_EQ(f.ui.messages.size(), ed->serial_eeprom_refusal_message ? 1u : 0u);
                if (!f.ui.messages.empty()) {
                    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("本编程器暂时不支持串行EEPROM"));
                }
            } else {
                EXPECT_EQ(f.sel.chip_items, (QStringList{"24xx01", "24xx02"}));
                EXPECT_EQ(f.sel.chip_text, QStringLiteral("24xx01"));
                EXPECT_TRUE(f.ui.messages.empty());
            }
            // program_type loads the serial-EEPROM list for every model, without refusal.
            f.sel.family_text = ed->t(CatalogueText::FamilySerialEeprom);
            f.sel.chip_text = QStringLiteral("24xx02");
            f.ui.messages.clear();
            f.sel.program_type();
            EXPECT_EQ(f.sel.chip_items, (QStringList{"24xx01", "24xx02"}));
            EXPECT_EQ(f.sel.chip_text, QStringLiteral("24xx02"));
            EXPECT_TRUE(f.ui.messages.empty());
        }
    }
}

TEST(FamilyChoice, DefaultChipsAndUnknownFamilyTexts)
{
    CatalogueFixture f;
    // Default chip per family item in order; with no list files the list is empty but chip_text is
    // still set.
    const char* defaults[] = {"10F200", "12F629", "18F452", "24xx01", "16F877A"};
    const QStringList items = f.sel.family_items();
    ASSERT_EQ(items.size(), 5);
    for (int i = 0; i < 5; ++i) {
        f.sel.family_text = items[i];
        f.sel.select_family();
        EXPECT_EQ(f.sel.chip_text, QString::fromLatin1(defaults[i]));
        EXPECT_TRUE(f.sel.chip_items.isEmpty()) << "a missing list file gives an empty list";
    }
    // A family text of the other edition loads nothing and selects nothing.
    f.sel.chip_items = QStringList{"keep"};
    f.sel.chip_text = QStringLiteral("12F675");
    f.sel.family_text = QStringLiteral("All Chip");
    f.log.clear();
    f.sel.select_family();
    EXPECT_TRUE(f.log.isEmpty());
    // program_type keeps the list and selects the saved 12F675, firing both clear callbacks but no
    // picture for model 3.
    f.sel.program_type();
    EXPECT_EQ(f.sel.chip_items, QStringList{"keep"});
    EXPECT_EQ(f.log, (QStringList{"clrwindows", "clrbuffer"})) << "the saved chip is still selected";
}

TEST(ProgramType, ModelDependentMenus)
{
    struct Case {
        int model;
        bool n23, picture, icsp;
    } cases[] = {{1, false, true, true}, {2, true, true, true}, {3, true, false, true}, {4, true, false, false}};
    for (const auto& c : cases) {
        CatalogueFixture f;
        f.prog_type = c.model;
        f.sel.skip_socket_picture = true;
        f.sel.program_type();
        const Controls& k = f.ctx.controls;
        EXPECT_EQ(k.firmware_upgrade.enabled, c.n23) << c.model;
        EXPECT_EQ(k.socket_picture.enabled, c.picture) << c.model;
        EXPECT_EQ(k.N_chip_not.enabled, c.picture) << c.model;
        EXPECT_EQ(k.N_ICSP.enabled, c.icsp) << c.model;
        EXPECT_EQ(k.N_autoprog.enabled, c.icsp) << c.model;
    }
    // Switching from the development board back to a programmer enables them again.
    CatalogueFixture back;
    back.prog_type = 4;
    back.sel.program_type();
    back.prog_type = 1;
    back.sel.skip_socket_picture = true;
    back.sel.program_type();
    EXPECT_TRUE(back.ctx.controls.N_ICSP.enabled);
    EXPECT_TRUE(back.ctx.controls.N_autoprog.enabled);
    EXPECT_FALSE(back.ctx.controls.firmware_upgrade.enabled);

    CatalogueFixture f;
    // Model 7 is none of 1 to 4, and the preset false flag is left as it was.
    f.prog_type = 7;
    f.ctx.controls.firmware_upgrade.enabled = false;
    f.sel.program_type();
    EXPECT_FALSE(f.ctx.controls.firmware_upgrade.enabled) << "another model leaves the menus";
}

TEST(SocketPicture, ChoiceByValueAndIcsp)
{
    Tchip_param rec;
    struct Case {
        int value, pins, pin1;
        bool rotated;
    } cases[] = {{8, 8, 13, false},    {14, 14, 13, false}, {18, 18, 2, false},  {20, 20, 11, false},
                 {28, 28, 1, false},   {40, 40, 1, false},  {811, 8, 11, false}, {816, 8, 16, false},
                 {821, 8, 21, true},   {836, 8, 36, true},  {1411, 14, 11, false}, {12, 20, 11, false}};
    for (const auto& c : cases) {
        rec.socket_image = c.value;
        const SocketPicture p = choose_socket_picture(rec, false, "16F84A", chinese_edition());
        EXPECT_EQ(p.placement.pins, c.pins) << c.value;
        EXPECT_EQ(p.placement.pin1_socket_pin, c.pin1) << c.value;
        EXPECT_EQ(p.placement.rotated, c.rotated) << c.value;
        EXPECT_FALSE(p.placement.icsp);
        EXPECT_EQ(p.caption, QStringLiteral("器件16F84A的插放图:"));
    }
    // The ICSP argument alone switches placement; the English caption puts the chip name in
    // brackets.
    EXPECT_TRUE(choose_socket_picture(rec, true, "16F8", chinese_edition()).placement.icsp);
    EXPECT_EQ(choose_socket_picture(rec, true, "16F8", english_edition()).caption,
              QStringLiteral("chip[16F8]in the ICSP Mode"));
    // icsp_only overrides the false argument and switches to the ICSP-only caption in both
    // editions.
    rec.icsp_only = true;
    const SocketPicture only = choose_socket_picture(rec, false, "18F2", chinese_edition());
    EXPECT_TRUE(only.placement.icsp);
    EXPECT_EQ(only.caption, QStringLiteral("器件18F2只能ICSP下载"));
    EXPECT_EQ(choose_socket_picture(rec, false, "18F2", english_edition()).caption,
              QStringLiteral("chip[18F2] requires ICSP Mode"));
}

} // namespace
