#pragma once
#include <QString>

struct Context;
class Exchanges;
class Link;
struct Tchip_param;

// New firmware for the board: the model's image file is read and checked, the
// user confirms its version, the board is restarted into its boot loader, the
// image is streamed with 07 20 00 and read back with 0B, and the board is reset
// and asked for its new version.
class FirmwareUpgrade {
public:
    FirmwareUpgrade(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip);

    // The menu command: the upgrade, then board resets whatever its result.
    void upgrade_firmware();
    // True when the new firmware was written, read back identical, and the
    // reset board told its version. Runs in collect mode.
    bool transfer_firmware();

private:
    // DTR pulses until the board announces itself, then 55 into its boot loader.
    bool enter_boot_loader();
    bool write_image(const QString& image);
    bool read_back(const QString& image);
    bool show_new_version();
    void upgrade_failed();

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    const Tchip_param& chip_;
};
