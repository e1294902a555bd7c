#pragma once
#include "link/board_search.h"
#include "link/link.h"
#include "state/context.h"
#include "state/edition.h"
#include "support/recording_ui.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

const Edition& chinese_edition();
const Edition& english_edition();

// A PC with one board of model 3 on "ttyUSB0", a link on it in virtual time.
struct LinkFixture {
    explicit LinkFixture(const Edition& ed = chinese_edition())
        : machine(clock), ctx{clock, ui, ed, QString()}, link(ctx, machine)
    {
        board = machine.add_port(QStringLiteral("ttyUSB0"), std::make_unique<SimBoard>(3));
        link.set_comm_name(QStringLiteral("ttyUSB0"));
        link.set_prog_type(3);
    }

    // Opens the port and lets the board announce itself and shake hands.
    void connect()
    {
        machine.set_dtr(false);
        ASSERT_TRUE(link.open_port());
        machine.set_dtr(true);
        link.start_watchdog();
        clock.run_until([this] { return link.connected(); }, 500);
        ASSERT_TRUE(link.connected());
        machine.clear_transcript();
        ui.log.clear();
    }

    // The watchdog found the board silent: the link is down, the watchdog
    // idle, and what that told the user forgotten.
    void link_down()
    {
        board->faults.silent = true;
        link.watchdog_expired();
        board->faults.silent = false;
        machine.clear_transcript();
        ui.messages.clear();
        ui.log.clear();
    }

    VirtualClock clock;
    RecordingUi ui;
    SimMachine machine;
    Context ctx;
    Link link;
    PortCommands port_commands{ctx, link};
    SimBoard* board = nullptr;
};
