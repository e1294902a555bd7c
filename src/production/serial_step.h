#pragma once
#include <QString>

struct Context;
class BufferImage;
class ImageFiles;

// The step after every passed chip of the Program command and the automatic
// run: while numbering is on, the serial number advances in the image and,
// when re-saving is asked, the image goes back to its file as Intel HEX.
class SerialStep {
public:
    SerialStep(Context& ctx, BufferImage& image, ImageFiles& files);

    // The re-save writes only a current file whose name ends in ".hex" (any
    // letter case): every later read picks its reader by the name. It never
    // overwrites a file that changed on disk since the program last read or
    // wrote it: with automatic update (reload_changed_file) on, the changed file is read
    // first and the number advances on it; with it off the number advances
    // in the image only. The 12-, 14- and 16-bit cores only: a serial
    // memory's number stays in the image. A file it wrote is not reloaded by
    // the watch.
    void serial_step();

private:
    // Advances the number and saves the image, or says why it was not saved.
    void advance_and_save();
    // A note the user gets once per run of the program.
    void note_once(bool& told, const QString& text);

    Context& ctx_;
    BufferImage& image_;
    ImageFiles& files_;
    bool not_hex_told_ = false;
    bool changed_outside_told_ = false;
};
