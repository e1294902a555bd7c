/*
 * Builds the English edition once, on the first call, and returns the same object on every later
 * call; since C++11, initializing a static local is thread-safe. It wires in the English text
 * functions and sets each edition flag and window size.
 */
#include "app/texts_en/texts_en.h"
#include "state/edition.h"

const Edition& english_edition()
{
    static const Edition ed = [] {
        // Value-initialized first, so any field not set below starts at zero, false or null.
        Edition e{};
        e.link_text = en_link_text;
        e.app_text = en_app_text;
        e.catalogue_text = en_catalogue_text;
        e.image_text = en_image_text;
        e.operations_text = en_operations_text;
        e.production_text = en_production_text;
        e.receive_error_details = false;
        e.wave_sound_choice = false;
        e.watchdog_pumps_before_clear = true;
        e.serial_eeprom_refusal_message = false;
        e.settings_fast_before_n35 = true;
        e.eeprom14_hex_two_char_form = true;
        e.maker_name_picture = false;
        e.upgrade_instructions = false;
        e.write_error_previous_address = false;
        e.id_question_names_chip = false;
        e.ctrl_shortcuts = true;
        e.inc_form_left = 394;
        e.inc_form_top = 255;
        e.inc_form_width = 451;
        e.inc_form_height = 273;
        e.serial_numbers_after_auto_update = true;
        e.client_width = 670;
        e.client_height = 465;
        e.qt_translation = nullptr;
        return e;
    }();
    return ed;
}
