#pragma once
#include "operations/operations_texts.h"

class BufferImage;
class ChipReads;
struct Context;
class Exchanges;
struct Tchip_param;

// The Read and Verify operations. They run inside a command, after the chip
// set-up, in collect mode; a failed step has told the user and they return
// false at once.
class ReadVerify {
public:
    ReadVerify(Context& ctx, Exchanges& ex, const Tchip_param& chip, BufferImage& image, ChipReads& reads);

    // Reads the whole chip into the image: into a copy first, which the image
    // takes over only when every read succeeded; serial numbering is then
    // off, as after any new layout. Serial memories: program memory only, the
    // labels untouched.
    bool read_chip();
    // Compares the chip with the image and shows every difference in one
    // report; true when they are equal. Under the keep policy the last program
    // word expected is the calibration word that the chip reports in its ID
    // and configuration block, read here anyway.
    bool verify_chip();

private:
    // The status line, shown at once.
    void status(OpsText text);
    // A chip access: 04 opens it, 05 closes it.
    bool open();
    bool close();

    Context& ctx_;
    Exchanges& ex_;
    const Tchip_param& chip_;
    BufferImage& image_;
    ChipReads& reads_;
};
