/*
 * Tests the serial-number settings window against an image fixture. Each test stores settings in
 * the image, builds a Window on the fixture's context and image, and drives its fields and buttons
 * directly. It then checks the controls' state, the messages the recording UI collected, and what
 * the image's serial settings hold afterwards. Each window is built after store(), because the
 * window's fields come from the image's stored settings. accept_settings reports whether the
 * window would close. apply_and_advance also steps the serial number in the image.
 */
#include "production/serial_settings_window.h"

#include "image/image_fixture.h"
#include "production/production_texts.h"

#include <gtest/gtest.h>

namespace {

using Window = SerialSettingsWindow;

// A chip's image with numbering switched on by the settings below.
struct WindowFixture : ImageFixture {
    // The defaults give 0x2000 program locations and 256 EEPROM bytes. OkChecksInTheirOrder relies
    // on this: 1FFF is the last program address that passes and 00FF the last EEPROM one.
    explicit WindowFixture(int chip_bit = 2, int64_t rom_size = 0x2000, int32_t eeprom_size = 256,
                           const Edition& ed = chinese_edition())
        : ImageFixture(chip_bit, rom_size, eeprom_size, ed)
    {
    }
    // Takes the settings by value, so only the copy is switched on. A test that wants numbering
    // off clears inc_enabled afterwards, as the first test does.
    void store(SerialNumberSettings s)
    {
        // store() always turns numbering on; a test wanting it off clears the flag after the call.
        s.inc_enabled = true;
        image.serial = s;
    }
    // Gives an empty string when nothing was shown, so a comparison fails instead of reading the
    // back of an empty list.
    QString last_message() const { return ui.messages.empty() ? QString() : ui.messages.back().text; }
};

// hex maps to inc_16bit: true opens the window in hex format, false in decimal. Fields not set
// here, such as inc_hiadd, inc_nohigh and inc_save, keep their defaults.
SerialNumberSettings settings(bool rom, bool eeprom, int32_t start, int32_t end, int32_t step, bool hex = true)
{
    SerialNumberSettings s;
    s.inc_rom = rom;
    s.inc_eeprom = eeprom;
    s.inc_start_add = start;
    s.inc_end_add = end;
    s.inc_step = step;
    s.inc_16bit = hex;
    return s;
}

TEST(SerialSettingsWindow, OpensInItsDesignStateWhileNumberingIsOff)
{
    WindowFixture f;
    // Every shown control differs from the design state: EEPROM instead of program memory, decimal
    // instead of hex, and the high-address box set. The first block of checks therefore proves
    // nothing stored is shown while numbering is off.
    SerialNumberSettings stored = settings(false, true, 0x10, 0x11, 10, false);
    stored.inc_hiadd = true;
    f.store(stored);
    f.image.serial.inc_enabled = false; // as a new blank image leaves it
    Window w(f.ctx, f.image);
    EXPECT_FALSE(w.numbering.checked);
    EXPECT_TRUE(w.rom_region.checked);
    EXPECT_TRUE(w.hex_format.checked);
    EXPECT_FALSE(w.from_high_address.checked);
    EXPECT_FALSE(w.labels_enabled);
    EXPECT_FALSE(w.start.enabled);
    EXPECT_TRUE(w.start.text.isEmpty());
    // Ticking the box shows the stored settings.
    w.numbering.checked = true;
    // The toggle follows the box as it now stands, so the box is set first.
    w.toggle_stored_settings();
    EXPECT_TRUE(w.eeprom_region.checked);
    EXPECT_FALSE(w.rom_region.checked);
    EXPECT_TRUE(w.decimal_format.checked);
    EXPECT_TRUE(w.from_high_address.checked);
    // Addresses show as four hex digits even in decimal format: start 0x10 gives "0010", while
    // step 10 shows as decimal "10".
    EXPECT_EQ(w.start.text, QStringLiteral("0010"));
    EXPECT_EQ(w.end.text, QStringLiteral("0011"));
    EXPECT_EQ(w.step.text, QStringLiteral("10"));
    EXPECT_TRUE(w.start.enabled);
    EXPECT_TRUE(w.labels_enabled);
    EXPECT_FALSE(w.ignore_high_byte.enabled) << "data EEPROM has no high byte";
    // Unticking empties and disables the fields again.
    w.numbering.checked = false;
    w.toggle_stored_settings();
    EXPECT_TRUE(w.step.text.isEmpty());
    EXPECT_FALSE(w.step.enabled);
}

TEST(SerialSettingsWindow, StepShowsInItsFormat)
{
    WindowFixture f;
    f.store(settings(true, false, 0, 0, 1));
    // Step 1 in hex shows with two digits as "01"; each temporary Window loads the newly stored
    // settings.
    EXPECT_EQ(Window(f.ctx, f.image).step.text, QStringLiteral("01"));
    f.store(settings(true, false, 0, 0, 10, false));
    EXPECT_EQ(Window(f.ctx, f.image).step.text, QStringLiteral("10"));
}

TEST(SerialSettingsWindow, RegionsPerCoreFormat)
{
    struct Case {
        int chip_bit;
        bool eeprom;
        bool id;
        bool ignore_high;
    };
    // Each row holds a core format, whether the EEPROM and ID regions are offered, and whether the
    // ignore-high-byte box is enabled and ticked. Formats 1 to 3 get 16 EEPROM bytes, the others
    // none.
    const Case cases[] = {{1, true, false, true}, {2, true, true, true}, {3, true, true, true},
                          {4, false, false, false}, {5, false, false, true}};
    for (const Case& c : cases) {
        WindowFixture f(c.chip_bit, 64, c.chip_bit <= 3 ? 16 : 0);
        // Neither program memory nor EEPROM is chosen. region() reads this as the ID where the
        // chip offers one and as program memory elsewhere.
        SerialNumberSettings stored = settings(false, false, 0, 0, 1); // the ID
        stored.inc_nohigh = true;
        f.store(stored);
        Window w(f.ctx, f.image);
        SCOPED_TRACE(c.chip_bit);
        EXPECT_EQ(w.eeprom_region.enabled, c.eeprom);
        EXPECT_EQ(w.id_region.enabled, c.id);
        // A stored region the chip does not offer opens as program memory.
        EXPECT_EQ(w.region(), c.id ? Window::Id : Window::Rom);
        // Checked only where the ID region is not open. For format 4 the stored inc_nohigh does
        // not show, since that box stays disabled and unticked.
        if (!c.id) {
            EXPECT_EQ(w.ignore_high_byte.enabled, c.ignore_high);
            EXPECT_EQ(w.ignore_high_byte.checked, c.ignore_high);
        }
    }
}

TEST(SerialSettingsWindow, OkChecksInTheirOrder)
{
    struct Case {
        Window::Region region;
        const char* start;
        const char* end;
        const char* step;
        ProductionText refusal; // IncCaption: accepted
    };
    // The order of checks is pinned by the rows that break two rules at once. "2000" to "000F"
    // reports the start outside, not the end before the start. "2000" with blank end and step
    // reports the blank step. In the ID region blank addresses pass once a step is typed.
    const Case cases[] = {
        {Window::Rom, "1FFF", "1FFF", "01", ProductionText::IncCaption},
        {Window::Rom, "2000", "2000", "01", ProductionText::IncStartOutsideRom},
        {Window::Rom, "1FFF", "2000", "01", ProductionText::IncEndOutsideRom},
        {Window::Rom, "0010", "000F", "01", ProductionText::IncEndBeforeStart},
        {Window::Rom, "2000", "000F", "01", ProductionText::IncStartOutsideRom},
        {Window::Eeprom, "0100", "0100", "01", ProductionText::IncStartOutsideEeprom},
        {Window::Eeprom, "00FF", "0100", "01", ProductionText::IncEndOutsideEeprom},
        {Window::Rom, "", "0001", "01", ProductionText::IncStartBlank},
        {Window::Rom, "0000", "", "01", ProductionText::IncEndBlank},
        {Window::Rom, "2000", "", "", ProductionText::IncStepBlank},
        {Window::Id, "", "", "", ProductionText::IncStepBlank},
        {Window::Id, "", "", "02", ProductionText::IncCaption},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        // A refusal must leave these stored values untouched, apart from inc_enabled, which
        // store() set.
        const SerialNumberSettings before = settings(true, false, 3, 4, 5);
        f.store(before);
        Window w(f.ctx, f.image);
        if (c.region == Window::Eeprom)
            w.choose_eeprom_region();
        if (c.region == Window::Id)
            w.choose_id_region();
        w.start.text = QString::fromLatin1(c.start);
        w.end.text = QString::fromLatin1(c.end);
        w.step.text = QString::fromLatin1(c.step);
        const bool closes = w.accept_settings();
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + " step " + c.step);
        EXPECT_EQ(closes, c.refusal == ProductionText::IncCaption);
        if (closes) {
            EXPECT_TRUE(f.ui.messages.empty());
            // The region chosen decides inc_rom and inc_eeprom; the ID region leaves both false.
            EXPECT_EQ(f.image.serial.inc_rom, c.region == Window::Rom);
            EXPECT_EQ(f.image.serial.inc_eeprom, c.region == Window::Eeprom);
        } else {
            // Each refusal shows exactly one error message.
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, chinese_edition().t(c.refusal));
            EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("出错"));
            EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Error);
            SerialNumberSettings unchanged = before;
            unchanged.inc_enabled = true;
            EXPECT_EQ(f.image.serial, unchanged) << "nothing stored";
        }
    }
}

