#pragma once
#include "app/app_core.h"
#include "app/settings.h"
#include "platform/file_stamp.h"
#include "state/edition.h"
#include "support/recording_sound.h"
#include "support/protocol_check.h"
#include "support/recording_ui.h"
#include "support/shipped_catalogue.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

const Edition& chinese_edition();
const Edition& english_edition();

// The whole program without its window: a program folder with the shipped
// catalogue, a PC with a model-3 board on ttyUSB0, everything in virtual time.
// A test fails when the host broke the board's protocol on the way.
struct AppFixture {
    // `catalogue`: the shipped catalogue in the program folder; a test that
    // makes its chip record itself goes without.
    explicit AppFixture(const Edition& ed = chinese_edition(), bool catalogue = true)
        : machine(clock), sound(clock), core(clock, ui, ed, machine, machine, sound, stamps, dir.path())
    {
        if (catalogue)
            copy_shipped_catalogue(dir.path());
        board = machine.add_port(QStringLiteral("ttyUSB0"), std::make_unique<SimBoard>(3));
        core.chip_selection.show_socket_picture = [this] { ++pictures; };
    }
    // The program's commands kept the board's protocol.
    ~AppFixture() { expect_protocol_kept(clock, machine); }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Opens the board's port, lets it announce itself and shake hands; the
    // transcript and the log then start empty.
    void connect_board()
    {
        core.link.set_comm_name(QStringLiteral("ttyUSB0"));
        machine.set_dtr(false);
        EXPECT_TRUE(core.link.open_port());
        machine.set_dtr(true);
        core.link.start_watchdog();
        clock.run_until([this] { return core.link.connected(); }, 500);
        EXPECT_TRUE(core.link.connected());
        machine.clear_transcript();
        ui.log.clear();
    }
    Context& ctx() { return core.ctx; }
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the program folder's settings file holds, read as the given edition reads it.
    Settings saved_settings(const Edition& ed) const { return read_settings(settings_path(dir.path()), ed); }

    QTemporaryDir dir;
    VirtualClock clock;
    RecordingUi ui;
    SimMachine machine;
    RecordingSound sound;
    DiskFileStamps stamps;
    AppCore core;
    SimBoard* board = nullptr;
    int pictures = 0; // socket pictures opened
};
