#pragma once
#include "app/main_window.h"
#include "app/seams.h"
#include "platform/dialogs.h"
#include "platform/file_stamp.h"
#include "support/recording_sound.h"
#include "support/recording_ui.h"
#include "support/sim_board.h"
#include "support/virtual_clock.h"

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
    Seams seams() { return Seams{clock, machine, machine, sound, stamps, dialogs}; }
};
