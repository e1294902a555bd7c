#pragma once
#include <QString>

class Clock;
class Ui;
struct Edition;

// What every subsystem object is handed: the clock seam, the user-interface
// sink, the edition, and the few flags the whole program shares.
struct Context {
    Clock& clock;
    Ui& ui;
    const Edition& ed;
    QString program_dir;

    // One command at a time; set and released by every command.
    bool busy = false;
    // The main window is closing: no further board reset starts.
    bool app_closing = false;
};
