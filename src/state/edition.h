#pragma once
#include <QString>

// Each subsystem names its texts in an enum of its own; each program links the
// table of its edition, and the core only asks the edition it was given.
enum class LinkText : int;
enum class AppText : int;
enum class CatalogueText : int;
enum class ImageText : int;
enum class OpsText : int;
enum class ProductionText : int;

struct Edition {
    QString (*link_text)(LinkText);
    QString (*app_text)(AppText);
    QString (*catalogue_text)(CatalogueText);
    QString (*image_text)(ImageText);
    QString (*operations_text)(OpsText);
    QString (*production_text)(ProductionText);

    // Receive-error messages carry the checklist and, from the plain requests, the command
    // and the reply.
    bool receive_error_details = false;
    // The user chooses between the speaker tone and the wave files.
    bool wave_sound_choice = false;
    // The watchdog report runs one more pass of the message loop before it
    // marks the link down.
    bool watchdog_pumps_before_clear = false;
    // Choosing serial EEPROMs for a board that cannot program them is refused
    // with a message before the switch to all chips.
    bool serial_eeprom_refusal_message = false;
    // A program-memory write error names the location before the one the board
    // reports, as four digits and "H" (else the board's digits as they came).
    bool write_error_previous_address = false;
    // The device-ID question names the chip that was not found.
    bool id_question_names_chip = false;
    // Eight menu items also have Ctrl shortcuts.
    bool ctrl_shortcuts = false;
    // The settings file gets the key fast before n35 (else n35 first).
    bool settings_fast_before_n35 = false;
    // A 14-bit core's EEPROM byte taken from HEX text shows its character
    // followed by "." (two-character form) rather than the character alone.
    bool eeprom14_hex_two_char_form = false;
    // The about window shows the maker's name as a picture (else as a text line).
    bool maker_name_picture = false;
    // The help menu offers the firmware-upgrade instructions window.
    bool upgrade_instructions = false;
    // The configuration-bit dialog warns of a catalogue row without any double quote.
    bool fuse_quote_warning = false;
    // The serial-number window's designed place on the screen and client size.
    int inc_form_left = 0;
    int inc_form_top = 0;
    int inc_form_width = 0;
    int inc_form_height = 0;
    // The option menu lists the serial-number settings after the automatic
    // file update (else just before it).
    bool serial_numbers_after_auto_update = false;
    // Qt's own translation of its standard texts (the buttons of the message
    // boxes and questions), by its file name in Qt's translations folder; null:
    // Qt's English texts.
    const char* qt_translation = nullptr;
    // The main window's client area, below its menu bar.
    int client_width = 671;
    int client_height = 471;

    QString t(LinkText id) const { return link_text(id); }
    QString t(AppText id) const { return app_text(id); }
    QString t(CatalogueText id) const { return catalogue_text(id); }
    QString t(ImageText id) const { return image_text(id); }
    QString t(OpsText id) const { return operations_text(id); }
    QString t(ProductionText id) const { return production_text(id); }
};