// The tests expect a start of 2001 to be refused even though the chip has locations up to 0x2003.
// The message is the generic one, since none of the program-memory range messages applies.
TEST(SerialSettingsWindow, WhatThePartsMessagesDoNotCoverIsOutsideTheChip)
{
    // Program memory of 0x2004 locations: the grid lays out whole rows only.
    WindowFixture partial(2, 0x2004, 0);
    Window w(partial.ctx, partial.image);
    w.numbering.checked = true;
    w.toggle_stored_settings();
    w.start.text = QStringLiteral("2001");
    w.end.text = QStringLiteral("2002");
    EXPECT_FALSE(w.accept_settings());
    EXPECT_EQ(partial.last_message(), QStringLiteral("序号地址超出芯片范围"));

    // The ID chosen on a 14-bit chip, then a 12-bit chip chosen meanwhile.
    WindowFixture f(2, 64, 16);
    Window id(f.ctx, f.image);
    id.numbering.checked = true;
    id.toggle_stored_settings();
    id.choose_id_region();
    // The chip changes under an open window. Accepting then refuses the ID, and numbering was
    // never stored, so it stays off.
    choose_test_chip(f.chip, f.image, 1, 64, 16);
    EXPECT_FALSE(id.accept_settings());
    EXPECT_EQ(f.last_message(), QStringLiteral("序号地址超出芯片范围"));
    EXPECT_FALSE(f.image.serial.inc_enabled);
}

