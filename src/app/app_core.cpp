#include "app/app_core.h"

#include "app/app_texts.h"
#include "app/settings.h"
#include "catalogue/core_format.h"
#include "platform/serial_port.h"
#include "platform/ui.h"
#include "state/edition.h"

AppCore::AppCore(Clock& clock, Ui& ui, const Edition& ed, SerialPort& port, PortLister& lister, SoundOutput& sound,
                 FileStamps& stamps, const QString& program_dir)
    : ctx{clock, ui, ed, program_dir}, link(ctx, port), board_search(ctx, link, exchanges, lister), port_commands(ctx, link),
      chip_selection(ctx, link.prog_type()), image(ctx, chip_selection.rec),
      exchanges(ctx, link, chip_selection.rec, sound), upgrade(ctx, link, exchanges, chip_selection.rec),
      chip_commands(ctx, link, exchanges, chip_selection.rec, image, operations), counters(ctx, production),
      files(ctx, image, stamps), serial(ctx, image, files),
      program(ctx, chip_commands.frame, chip_commands.recovery, chip_commands.sequence, exchanges, counters, serial), help(ctx),
      editors(ctx, image), autoprog(ctx, link, exchanges, chip_commands.recovery, chip_selection.rec, production, counters,
                                    serial, files)
{
    // A reload that fell due while a command ran is taken when it ends.
    ctx.on_release = [this] { files.take_pending_reload(); };
    autoprog.program_chip = [this](const ProgramOptions& options) {
        return chip_commands.sequence.program_chip(options);
    };
    link.set_silent_search([this] { board_search.search_board(); });
    chip_selection.clrwindows = [this] {
        image.clrwindows();
        files.clear_caption_names();
    };
    chip_selection.clrbuffer = [this] {
        exchanges.chip_name = chip_selection.chip_text;
        image.clrbuffer();
        // A grid of the same size would otherwise stay where the last chip was scrolled to.
        if (show_grid_top)
            show_grid_top();
    };
    board_search.family_change = [this] { chip_selection.select_family(); };
    // The chip is laid out anew for the model found or chosen: the file the
    // user loaded is read again rather than silently lost.
    board_search.program_type = [this] {
        chip_selection.skip_socket_picture = true;
        chip_selection.program_type();
        files.read_remembered_file();
    };
}

QString AppCore::caption() const { return ctx.ed.t(AppText::WindowCaption) + files.caption_names(); }

void AppCore::apply(const Settings& s)
{
    chip_selection.chip_text = s.chip_type;
    chip_selection.family_text = s.chip_mode;
    chip_selection.family_index = chip_selection.family_of(s.chip_mode);
    ctx.ui.idle_progress();
    files.hex_file_name = s.filename;
    // The remembered name, even one the system does not list.
    board_search.port_text = s.com;
    image.serial = s.serial;
    link.set_prog_type(s.prog_type);
    ctx.controls.mute.checked = s.mute;
    ctx.controls.no_success_box.checked = s.fast;
    ctx.controls.reload_changed_file.checked = s.n35;
    production.chip_in_time = s.chip_in_time;
}

Settings AppCore::current_settings() const
{
    Settings s;
    s.chip_type = chip_selection.chip_text;
    s.chip_mode = chip_selection.family_text;
    s.filename = files.hex_file_name;
    s.com = board_search.port_text;
    s.serial = image.serial;
    s.prog_type = link.prog_type();
    s.mute = ctx.controls.mute.checked;
    s.fast = ctx.controls.no_success_box.checked;
    s.n35 = ctx.controls.reload_changed_file.checked;
    s.chip_in_time = production.chip_in_time;
    return s;
}

void AppCore::start_up()
{
    chip_selection.skip_socket_picture = true;

    board_search.list_ports();
    apply(read_settings(settings_path(ctx.program_dir), ctx.ed));

    // The port opens with DTR low: the board is reset only once everything is ready.
    link.set_comm_name(board_search.port_text);
    ctx.ui.set_port_label(board_search.port_text);
    link.set_dtr(false);
    link.open_port();

    chip_selection.program_type();
    // The caption names the remembered file, which is read and watched; a file
    // that cannot be read leaves the bare caption and the blank image.
    files.read_remembered_file();

    ctx.controls.automatic_run.enabled = false;
    operations.osccal_word.reset();
    chip_selection.skip_socket_picture = false;
    ctx.app_closing = false;
    link.set_auto_find_pending(true);
    pump_delay(ctx.clock, 15);
    link.set_dtr(true);
    link.start_watchdog();
    ctx.ui.sync();
}

void AppCore::FormCloseQuery()
{
    production.auto_stop = true;
    ctx.app_closing = true;
}

void AppCore::FormDestroy()
{
    save_settings(settings_path(ctx.program_dir), current_settings(), ctx.ed, ctx.ui);
    files.stop_file_watch();
}

void AppCore::toggle_icsp()
{
    if (ctx.command_running)
        return;
    Switch& icsp = ctx.controls.N_ICSP;
    if (icsp.checked) {
        icsp.checked = false;
        ctx.ui.sync();
        return;
    }
    const CoreFormatInfo* format = core_format(chip_selection.rec.chip_bit);
    if (format && format->serial_memory) {
        ctx.ui.message(ctx.ed.t(AppText::CaptionInformation), ctx.ed.t(AppText::IcspNotForThisChip), MsgIcon::None);
        return;
    }
    icsp.checked = true;
    ctx.ui.sync();
    if (chip_selection.show_socket_picture)
        chip_selection.show_socket_picture();
}
