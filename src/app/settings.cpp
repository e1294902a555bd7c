/*
 * Reads and writes the program's remembered settings in an INI file through IniFile, under the
 * START, COMSET and INC sections. Reading starts from the edition's defaults, so an absent or
 * malformed key keeps its default. hold_to_usable then resets out-of-range serial-number values
 * and clamps the chip-in time. Writing sets every key in an order that depends on the edition and
 * commits the file in one update call. save_settings turns a write failure into an error report
 * for the user.
 */
#include "app/settings.h"

#include "catalogue/catalogue_texts.h"
#include "platform/ini_file.h"
#include "platform/ui.h"
#include "production/production_state.h"
#include "state/edition.h"

#include <QDir>

#include <algorithm>

namespace {

// Section names as they appear in brackets in the INI file; reading and writing must use the same
// three.
const QString start_section = QStringLiteral("START");
const QString com_section = QStringLiteral("COMSET");
const QString inc_section = QStringLiteral("INC");

// The serial-number window's address fields hold four hexadecimal digits.
constexpr int32_t max_inc_address = 0xFFFF;
// The advance needs a single carry at most: the window's two-digit step field.
constexpr int32_t max_inc_step_hex = 0xFF;
// Decimal stepping allows two decimal digits, so 99 is the largest step; hexadecimal stepping
// allows two hex digits, up to 0xFF.
constexpr int32_t max_inc_step_decimal = 99;

// Each out-of-range serial-number value goes back to the default of a fresh Settings rather than
// to the nearest limit. A file holding inc_step 150 with inc_16bit false gets the default step
// back, not 99.
void hold_to_usable(Settings& s)
{
    const Settings def;
    if (s.serial.inc_start_add < 0 || s.serial.inc_start_add > max_inc_address)
        s.serial.inc_start_add = def.serial.inc_start_add;
    if (s.serial.inc_end_add < 0 || s.serial.inc_end_add > max_inc_address)
        s.serial.inc_end_add = def.serial.inc_end_add;
    // The step limit depends on inc_16bit, so that flag must already be read before this check
    // runs. A step of 0xA0 (160) passes in hex mode but is reset in decimal mode.
    const int32_t max_step = s.serial.inc_16bit ? max_inc_step_hex : max_inc_step_decimal;
    if (s.serial.inc_step < 0 || s.serial.inc_step > max_step)
        s.serial.inc_step = def.serial.inc_step;
    // Held like the insertion-count window's track bar holds it.
    s.chip_in_time = std::clamp(s.chip_in_time, min_chip_in_time, max_chip_in_time);
}

} // namespace

QString settings_path(const QString& program_dir)
{
    return QDir(program_dir).filePath(QStringLiteral("torva-prog.ini"));
}

Settings default_settings(const Edition& ed)
{
    Settings s;
    // chip_mode stores the family box's displayed text, so its default is the edition's translated
    // all-chips text rather than an index.
    s.chip_mode = ed.t(CatalogueText::FamilyAll);
    return s;
}

