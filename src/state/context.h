#pragma once
#include "state/controls.h"

#include <QString>

#include <functional>
#include <utility>

class Clock;
class Ui;
struct Edition;

// What every subsystem object is handed: the clock seam, the user-interface
// sink, the edition, and the few flags the whole program shares.
struct Context {
    Context(Clock& clock, Ui& ui, const Edition& ed, QString program_dir = QString())
        : clock(clock), ui(ui), ed(ed), program_dir(std::move(program_dir))
    {
    }
    // The one shared state: handed by reference, never copied.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Clock& clock;
    Ui& ui;
    const Edition& ed;
    QString program_dir;
    Controls controls;

    // One command at a time; set and released by every command, which releases
    // it with release_busy() so that work held back meanwhile can run.
    bool busy = false;
    std::function<void()> on_release;
    void release_busy()
    {
        busy = false;
        if (on_release)
            on_release();
    }
    // A command holds busy with collect mode on: the chip and model choice and
    // the port stay as they are until it ends. Set only by the link's command
    // scope; the window greys the controls that would change them.
    bool command_running = false;
    // A command is between its operation's first and last access to the
    // image: nothing else may change the image meanwhile (the file watch holds
    // its reload, the serial-number window refuses). Set through ImageAccess,
    // or by an image editor while it is open (released with release_image()).
    bool image_access = false;

    void release_image()
    {
        image_access = false;
        if (on_release)
            on_release();
    }
    // The running command has replaced the image with what it read from the
    // chip: a file reload that fell due meanwhile is dropped when the command
    // ends (the file as it then is counts as seen), so the image stays the
    // chip's and never becomes a mix of chip and file.
    bool image_from_chip = false;
    // The main window is closing: no further board reset starts.
    bool app_closing = false;
};

// Holds ctx.image_access for its lifetime, on every path out. A hold inside
// another (the Program command's whole chip around one operation) keeps the
// flag until the outermost ends; the last release lets held-back work run.
class ImageAccess {
public:
    explicit ImageAccess(Context& ctx) : ctx_(ctx), outer_(ctx.image_access) { ctx_.image_access = true; }
    ~ImageAccess()
    {
        if (outer_)
            return;
        ctx_.image_access = false;
        if (ctx_.on_release)
            ctx_.on_release();
    }
    ImageAccess(const ImageAccess&) = delete;
    ImageAccess& operator=(const ImageAccess&) = delete;

private:
    Context& ctx_;
    bool outer_;
};
