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

    Box CheckBox1;    // numbering on
    Box RadioButton1; // program memory
    Box RadioButton2; // data EEPROM
    Box RadioButton5; // the ID
    Box RadioButton3; // hexadecimal
    Box RadioButton4; // decimal
    Box CheckBox2;    // from the high address
    Box CheckBox3;    // ignore the high byte of a word
    Box CheckBox4;    // save to the file after each passed chip
    Field Edit1;      // start, hexadecimal
    Field Edit2;      // end, hexadecimal
    Field Edit3;      // step, in the format chosen
    bool labels_enabled = false; // Label1 to Label7

    Region region() const { return RadioButton5.checked ? Id : RadioButton2.checked ? Eeprom : Rom; }
    bool hexadecimal() const { return RadioButton3.checked; }

    // The user ticked or unticked CheckBox1 (its new state is set).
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
