#pragma once
#include "operations/calibration.h"
#include "operations/command_frame.h"
#include "support/exchange_fixture.h"
#include "support/protocol_check.h"

// A connected board, idle, with the command frame and the calibration reads
// on it: tests run chip commands as the window would. A test fails when the
// host broke the board's protocol on the way.
struct FrameFixture : ExchangeFixture {
    explicit FrameFixture(const Edition& ed = chinese_edition())
        : ExchangeFixture(ed), frame(ctx, link, ex, chip), calibration(ctx, link, ex, chip)
    {
        connect();
    }
    ~FrameFixture()
    {
        command.reset(); // a test's own command ends as any command does
        expect_protocol_kept(clock, machine);
    }

    // The watchdog found the board silent: the link is down, the watchdog
    // idle, and what that told the user forgotten.
    void link_down()
    {
        board->faults.silent = true;
        link.Timer1Timer();
        board->faults.silent = false;
        machine.clear_transcript();
        ui.messages.clear();
        ui.log.clear();
    }

    // A command of the test's own, in collect mode, for the steps that run
    // inside one.
    void collect()
    {
        command.emplace(link, CommandScope::Command);
        command->collect();
    }

    // What the host sent, in order.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& line : machine.transcript)
            if (line.startsWith(QLatin1String("host ")))
                out << line.mid(5);
        return out;
    }

    // Waits, as a person would before the next command, for the board to
    // announce itself after "01" and for the idle handshake to finish.
    void settle()
    {
        clock.run_until([this] { return machine.transcript.endsWith(QStringLiteral("board 50")); }, 1000);
        machine.clear_transcript();
        ui.log.clear();
    }

    CommandFrame frame;
    Calibration calibration;
};
