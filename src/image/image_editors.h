#pragma once
#include <functional>

struct Context;
class BufferImage;
class BufferEditor;
class FuseEditor;

// The commands that open the two editors of the image, and what their OK
// writes back. The window shows the dialogs through the two hooks, which
// return true when the dialog closed with OK.
class ImageEditors {
public:
    ImageEditors(Context& ctx, BufferImage& image);

    std::function<bool(FuseEditor&)> show_fuse_form;
    std::function<bool(BufferEditor&)> show_edit_form;

    // The configuration-bit editor (button Button3, menu item N19).
    void edit_fuses();
    // The buffer editor (toolbar button SpeedButton3, menu item N161).
    void edit_buffer();

private:
    // No editor opens while a command runs, and a file change that arrives
    // while one is open is taken when it closes.
    bool begin();
    void end();

    Context& ctx_;
    BufferImage& image_;
};
