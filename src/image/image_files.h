#pragma once
#include "platform/clock.h"
#include "platform/file_stamp.h"

#include <QString>

#include <functional>
#include <memory>

struct Context;
class BufferImage;
struct ImportResult;

// The current image file: the load and save commands, the start-up read, and
// the watch that reloads the file when it changes on disk while automatic
// update (reload_changed_file) is on.
class ImageFiles {
public:
    ImageFiles(Context& ctx, BufferImage& image, FileStamps& stamps);
    ~ImageFiles();

    QString hex_file_name;  // the current file; empty when there is none
    FileAge last_file_age;  // the file's age at the last load, save or reload
    bool reload_pending = false;

    // Load and save from their menu items and buttons.
    void open_file();
    void save_file();

    // Reads hex_file_name into the image and computes its checksum. The file
    // is read into a copy that is taken over only when the read succeeded (and,
    // with `require_data`, took data), so a failure leaves the image as it was.
    ImportResult read_current_file(bool require_data = false);

    // Start-up, and after the chip has been laid out anew by a board search or
    // a model choice: the caption names the file and the file is read again;
    // a failure leaves the bare caption and no watch, without a message.
    void read_remembered_file();

    void restart_file_watch();
    void stop_file_watch();
    bool watching() const { return watch_ != nullptr; }

    // The watch's once-a-second test.
    void file_watch_tick();
    // The reload the tick asked for; a request of a watch that has been
    // stopped or restarted since is dropped.
    void reload_current_file(FileAge seen, int watch);
    // A command has released busy or the image: a reload held back meanwhile
    // runs now, unless something still holds it. After a command that
    // replaced the image from the chip it is dropped instead, and the file's
    // present age is taken as seen.
    void take_pending_reload();
    // The same between two chips of a run that keeps busy from chip to chip:
    // nothing uses the image there, so only an image access holds it back.
    void take_pending_reload_between_chips();

    // The current file has changed on disk (time stamp or size) since the
    // program last read or wrote it: a load, save, start-up read, automatic
    // re-save or a reload that took it.
    bool changed_on_disk() const;
    // Reads the changed current file into the image now, as the watch's
    // reload does: true when the file was taken; otherwise the image is as it
    // was and the update-failed message has been shown.
    bool reload_changed_file();

    // What the window caption shows after the program's name: the current
    // file, then " -- " and the name of each save since.
    const QString& caption_names() const { return caption_names_; }
    // The chip has been laid out anew: the caption shows no file.
    void clear_caption_names() { set_caption_names(QString()); }
    // The caption names have changed.
    std::function<void()> caption_names_changed;

    static constexpr const char* open_filter = "Hex File (*.hex)|*.hex|Bin File (*.bin)|*.bin|All Files|*.*";
    static constexpr const char* save_filter = "Hex File (*.hex)|*.hex";

private:
    void set_caption_names(const QString& names);
    // The caption names of the current file alone.
    QString file_names() const { return QStringLiteral("  ") + hex_file_name; }
    // The reload of the file as seen with `seen`; true when it was taken.
    bool reload(FileAge seen);
    // A command runs or uses the image.
    bool reload_held() const;

    Context& ctx_;
    BufferImage& image_;
    FileStamps& stamps_;
    std::unique_ptr<Timer> watch_;
    int watch_id_ = 0;
    int watches_started_ = 0;
    FileAge pending_age_;
    // The file's age when the program last read or wrote it (a failed reload
    // moves last_file_age, so that the watch does not retry every second, but
    // not this).
    FileAge known_age_;
    int pending_watch_ = 0;
    bool loading_ = false;
    QString caption_names_;
};
