#pragma once
#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

// The chip-command fixtures end every test with this: once the wire has carried
// what the host sent last (a command's closing "01" among it), no board on the
// machine may have recorded a breach of the protocol. The link-level fixtures
// only record them, for the tests that break the protocol on purpose.
inline void expect_protocol_kept(VirtualClock& clock, SimMachine& machine)
{
    clock.run_until([&] { return clock.now_us() >= machine.host_line_free_us(); }, 1000);
    const QStringList breaches = machine.violations();
    EXPECT_TRUE(breaches.isEmpty()) << "the host broke the board's protocol: "
                                    << qPrintable(breaches.join(QStringLiteral("; ")));
}
