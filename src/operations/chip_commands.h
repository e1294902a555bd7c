#pragma once
#include "link/board_recovery.h"
#include "operations/calibration.h"
#include "operations/calibration_dialog.h"
#include "operations/chip_reads.h"
#include "operations/chip_writes.h"
#include "operations/command_frame.h"
#include "operations/erase_blank.h"
#include "operations/operations_state.h"
#include "operations/program_sequence.h"
#include "operations/read_verify.h"

class BufferImage;

// The chip commands of the main window and what they share: the frame they
// run in, the calibration reads, the memory reads and writes and the state
// kept between commands.
class ChipCommands {
public:
    ChipCommands(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip, BufferImage& image,
                 OperationsState& state)
        : recovery(ctx, link, ex), frame(ctx, link, ex, recovery, chip), calibration(ctx, link, ex, chip),
          reads(ctx, ex, chip), writes(ctx, link, ex, chip, image, recovery, calibration, reads, state),
          erase_blank(ctx, ex, calibration, chip, image, state), read_verify(ctx, ex, chip, image, reads),
          sequence(ctx, ex, chip, recovery, erase_blank, writes, state),
          state(state), ctx_(ctx), link_(link), ex_(ex), image_(image), chip_(chip)
    {
    }

    // Erase (SpeedButton4, N10, F7): the erase, then the blank check; it
    // succeeds only when every area is blank afterwards.
    void erase();
    // Blank check (SpeedButton5, N11, F8): the four areas' report.
    void blank_check();
    // Read (SpeedButton8, N12): the chip into the image, no message.
    void read();
    // Verify (SpeedButton7, N14, F5): the chip against the image, every
    // difference in one report.
    void verify();
    // Write program memory (N13, F3), data EEPROM (EEPROM1, F4), ID and
    // configuration (ID1, F2).
    void write_rom();
    void write_eeprom();
    void write_id_config();
    // The calibration dialog (Button4, N15, F6). Nothing while a command holds
    // busy, which the opener itself leaves alone (the dialog's READ takes it).
    // Collect mode is on while the dialog is open; `show` shows it modally and
    // returns once it has closed. Then the closing step, unless the port was
    // released meanwhile.
    void open_calibration(const std::function<void(CalibrationDialog&)>& show);

    // The Erase command's judgement after the erase and the blank check:
    // success when every area is blank, else the erase-failed report (with
    // the failure action's resets, none of the frame's).
    OpResult erase_result();

    // How the commands bring the board back after a failed step.
    BoardRecovery recovery;
    CommandFrame frame;
    Calibration calibration;
    ChipReads reads;
    ChipWrites writes;
    EraseBlank erase_blank;
    ReadVerify read_verify;
    // The programming sequence of Program and the automatic run.
    ProgramSequence sequence;
    OperationsState& state;

private:
    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    BufferImage& image_;
    const Tchip_param& chip_;
};
