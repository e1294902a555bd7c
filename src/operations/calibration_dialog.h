#pragma once
#include <QString>

#include <optional>

class BufferImage;
class Calibration;
class CommandScope;
struct Context;
class Link;
struct Tchip_param;

// The calibration dialog's logic: the chip's calibration byte and bandgap
// bits, read from the chip (READ) or typed, put into the image on OK. It lives
// while its dialog is open, inside the opener's scope (ChipCommands::
// open_calibration), which keeps collect mode on until the dialog has closed.
class CalibrationDialog {
public:
    CalibrationDialog(Context& ctx, Link& link, Calibration& calibration, const Tchip_param& chip, BufferImage& image,
                      CommandScope& opener);

    // The fields as the dialog shows them.
    // The calibration opcode, "34" for the 14-bit core, else "0C".
    QString opcode;
    // The calibration byte, up to two hex digits.
    QString cal_byte;
    // The bandgap bits, up to two digits 0 or 1; "11" at first for a bandgap
    // chip, whose only this field is (band_gap()).
    QString band_gap_bits;
    bool band_gap() const;

    // What a field holds after the user typed or pasted into it, given its
    // whole new text; nothing when the change is refused. cal_byte takes hex
    // digits (upper-cased), band_gap_bits the digits 0 and 1, each two at most;
    // anything else is dropped.
    static std::optional<QString> cal_byte_entry(const QString& text);
    static std::optional<QString> band_gap_bits_entry(const QString& text);

    // Reads the calibration byte into cal_byte and, for a bandgap chip, the
    // bandgap bits into band_gap_bits. Holds busy while it reads; does nothing while
    // another command holds it. A failed read is told and leaves the fields.
    void read_calibration();
    // Puts the calibration word (opcode + cal_byte) into the image's last program
    // location and lab_cal and, for a bandgap chip, the bandgap bits into
    // lab_fuse1 and lab_band. Sends nothing. The dialog then closes.
    void store_calibration();

private:
    Context& ctx_;
    Link& link_;
    Calibration& calibration_;
    const Tchip_param& chip_;
    BufferImage& image_;
    CommandScope& opener_;
};
