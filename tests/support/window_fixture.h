#pragma once
#include "app/main_window.h"
#include "app/seams.h"
#include "platform/dialogs.h"
#include "platform/file_stamp.h"
#include "support/protocol_check.h"
#include "support/recording_sound.h"
#include "support/recording_ui.h"
#include "support/shipped_catalogue.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A window's boxes and file dialogs, answered from the script of a
// RecordingUi and recorded there.
class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(RecordingUi& script) : script_(script) {}
    void message(const QString& caption, const QString& text, MsgIcon icon) override
    {
        script_.message(caption, text, icon);
    }
    bool question(const QString& caption, const QString& text) override { return script_.question(caption, text); }
    void error_report(const QString& text) override { script_.error_report(text); }
    QString open_file_name(const QString& filter) override { return script_.open_file_name(filter); }
    QString save_file_name(const QString& filter, const QString& default_suffix) override
    {
        return script_.save_file_name(filter, default_suffix);
    }

private:
    RecordingUi& script_;
};

// The machine behind a window under test: the virtual clock, serial ports
// that hold simulated boards (none until the test adds one), recorded sound,
// the disk's file stamps, and scripted dialogs. Nothing runs until the test
// runs the clock; it must outlive the window.
struct SimulatedPc {
    VirtualClock clock;
    SimMachine machine{clock};
    RecordingSound sound{clock};
    DiskFileStamps stamps;
    RecordingUi boxes; // what the dialogs showed, and the answers they give
    ScriptedDialogs dialogs{boxes};
    Seams seams()
    {
        return Seams{.clock = clock,
                     .port = machine,
                     .lister = machine,
                     .sound = sound,
                     .stamps = stamps,
                     .dialogs = dialogs};
    }
};

// A program folder with the shipped catalogue and no settings file.
struct ProgramDir {
    ProgramDir() { copy_shipped_catalogue(dir.path()); }
    QString settings_path() const { return QDir(dir.path()).filePath(QStringLiteral("torva-prog.ini")); }
    QTemporaryDir dir;
};

// The window on the simulated PC: a board of model 3 on ttyUSB0, which the
// settings file names, and the window shown and active so that its keys work.
// A test fails when the host broke the board's protocol on the way.
struct SimulatedWindow {
    explicit SimulatedWindow(const Edition& ed, const QByteArray& settings = "[COMSET]\r\nCOM=ttyUSB0\r\n")
    {
        QFile ini(program.settings_path());
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        board = pc.machine.add_port(QStringLiteral("ttyUSB0"), std::make_unique<SimBoard>(3));
        w = std::make_unique<TForm1>(ed, program.dir.path(), pc.seams());
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        pc.clock.run_for(100); // the board announces itself and the handshake brings the link up
    }
    ~SimulatedWindow()
    {
        if (!w)
            return; // the test took the window down itself
        expect_protocol_kept(pc.clock, pc.machine);
        w->core().ctx.app_closing = true;
    }

    ProgramDir program;
    SimulatedPc pc;
    SimBoard* board = nullptr;
    std::unique_ptr<TForm1> w;
};