TEST(SerialSettingsWindow, IdRegionKeepsTheAddressesAndAdvancesTheIdOnTest)
{
    WindowFixture f(2, 64, 16);
    f.store(settings(true, false, 3, 4, 12, false));
    Window w(f.ctx, f.image);
    EXPECT_EQ(w.step.text, QStringLiteral("12"));
    // Switching to the ID converts the step: decimal 12 becomes 0C. Hex format is forced and the
    // address fields are cleared and disabled.
    w.choose_id_region();
    EXPECT_EQ(w.step.text, QStringLiteral("0C")) << "decimal 12 as hex";
    EXPECT_TRUE(w.hex_format.checked);
    EXPECT_FALSE(w.decimal_format.enabled);
    EXPECT_FALSE(w.start.enabled);
    EXPECT_TRUE(w.start.text.isEmpty());
    EXPECT_FALSE(w.from_high_address.enabled);
    f.image.set_lab_id1(QStringLiteral("0x00000001"));
    // The ID advances by the step: 1 + 0x0C = 0x0D, written back with eight hex digits.
    w.apply_and_advance();
    EXPECT_EQ(f.image.lab_id1(), QStringLiteral("0x0000000D"));
    // The stored addresses 3 and 4 survive although the fields were emptied for the ID.
    EXPECT_EQ(f.image.serial.inc_start_add, 3);
    EXPECT_EQ(f.image.serial.inc_end_add, 4);
    EXPECT_FALSE(f.image.serial.inc_rom);
    EXPECT_FALSE(f.image.serial.inc_eeprom);
    EXPECT_TRUE(f.image.serial.inc_16bit);
    // Back to program memory: the address fields open up empty.
    w.choose_rom_region();
    EXPECT_TRUE(w.start.enabled);
    EXPECT_TRUE(w.start.text.isEmpty());
    EXPECT_TRUE(w.decimal_format.enabled);
}

