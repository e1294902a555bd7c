#pragma once
#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <QStringList>

// What the host sent, in order.
inline QStringList host_sent(const SimMachine& machine)
{
    QStringList out;
    for (const QString& line : machine.transcript)
        if (line.startsWith(QLatin1String("host ")))
            out << line.mid(5);
    return out;
}

// Waits, as a person would before the next command, for the board to
// announce itself after "01" and for the idle handshake to finish; the
// transcript then starts empty.
inline void settle_to_idle(VirtualClock& clock, SimMachine& machine)
{
    clock.run_until([&machine] { return machine.transcript.endsWith(QStringLiteral("board 50")); }, 1000);
    machine.clear_transcript();
}
