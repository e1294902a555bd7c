#include "production/auto_program.h"

#include "catalogue/chip_param.h"
#include "image/image_files.h"
#include "link/board_recovery.h"
#include "link/board_command.h"
#include "link/command_table.h"
#include "link/exchanges.h"
#include "link/link.h"
#include "operations/command_frame.h"
#include "platform/ui.h"
#include "production/counters.h"
#include "production/production_state.h"
#include "production/production_texts.h"
#include "production/serial_step.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>
#include <exception>

namespace {

// Button10 shows the run going from the start click to the end steps, on
// every way out.
class RunningFlag {
public:
    RunningFlag(ProductionState& state, Ui& ui) : state_(state), ui_(ui)
    {
        state_.auto_running = true;
        ui_.sync();
    }
    ~RunningFlag() { state_.auto_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    ProductionState& state_;
    Ui& ui_;
};

} // namespace

QString button10_caption(const Edition& ed, const ProductionState& state)
{
    return ed.t(state.auto_running ? ProductionText::AutoStopButton : ProductionText::AutoProgButton);
}

AutoProgram::AutoProgram(Context& ctx, Link& link, Exchanges& ex, BoardRecovery& recovery, const Tchip_param& chip,
                         ProductionState& state, Counters& counters, SerialStep& serial, ImageFiles& files)
    : ctx_(ctx), link_(link), ex_(ex), recovery_(recovery), chip_(chip), state_(state),
      count_(ctx, ex, counters, serial, auto_run_counting), files_(files)
{
}

bool AutoProgram::running() const { return state_.auto_running; }

void AutoProgram::toggle_automatic_mode()
{
    const Edition& ed = ctx_.ed;
    if (state_.auto_running) {
        ctx_.ui.message(ed.t(ProductionText::StopAutoFirstCaption), ed.t(ProductionText::StopAutoFirstText),
                        MsgIcon::Information);
        return;
    }
    Controls& c = ctx_.controls;
    if (c.N_autoprog.checked) {
        c.N_autoprog.checked = false;
        c.automatic_run.enabled = false;
        ctx_.ui.sync();
        return;
    }
    if (!chip_.flash_chip)
        ctx_.ui.message(ed.t(ProductionText::OtpWarningCaption), ed.t(ProductionText::OtpWarningText),
                        MsgIcon::Information);
    ctx_.ui.message(ed.t(ProductionText::IcspNoteCaption), ed.t(ProductionText::IcspNoteText), MsgIcon::Information);
    c.N_autoprog.checked = true;
    c.automatic_run.enabled = true;
    ctx_.ui.sync();
}

void AutoProgram::start_stop_automatic_run()
{
    // A click while the run goes only asks it to stop; the run, waiting in
    // its own message loop, ends itself between two chips.
    if (state_.auto_running) {
        state_.auto_stop = true;
        return;
    }
    Admission admission;
    admission.option_test = [this] { return count_.options_ticked(ProgramOptions::ticked(ctx_.controls)); };
    admission.before_not_connected = [this] { ex_.failure_action(); };
    // A record no chip command can use starts nothing, and costs no resets.
    admission.refuse_record = [this] { return refuse_unusable_record(ctx_, ex_, chip_); };
    admission.collect = false;
    BoardCommand command(ctx_, link_, admission);
    if (!command)
        return;
    const Edition& ed = ctx_.ed;

    // Cleared before the run shows itself running: a Stop from then on ends
    // it, also one clicked while collect() waits for the board's announcement.
    state_.auto_stop = false;
    RunningFlag running(state_, ctx_.ui);
    // Collect mode on; the chip, family and port boxes are greyed until the
    // command ends, which also sends "01", re-arms the watchdog and frees busy.
    command.collect();
    ctx_.ui.set_status(ed.t(ProductionText::AutoStarting));
    pump_delay(ctx_.clock, 0);
    try {
        // Stopped before it began: the run ends without a word to the board.
        if (!state_.auto_stop) {
            if (!ex_.send_chip_params()) {
                recovery_.reset();
                state_.auto_stop = true;
                return;
            }
            run_cycles();
        }
    } catch (const std::exception& e) {
        ctx_.ui.error_report(QString::fromUtf8(e.what()));
    }
    finish();
}

void AutoProgram::run_cycles()
{
    params_lost_ = false;
    removal_due_ = false;
    while (!state_.auto_stop) {
        // A pulled adapter ends the run: the step that met it has told the
        // user, and nothing more goes to the port.
        if (link_.port_lost()) {
            state_.auto_stop = true;
            break;
        }
        if (params_lost_) {
            params_lost_ = false;
            if (!recovery_.resend_chip_params())
                recover();
            continue;
        }
        if (removal_due_) {
            wait_for_removal(false);
            continue;
        }
        ctx_.ui.set_status(ctx_.ed.t(ProductionText::AutoWaitInsert));
        pump_delay(ctx_.clock, 0);
        bool inserted = true;
        for (int i = 0; inserted && i < std::max(1, state_.chip_in_time); ++i)
            inserted = chip_inserted();
        if (!inserted) {
            if (state_.auto_stop)
                recover();
            else
                params_lost_ = true;
            continue;
        }
        // The option boxes stay usable during the run: each chip is
        // programmed by those ticked when it starts, and a chip with none
        // ticked would pass with nothing written, so the run ends instead.
        const ProgramOptions options = ProgramOptions::ticked(ctx_.controls);
        if (!count_.options_ticked(options)) {
            state_.auto_stop = true;
            break;
        }
        // A file change that came while the run waited is taken now, so this
        // chip gets the new image.
        files_.take_pending_reload_between_chips();
        if (!one_chip(options) || link_.port_lost())
            continue;
        if (!ex_.close_access())
            params_lost_ = true;
        if (!link_.port_lost())
            wait_for_removal(true);
    }
}

void AutoProgram::wait_for_removal(bool prompt_sound)
{
    ctx_.ui.set_status(ctx_.ed.t(ProductionText::AutoWaitRemove));
    pump_delay(ctx_.clock, 0);
    if (prompt_sound)
        ex_.sound_pass();
    removal_due_ = false;
    if (chip_removed())
        return;
    if (state_.auto_stop) {
        recover();
        return;
    }
    params_lost_ = true;
    removal_due_ = true;
}

bool AutoProgram::one_chip(const ProgramOptions& options)
{
    // Nothing else changes the image while a chip is programmed from it.
    ImageAccess image(ctx_);
    if (!ex_.read_config_block()) {
        recover();
        return false;
    }
    if (program_chip && program_chip(options)) {
        count_.passed();
    } else {
        count_.failed();
        ctx_.ui.idle_progress();
        recover();
    }
    return true;
}

void AutoProgram::finish()
{
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    ctx_.ui.idle_progress();
}

void AutoProgram::recover() { recovery_.restart_until_taken(3, 3); }

bool AutoProgram::chip_inserted() { return socket_detect(Socket::Insertion); }

bool AutoProgram::chip_removed() { return socket_detect(Socket::Removal); }

bool AutoProgram::socket_detect(Socket which)
{
    return ex_.watch_socket(which, [this] { return state_.auto_stop; }) == Exchanges::Watch::Seen;
}
