#pragma once
#include "image/serial_number_settings.h"

#include <QString>

#include <optional>

struct Context;
class BufferImage;
enum class ProductionText : int;

// The serial-number settings window without its widgets: the state of its
// controls, the rules that enable them, and what OK and TEST store. It works
// on the image's one settings struct and on the chip chosen at the moment.
class SerialSettingsWindow {
public:
    struct Box {
        bool checked = false;
        bool enabled = true;
    };
    struct Field {
        QString text;
        bool enabled = false;
    };
    enum Region { Rom, Eeprom, Id };

    // Opening: the design state while numbering is off, else the stored
    // settings; then the regions the chip offers.
    SerialSettingsWindow(Context& ctx, BufferImage& image);

    // The window's controls: a box for each switch, the three regions and
    // the two formats as radio buttons, the three fields.
    Box numbering;         // the serial number advances after each passed chip
    Box rom_region;        // it lies in program memory,
    Box eeprom_region;     // in data EEPROM,
    Box id_region;         // or in the ID
    Box hex_format;        // the step counts in hexadecimal
    Box decimal_format;    // or in decimal
    Box from_high_address; // counting begins at the last address, carrying downwards
    Box ignore_high_byte;  // only the low byte of each word counts
    Box save_after_pass;   // the image is saved to its file after each passed chip
    Field start;           // first address, hexadecimal
    Field end;             // last address, hexadecimal
    Field step;            // in the format chosen
    bool labels_enabled = false; // the texts beside the fields

    Region region() const { return id_region.checked ? Id : eeprom_region.checked ? Eeprom : Rom; }
    bool hexadecimal() const { return hex_format.checked; }

    // The user ticked or unticked the numbering box (its new state is set).
    void toggle_stored_settings();
    // The user chose a region or a format.
    void choose_rom_region();
    void choose_eeprom_region();
    void choose_id_region();
    void show_in_hex();
    void show_in_decimal();

    // What an address field holds after the user typed or pasted `text`
    // into it; nothing when the change is refused.
    static std::optional<QString> address_entry(QStringView text);
    // The same for the step field in the format chosen now.
    std::optional<QString> step_entry(QStringView text) const;

    // OK: true when the window closes; a refusal has been shown otherwise.
    bool accept_settings();
    // TEST: stores as OK does, the window stays open, and the number
    // advances at once.
    void apply_and_advance();

private:
    void fill();
    void choose(Region region);
    void apply_rules();
    // The settings the window shows, checked; nothing (the refusal shown)
    // when they cannot be taken.
    std::optional<SerialNumberSettings> checked_settings();
    bool refuse(ProductionText text);
    bool offered(Region region) const;

    Context& ctx_;
    BufferImage& image_;
};