Settings read_settings(const QString& path, const Edition& ed)
{
    const IniFile ini(path);
    // Every read below passes the current value as its fallback, so starting from the defaults is
    // what makes a missing key keep its default.
    Settings s = default_settings(ed);

    s.chip_type = ini.read_string(start_section, QStringLiteral("chip_type"), s.chip_type);
    s.chip_mode = ini.read_string(start_section, QStringLiteral("chip_mode"), s.chip_mode);
    s.filename = ini.read_string(start_section, QStringLiteral("filename"), s.filename);
    s.com = ini.read_string(com_section, QStringLiteral("COM"), s.com);

    s.serial.inc_start_add = ini.read_integer(inc_section, QStringLiteral("inc_start_add"), s.serial.inc_start_add);
    s.serial.inc_end_add = ini.read_integer(inc_section, QStringLiteral("inc_end_add"), s.serial.inc_end_add);
    s.serial.inc_step = ini.read_integer(inc_section, QStringLiteral("inc_step"), s.serial.inc_step);
    s.serial.inc_enabled = ini.read_bool(inc_section, QStringLiteral("inc_enabled"), s.serial.inc_enabled);
    s.serial.inc_rom = ini.read_bool(inc_section, QStringLiteral("inc_rom"), s.serial.inc_rom);
    s.serial.inc_eeprom = ini.read_bool(inc_section, QStringLiteral("inc_eeprom"), s.serial.inc_eeprom);
    s.serial.inc_hiadd = ini.read_bool(inc_section, QStringLiteral("inc_hiadd"), s.serial.inc_hiadd);
    s.serial.inc_nohigh = ini.read_bool(inc_section, QStringLiteral("inc_nohigh"), s.serial.inc_nohigh);
    s.serial.inc_16bit = ini.read_bool(inc_section, QStringLiteral("inc_16bit"), s.serial.inc_16bit);
    s.serial.inc_save = ini.read_bool(inc_section, QStringLiteral("inc_save"), s.serial.inc_save);

    s.prog_type = ini.read_integer(start_section, QStringLiteral("prog_type"), s.prog_type);
    s.mute = ini.read_bool(start_section, QStringLiteral("mute"), s.mute);
    s.fast = ini.read_bool(start_section, QStringLiteral("fast"), s.fast);
    s.n35 = ini.read_bool(start_section, QStringLiteral("n35"), s.n35);
    s.chip_in_time = ini.read_integer(start_section, QStringLiteral("chip_in_time"), s.chip_in_time);

    hold_to_usable(s);
    return s;
}

void write_settings(const QString& path, const Settings& s, const Edition& ed)
{
    // The writes below only change ini; the file is written by update at the end, whole or not at
    // all.
    IniFile ini(path);
    ini.write_string(com_section, QStringLiteral("COM"), s.com);

    ini.write_string(start_section, QStringLiteral("chip_mode"), s.chip_mode);
    ini.write_string(start_section, QStringLiteral("chip_type"), s.chip_type);
    ini.write_string(start_section, QStringLiteral("filename"), s.filename);
    ini.write_integer(start_section, QStringLiteral("prog_type"), s.prog_type);
    ini.write_bool(start_section, QStringLiteral("mute"), s.mute);
    // The edition decides whether fast or n35 comes first, and in a new file this fixes their
    // order within START.
    if (ed.settings_fast_before_n35) {
        ini.write_bool(start_section, QStringLiteral("fast"), s.fast);
        ini.write_bool(start_section, QStringLiteral("n35"), s.n35);
    } else {
        ini.write_bool(start_section, QStringLiteral("n35"), s.n35);
        ini.write_bool(start_section, QStringLiteral("fast"), s.fast);
    }
    ini.write_integer(start_section, QStringLiteral("chip_in_time"), s.chip_in_time);

    ini.write_integer(inc_section, QStringLiteral("inc_start_add"), s.serial.inc_start_add);
    ini.write_integer(inc_section, QStringLiteral("inc_end_add"), s.serial.inc_end_add);
    ini.write_integer(inc_section, QStringLiteral("inc_step"), s.serial.inc_step);
    ini.write_bool(inc_section, QStringLiteral("inc_enabled"), s.serial.inc_enabled);
    ini.write_bool(inc_section, QStringLiteral("inc_rom"), s.serial.inc_rom);
    ini.write_bool(inc_section, QStringLiteral("inc_eeprom"), s.serial.inc_eeprom);
    ini.write_bool(inc_section, QStringLiteral("inc_hiadd"), s.serial.inc_hiadd);
    ini.write_bool(inc_section, QStringLiteral("inc_nohigh"), s.serial.inc_nohigh);
    ini.write_bool(inc_section, QStringLiteral("inc_16bit"), s.serial.inc_16bit);
    ini.write_bool(inc_section, QStringLiteral("inc_save"), s.serial.inc_save);

    ini.update();
}

// Only IniWriteError is caught, and its message is shown through ui.error_report; any other
// exception passes through to the caller.
bool save_settings(const QString& path, const Settings& s, const Edition& ed, Ui& ui)
{
    try {
        write_settings(path, s, ed);
        return true;
    } catch (const IniWriteError& e) {
        ui.error_report(QString::fromStdString(e.what()));
        return false;
    }
}
