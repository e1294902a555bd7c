#pragma once
#include "link/board_recovery.h"
#include "operations/calibration.h"
#include "operations/command_frame.h"
#include "support/exchange_fixture.h"
#include "support/wire_log.h"
#include "support/protocol_check.h"

// A connected board, idle, with the command frame and the calibration reads
// on it: tests run chip commands as the window would. A test fails when the
// host broke the board's protocol on the way.
struct FrameFixture : ExchangeFixture {
    explicit FrameFixture(const Edition& ed = chinese_edition())
        : ExchangeFixture(ed), recovery(ctx, link, ex), frame(ctx, link, ex, recovery, chip), calibration(ctx, link, ex, chip)
    {
        connect();
    }
    ~FrameFixture()
    {
        command.reset(); // a test's own command ends as any command does
        expect_protocol_kept(clock, machine);
    }

    // A command of the test's own, in collect mode, for the steps that run
    // inside one.
    void collect()
    {
        command.emplace(link, CommandScope::Command);
        command->collect();
    }

    // What the host sent, in order.
    QStringList sent() const { return host_sent(machine); }

    // Waits for the idle handshake after a command (settle_to_idle).
    void settle()
    {
        settle_to_idle(clock, machine);
        ui.log.clear();
    }

    BoardRecovery recovery;
    CommandFrame frame;
    Calibration calibration;
};
