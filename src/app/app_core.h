#pragma once
#include "link/board_search.h"
#include "link/link.h"
#include "platform/context.h"

#include <QString>
#include <QStringList>


// The program state that the main window owns, without any widget, so that
// tests drive it exactly as the window does.
class AppCore {
public:
    AppCore(Clock& clock, Ui& ui, const Edition& ed, SerialPort& port, PortLister& lister,
            const QString& program_dir);

    Context ctx;
    Link link;
    BoardSearch board_search;

    // Brings the link up on the port box's port: opened with DTR low, then DTR
    // raised so that the board resets and announces itself, and the watchdog armed.
    void start_link();
};
