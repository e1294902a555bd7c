/*
 * Keeps the serial-number window's control state in plain Box and Field members and re-applies the
 * window's rules after each user action. fill loads image_.serial into the controls, and
 * apply_rules greys the regions the chip does not offer and forces the options each region allows.
 * OK and TEST both go through checked_settings, which either shows a refusal or returns complete
 * settings; only then is image_.serial replaced, and TEST also advances the number.
 */
#include "production/serial_settings_window.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "image/image_model.h"
#include "platform/ui.h"
#include "production/production_texts.h"
#include "production/serial_advance.h"
#include "state/context.h"
#include "state/edition.h"

namespace {

constexpr int kAddressDigits = 4;
constexpr int kStepDigits = 2;

// Keeps only the digits, so pasted "1a2" gives "12"; more than two digits refuses the whole change
// instead of cutting it.
std::optional<QString> decimal_entry(QStringView text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    if (digits.size() > kStepDigits)
        return std::nullopt;
    return digits;
}

// The step field's decimal text as 2 hex digits, and back (a third decimal
// digit is cut off: FF shows as 25). An empty field stays empty.
QString decimal_to_hex(const QString& text)
{
    // Decimal "25" becomes "19".
    return text.isEmpty() ? text : int_to_hex(text.toInt(), kStepDigits);
}

QString hex_to_decimal(const QString& text)
{
    // A negative result counts as unreadable and clears the field; FF gives 255, cut by left(2) to
    // 25.
    const int64_t v = hex4_to_int(text);
    return v < 0 ? QString() : QString::number(v).left(kStepDigits);
}

} // namespace

SerialSettingsWindow::SerialSettingsWindow(Context& ctx, BufferImage& image) : ctx_(ctx), image_(image)
{
    // Program memory and hexadecimal are the defaults, so region() and hexadecimal() have an
    // answer before fill or apply_rules run.
    rom_region.checked = true;
    hex_format.checked = true;
    if (image_.serial.inc_enabled)
        fill();
    apply_rules();
}

bool SerialSettingsWindow::offered(Region region) const
{
    const CoreFormatInfo* format = core_format(image_.chip().chip_bit);
    switch (region) {
    case Rom: return true;
    // An unknown chip_bit gives a null format and so no EEPROM region.
    case Eeprom: return format && !format->serial_memory;
    case Id: return id_takes_serial_number(image_.chip().chip_bit);
    }
    return false;
}

void SerialSettingsWindow::choose(Region region)
{
    rom_region.checked = region == Rom;
    eeprom_region.checked = region == Eeprom;
    id_region.checked = region == Id;
}

void SerialSettingsWindow::fill()
{
    const SerialNumberSettings& s = image_.serial;
    numbering.checked = true;
    // inc_rom wins over inc_eeprom, and when neither is set the region is the ID.
    const Region stored = s.inc_rom ? Rom : s.inc_eeprom ? Eeprom : Id;
    // A stored region the current chip does not offer falls back to program memory.
    choose(offered(stored) ? stored : Rom);
    hex_format.checked = s.inc_16bit;
    decimal_format.checked = !s.inc_16bit;
    from_high_address.checked = s.inc_hiadd;
    ignore_high_byte.checked = s.inc_nohigh;
    save_after_pass.checked = s.inc_save;
    start.text = int_to_hex(s.inc_start_add, kAddressDigits);
    end.text = int_to_hex(s.inc_end_add, kAddressDigits);
    // In hexadecimal the step shows two digits (5 as "05"); in decimal it shows unpadded ("5").
    step.text = s.inc_16bit ? int_to_hex(s.inc_step, kStepDigits) : QString::number(s.inc_step);
}

void SerialSettingsWindow::apply_rules()
{
    const bool on = numbering.checked;
    labels_enabled = on;
    start.enabled = end.enabled = step.enabled = on;
    // Unticking clears the fields, so ticking again restores them only through fill.
    if (!on) {
        start.text.clear();
        end.text.clear();
        step.text.clear();
    }
    // A region the chip does not offer is never selected.
    const bool byte_memory = image_.rom_cell_digits() == 2;
    eeprom_region.enabled = offered(Eeprom);
    id_region.enabled = offered(Id);
    if (!offered(region()))
        choose(Rom);
    switch (region()) {
    case Id:
        // The ID counts only in hexadecimal, so a decimal step is converted first and keeps its
        // value.
        if (decimal_format.checked)
            show_in_hex();
        hex_format.checked = true;
        decimal_format.checked = false;
        decimal_format.enabled = false;
        from_high_address = {.checked = false, .enabled = false};
        ignore_high_byte = {.checked = false, .enabled = false};
        // The ID has no address range; checked_settings then keeps the stored addresses unchanged.
        start = {.text = QString(), .enabled = false};
        end = {.text = QString(), .enabled = false};
        break;
    case Eeprom:
        decimal_format.enabled = true;
        from_high_address.enabled = true;
        ignore_high_byte.enabled = false; // keeps its tick
        break;
    case Rom:
        decimal_format.enabled = true;
        from_high_address.enabled = true;
        ignore_high_byte.enabled = !byte_memory;
        break;
    }
    // A byte memory has no high byte to ignore.
    if (byte_memory)
        ignore_high_byte = {.checked = false, .enabled = false};
}

