#pragma once
#include "catalogue/board_model.h"
#include "image/serial_number_settings.h"

#include <QString>

#include <cstdint>

struct Edition;
class Ui;

// What the program remembers between runs, in "torva-prog.ini" beside it.
struct Settings {
    // START
    QString chip_type = QStringLiteral("16F877A");
    QString chip_mode; // the family box's text; the edition's all-chips family by default
    QString filename;
    // COMSET
    QString com = QStringLiteral("COM1");
    // INC
    SerialNumberSettings serial;
    // START
    int32_t prog_type = default_prog_type;
    bool mute = true;
    bool fast = false; // no message box after programming
    bool n35 = false;  // automatic file update
    int32_t chip_in_time = 1;

    bool operator==(const Settings&) const = default;
};

// The settings file of the program in program_dir.
QString settings_path(const QString& program_dir);

// The defaults, with the edition's all-chips family.
Settings default_settings(const Edition& ed);

// Reads every key; a missing file, section or key, or a malformed value, gives
// the default. Values the program cannot use are held to what it can:
// chip_in_time to 1..10, serial-number addresses outside 0..FFFF and a step
// outside what the serial-number window accepts go back to their defaults.
Settings read_settings(const QString& path, const Edition& ed);

// Writes every key in the edition's order (a new file gets its sections and
// keys in that order); whatever else the file holds stays. The file is written
// whole or not at all: throws IniWriteError naming the file.
void write_settings(const QString& path, const Settings& s, const Edition& ed);

// write_settings, with a failure reported to the user; false when it failed.
bool save_settings(const QString& path, const Settings& s, const Edition& ed, Ui& ui);
