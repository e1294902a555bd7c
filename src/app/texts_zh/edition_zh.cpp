/*
 * Builds the Chinese Edition: it points each text lookup at the matching zh_* function, sets the
 * edition's switches, layout sizes and Qt translation name, and hands out that same object on
 * every call.
 */
#include "app/texts_zh/texts_zh.h"
#include "state/edition.h"

const Edition& chinese_edition()
{
    // The static local is initialised by the lambda on the first call only, and C++ makes that
    // initialisation thread-safe; later calls return a reference to the same object.
    static const Edition ed = [] {
        Edition e{};
        e.link_text = zh_link_text;
        e.app_text = zh_app_text;
        e.catalogue_text = zh_catalogue_text;
        e.image_text = zh_image_text;
        e.operations_text = zh_operations_text;
        e.production_text = zh_production_text;
        e.receive_error_details = true;
        e.wave_sound_choice = true;
        e.watchdog_pumps_before_clear = false;
        e.serial_eeprom_refusal_message = true;
        e.settings_fast_before_n35 = false;
        e.eeprom14_hex_two_char_form = false;
        e.maker_name_picture = true;
        e.upgrade_instructions = true;
        e.write_error_previous_address = true;
        e.id_question_names_chip = true;
        e.ctrl_shortcuts = false;
        e.fuse_quote_warning = true;
        e.inc_form_left = 311;
        e.inc_form_top = 427;
        e.inc_form_width = 427;
        e.inc_form_height = 273;
        e.serial_numbers_after_auto_update = false;
        e.client_width = 671;
        e.client_height = 471;
        // Base name of a Qt translation catalogue; zh_CN is the Simplified Chinese locale.
        e.qt_translation = "qtbase_zh_CN";
        return e;
    }();
    return ed;
}