void SerialSettingsWindow::toggle_stored_settings()
{
    // Ticking shows the stored settings again, replacing what was typed.
    if (numbering.checked)
        fill();
    // apply_rules runs after fill, so the stored region and options are checked against the chip
    // chosen now.
    apply_rules();
}

void SerialSettingsWindow::choose_rom_region()
{
    choose(Rom);
    apply_rules();
}

void SerialSettingsWindow::choose_eeprom_region()
{
    choose(Eeprom);
    apply_rules();
}

void SerialSettingsWindow::choose_id_region()
{
    choose(Id);
    apply_rules();
}

void SerialSettingsWindow::show_in_hex()
{
    // Converts only when the format actually changes; choosing hexadecimal again leaves the text
    // alone.
    if (decimal_format.checked)
        step.text = decimal_to_hex(step.text);
    hex_format.checked = true;
    decimal_format.checked = false;
}

void SerialSettingsWindow::show_in_decimal()
{
    if (hex_format.checked)
        step.text = hex_to_decimal(step.text);
    decimal_format.checked = true;
    hex_format.checked = false;
}

std::optional<QString> SerialSettingsWindow::address_entry(QStringView text) { return hex_entry(text, kAddressDigits); }

std::optional<QString> SerialSettingsWindow::step_entry(QStringView text) const
{
    return hexadecimal() ? hex_entry(text, kStepDigits) : decimal_entry(text);
}

bool SerialSettingsWindow::refuse(ProductionText text)
{
    ctx_.ui.message(ctx_.ed.t(ProductionText::IncErrorCaption), ctx_.ed.t(text), MsgIcon::Error);
    // The bool is discarded by the comma expressions in checked_settings.
    return false;
}

std::optional<SerialNumberSettings> SerialSettingsWindow::checked_settings()
{
    // The image must not change between a chip command's write and its
    // read-back; between two chips of the automatic run it may.
    if (ctx_.image_access) {
        ctx_.ui.message(ctx_.ed.t(ProductionText::IncBusyCaption), ctx_.ed.t(ProductionText::IncBusyText),
                        MsgIcon::None);
        return std::nullopt;
    }
    SerialNumberSettings s = image_.serial;
    // Unticked numbering clears only the enabled flag and keeps every other stored setting.
    if (!numbering.checked) {
        s.inc_enabled = false;
        return s;
    }
    const bool rom = region() == Rom;
    const int64_t rom_size = image_.chip().rom_size;
    const int64_t eeprom_size = image_.chip().eeprom_size;
    if (step.text.isEmpty())
        return refuse(ProductionText::IncStepBlank), std::nullopt;
    const int64_t step_value = hexadecimal() ? hex4_to_int(step.text) : step.text.toInt();
    int64_t first = s.inc_start_add;
    int64_t last = s.inc_end_add;
    if (region() != Id) {
        if (start.text.isEmpty())
            return refuse(ProductionText::IncStartBlank), std::nullopt;
        first = hex4_to_int(start.text);
        // The start is compared with the chip's own size: with a rom_size of 0x400, 03FF passes
        // and 0400 is refused.
        if (first >= (rom ? rom_size : eeprom_size))
            return refuse(rom ? ProductionText::IncStartOutsideRom : ProductionText::IncStartOutsideEeprom), std::nullopt;
        if (end.text.isEmpty())
            return refuse(ProductionText::IncEndBlank), std::nullopt;
        last = hex4_to_int(end.text);
        if (last >= (rom ? rom_size : eeprom_size))
            return refuse(rom ? ProductionText::IncEndOutsideRom : ProductionText::IncEndOutsideEeprom), std::nullopt;
        if (last < first)
            return refuse(ProductionText::IncEndBeforeStart), std::nullopt;
    }
    s.inc_enabled = true;
    s.inc_rom = rom;
    s.inc_eeprom = region() == Eeprom;
    s.inc_16bit = hexadecimal();
    s.inc_hiadd = from_high_address.checked;
    s.inc_nohigh = ignore_high_byte.checked;
    s.inc_save = save_after_pass.checked;
    s.inc_step = int32_t(step_value);
    s.inc_start_add = int32_t(first);
    s.inc_end_add = int32_t(last);
    // What the messages above do not cover: a region the chip chosen now does
    // not offer, a range in a last row the image does not lay out. A step out
    // of its range cannot be typed.
    const SerialSettingsFault fault = check_serial_settings(s, image_);
    // A step out of range reuses the blank-step message.
    if (fault == SerialSettingsFault::StepOutOfRange)
        return refuse(ProductionText::IncStepBlank), std::nullopt;
    // The checks run on the complete settings, exactly as they would be stored.
    if (!offered(region()) || fault != SerialSettingsFault::None)
        return refuse(ProductionText::IncOutsideChip), std::nullopt;
    return s;
}

bool SerialSettingsWindow::accept_settings()
{
    const std::optional<SerialNumberSettings> s = checked_settings();
    if (!s)
        return false;
    // Nothing is stored until every check has passed.
    image_.serial = *s;
    image_.refresh();
    return true;
}

void SerialSettingsWindow::apply_and_advance()
{
    const std::optional<SerialNumberSettings> s = checked_settings();
    if (!s)
        return;
    image_.serial = *s;
    if (!s->inc_enabled)
        return;
    // For the ID region the advance changes only the ID caption, and no refresh runs before it.
    if (region() != Id)
        image_.refresh();
    advance_serial_number(image_, ctx_.clock);
}