TEST(SerialSettingsWindow, FormatButtonsConvertTheStep)
{
    WindowFixture f;
    f.store(settings(true, false, 0, 0, 0xFF));
    Window w(f.ctx, f.image);
    // 0xFF is 255 in decimal, and the step field keeps only its first two digits, "25".
    w.show_in_decimal();
    EXPECT_EQ(w.step.text, QStringLiteral("25")) << "255 keeps its first two digits";
    w.step.text = QStringLiteral("99");
    // Typed decimal 99 becomes 0x63.
    w.show_in_hex();
    EXPECT_EQ(w.step.text, QStringLiteral("63"));
    w.step.text.clear();
    w.show_in_decimal();
    EXPECT_TRUE(w.step.text.isEmpty());
    // The step field takes digits of the format chosen.
    EXPECT_EQ(w.step_entry(u"a1"), QStringLiteral("1"));
    w.show_in_hex();
    EXPECT_EQ(w.step_entry(u"a1"), QStringLiteral("A1"));
    EXPECT_EQ(w.step_entry(u"a12"), std::nullopt);
    // address_entry is static: the x is dropped and the digits uppercased, 0x1f becoming 01F.
    EXPECT_EQ(Window::address_entry(u"0x1f"), QStringLiteral("01F"));
}

TEST(SerialSettingsWindow, OkWithTheBoxUntickedSwitchesNumberingOffOnly)
{
    WindowFixture f;
    f.store(settings(false, true, 1, 2, 3));
    Window w(f.ctx, f.image);
    w.numbering.checked = false;
    w.toggle_stored_settings();
    // Although the toggle emptied the fields, OK stores only inc_enabled = false; start 1, end 2
    // and step 3 stay as stored.
    EXPECT_TRUE(w.accept_settings());
    SerialNumberSettings expected = settings(false, true, 1, 2, 3);
    expected.inc_enabled = false;
    EXPECT_EQ(f.image.serial, expected);
}

// Ticks the enable box and types a program-memory range of location 0 with
// step 1, which holds 0005.
void number_location_0(WindowFixture& f, Window& w)
{
    f.image.set_rom_cell(0, QStringLiteral("0005"));
    w.numbering.checked = true;
    w.toggle_stored_settings();
    w.start.text = QStringLiteral("0000");
    w.end.text = QStringLiteral("0000");
    w.step.text = QStringLiteral("01");
}

TEST(SerialSettingsWindow, TestTwiceAdvancesAtOnce)
{
    WindowFixture f(2, 64, 16);
    Window w(f.ctx, f.image);
    number_location_0(f, w);
    // Each TEST press advances at once by the step of 1: 0005 becomes 0006, then 0007.
    w.apply_and_advance();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0006"));
    w.apply_and_advance();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0007"));
    EXPECT_TRUE(f.image.serial.inc_enabled);
    // Unticked, TEST only switches numbering off and advances nothing.
    w.numbering.checked = false;
    w.toggle_stored_settings();
    // With the box unticked, TEST stores numbering off and leaves location 0 at 0007.
    w.apply_and_advance();
    EXPECT_FALSE(f.image.serial.inc_enabled);
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0007"));
}

TEST(SerialSettingsWindow, RefusesWhileAChipCommandHoldsTheImageNotBetweenChips)
{
    // The English edition makes the expected information text readable.
    WindowFixture f(2, 64, 16, english_edition());
    Window w(f.ctx, f.image);
    number_location_0(f, w);
    {
        // While this access object lives, both OK and TEST refuse. Each shows the same information
        // message, hence two messages, and neither stores nor advances anything.
        ImageAccess access(f.ctx);
        EXPECT_FALSE(w.accept_settings());
        w.apply_and_advance();
    }
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("A chip command is running, try again later"));
    EXPECT_FALSE(f.image.serial.inc_enabled);
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0005"));
    // Between two chips of the automatic run the command holds busy only.
    f.ctx.busy = true;
    w.apply_and_advance();
    EXPECT_EQ(f.image.rom_cell(0), QStringLiteral("0006"));
    EXPECT_TRUE(f.image.serial.inc_enabled);
}

} // namespace
