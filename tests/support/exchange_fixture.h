#pragma once
#include "catalogue/chip_param.h"
#include "link/command_scope.h"
#include "link/exchanges.h"
#include "support/link_fixture.h"
#include "support/recording_sound.h"

#include <optional>

// A connected board in collect mode, with the exchanges on it and the alerts
// recorded. The chip record is the catalogue's default chip.
struct ExchangeFixture : LinkFixture {
    explicit ExchangeFixture(const Edition& ed = chinese_edition())
        : LinkFixture(ed), sound(clock), ex(ctx, link, chip, sound)
    {
        ctx.program_dir = QStringLiteral("/opt/picsolan");
        ex.chip_name = QStringLiteral("PIC16F877A");
    }

    // Brings the link up and switches to collect mode, as a command does.
    void start()
    {
        connect();
        command.emplace(link, CommandScope::Command);
        command->collect();
    }

    RecordingSound sound;
    Tchip_param chip;
    Exchanges ex;
    std::optional<CommandScope> command; // the command that start() runs
};
