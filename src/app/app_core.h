#pragma once
#include "app/help_file.h"
#include "catalogue/chip_selection.h"
#include "image/image_editors.h"
#include "image/image_files.h"
#include "image/image_model.h"
#include "link/board_search.h"
#include "link/exchanges.h"
#include "link/firmware_upgrade.h"
#include "link/link.h"
#include "operations/chip_commands.h"
#include "operations/operations_state.h"
#include "platform/file_stamp.h"
#include "production/auto_program.h"
#include "production/counters.h"
#include "production/production_state.h"
#include "production/program_command.h"
#include "production/serial_step.h"
#include "state/context.h"

#include <QString>

#include <functional>

class SoundOutput;
struct Settings;

// The program state that the main window owns, without any widget, so that
// tests drive it exactly as the window does.
class AppCore {
public:
    AppCore(Clock& clock, Ui& ui, const Edition& ed, SerialPort& port, PortLister& lister, SoundOutput& sound,
            FileStamps& stamps, const QString& program_dir);

    Context ctx;
    Link link;
    BoardSearch board_search;
    PortCommands port_commands;
    // The chip boxes with the selected chip's record, and its memory image.
    ChipSelection chip_selection;
    BufferImage image;
    Exchanges exchanges;
    FirmwareUpgrade upgrade;
    OperationsState operations;
    ChipCommands chip_commands;
    ProductionState production;
    // The pass, fail and target counters and their reset and preset.
    Counters counters;

    // The current image file, its load and save, and its watch.
    ImageFiles files;
    // After a passed chip: the serial number advances and is re-saved.
    SerialStep serial;
    // The Program command (Button5, Button9, SpeedButton6, N9 F1).
    ProgramCommand program;
    // The help file, opened with the desktop's viewer.
    HelpFile help;
    // The configuration-bit and buffer editors' commands.
    ImageEditors editors;
    // The automatic run with its mode switch and the socket detection.
    AutoProgram autoprog;

    // Start-up: settings, port, chip, last file, then the board's reset and
    // the watchdog, which searches the ports silently if the board is silent.
    void start_up();
    // Closing: a running automatic run stops at its next wait and no board
    // reset starts any more.
    void FormCloseQuery();
    // After the message loop has ended: the settings are written.
    void FormDestroy();

    // The ICSP switch: off at once; on only for a chip that can be programmed
    // in circuit, with the connection picture shown.
    void toggle_icsp();

    // The buffer grid shows a chip just laid out from its top row.
    std::function<void()> show_grid_top;

    // The main window's caption: the program's name and the file names.
    QString caption() const;

    // What start-up restores and exit saves.
    void apply(const Settings& s);
    Settings current_settings() const;
};
