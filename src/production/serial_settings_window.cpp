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
    return text.isEmpty() ? text : int_to_hex(text.toInt(), kStepDigits);
}

QString hex_to_decimal(const QString& text)
{
    const int64_t v = hex4_to_int(text);
    return v < 0 ? QString() : QString::number(v).left(kStepDigits);
}

} // namespace

SerialSettingsWindow::SerialSettingsWindow(Context& ctx, BufferImage& image) : ctx_(ctx), image_(image)
{
    RadioButton1.checked = true;
    RadioButton3.checked = true;
    if (image_.serial.inc_enabled)
        fill();
    apply_rules();
}

bool SerialSettingsWindow::offered(Region region) const
{
    const CoreFormatInfo* format = core_format(image_.chip().chip_bit);
    switch (region) {
    case Rom: return true;
    case Eeprom: return format && !format->serial_memory;
    case Id: return id_takes_serial_number(image_.chip().chip_bit);
    }
    return false;
}

void SerialSettingsWindow::choose(Region region)
{
    RadioButton1.checked = region == Rom;
    RadioButton2.checked = region == Eeprom;
    RadioButton5.checked = region == Id;
}

void SerialSettingsWindow::fill()
{
    const SerialNumberSettings& s = image_.serial;
    CheckBox1.checked = true;
    const Region stored = s.inc_rom ? Rom : s.inc_eeprom ? Eeprom : Id;
    choose(offered(stored) ? stored : Rom);
    RadioButton3.checked = s.inc_16bit;
    RadioButton4.checked = !s.inc_16bit;
    CheckBox2.checked = s.inc_hiadd;
    CheckBox3.checked = s.inc_nohigh;
    CheckBox4.checked = s.inc_save;
    Edit1.text = int_to_hex(s.inc_start_add, kAddressDigits);
    Edit2.text = int_to_hex(s.inc_end_add, kAddressDigits);
    Edit3.text = s.inc_16bit ? int_to_hex(s.inc_step, kStepDigits) : QString::number(s.inc_step);
}

void SerialSettingsWindow::apply_rules()
{
    const bool on = CheckBox1.checked;
    labels_enabled = on;
    Edit1.enabled = Edit2.enabled = Edit3.enabled = on;
    if (!on) {
        Edit1.text.clear();
        Edit2.text.clear();
        Edit3.text.clear();
    }
    // A region the chip does not offer is never selected.
    const bool byte_memory = image_.rom_cell_digits() == 2;
    RadioButton2.enabled = offered(Eeprom);
    RadioButton5.enabled = offered(Id);
    if (!offered(region()))
        choose(Rom);
    switch (region()) {
    case Id:
        if (RadioButton4.checked)
            show_in_hex();
        RadioButton3.checked = true;
        RadioButton4.checked = false;
        RadioButton4.enabled = false;
        CheckBox2 = {false, false};
        CheckBox3 = {false, false};
        Edit1 = {QString(), false};
        Edit2 = {QString(), false};
        break;
    case Eeprom:
        RadioButton4.enabled = true;
        CheckBox2.enabled = true;
        CheckBox3.enabled = false; // keeps its tick
        break;
    case Rom:
        RadioButton4.enabled = true;
        CheckBox2.enabled = true;
        CheckBox3.enabled = !byte_memory;
        break;
    }
    // A byte memory has no high byte to ignore.
    if (byte_memory)
        CheckBox3 = {false, false};
}

void SerialSettingsWindow::toggle_stored_settings()
{
    // Ticking shows the stored settings again, replacing what was typed.
    if (CheckBox1.checked)
        fill();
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
    if (RadioButton4.checked)
        Edit3.text = decimal_to_hex(Edit3.text);
    RadioButton3.checked = true;
    RadioButton4.checked = false;
}

void SerialSettingsWindow::show_in_decimal()
{
    if (RadioButton3.checked)
        Edit3.text = hex_to_decimal(Edit3.text);
    RadioButton4.checked = true;
    RadioButton3.checked = false;
}

std::optional<QString> SerialSettingsWindow::address_entry(QStringView text) { return hex_entry(text, kAddressDigits); }

std::optional<QString> SerialSettingsWindow::step_entry(QStringView text) const
{
    return hexadecimal() ? hex_entry(text, kStepDigits) : decimal_entry(text);
}

bool SerialSettingsWindow::refuse(ProductionText text)
{
    ctx_.ui.message(ctx_.ed.t(ProductionText::IncErrorCaption), ctx_.ed.t(text), MsgIcon::Error);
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
    if (!CheckBox1.checked) {
        s.inc_enabled = false;
        return s;
    }
    const bool rom = region() == Rom;
    const int64_t rom_size = image_.chip().rom_size;
    const int64_t eeprom_size = image_.chip().eeprom_size;
    if (Edit3.text.isEmpty())
        return refuse(ProductionText::IncStepBlank), std::nullopt;
    const int64_t step = hexadecimal() ? hex4_to_int(Edit3.text) : Edit3.text.toInt();
    int64_t start = s.inc_start_add;
    int64_t end = s.inc_end_add;
    if (region() != Id) {
        if (Edit1.text.isEmpty())
            return refuse(ProductionText::IncStartBlank), std::nullopt;
        start = hex4_to_int(Edit1.text);
        if (start >= (rom ? rom_size : eeprom_size))
            return refuse(rom ? ProductionText::IncStartOutsideRom : ProductionText::IncStartOutsideEeprom), std::nullopt;
        if (Edit2.text.isEmpty())
            return refuse(ProductionText::IncEndBlank), std::nullopt;
        end = hex4_to_int(Edit2.text);
        if (end >= (rom ? rom_size : eeprom_size))
            return refuse(rom ? ProductionText::IncEndOutsideRom : ProductionText::IncEndOutsideEeprom), std::nullopt;
        if (end < start)
            return refuse(ProductionText::IncEndBeforeStart), std::nullopt;
    }
    s.inc_enabled = true;
    s.inc_rom = rom;
    s.inc_eeprom = region() == Eeprom;
    s.inc_16bit = hexadecimal();
    s.inc_hiadd = CheckBox2.checked;
    s.inc_nohigh = CheckBox3.checked;
    s.inc_save = CheckBox4.checked;
    s.inc_step = int32_t(step);
    s.inc_start_add = int32_t(start);
    s.inc_end_add = int32_t(end);
    // What the messages above do not cover: a region the chip chosen now does
    // not offer, a range in a last row the image does not lay out. A step out
    // of its range cannot be typed.
    const SerialSettingsFault fault = check_serial_settings(s, image_);
    if (fault == SerialSettingsFault::StepOutOfRange)
        return refuse(ProductionText::IncStepBlank), std::nullopt;
    if (!offered(region()) || fault != SerialSettingsFault::None)
        return refuse(ProductionText::IncOutsideChip), std::nullopt;
    return s;
}

bool SerialSettingsWindow::accept_settings()
{
    const std::optional<SerialNumberSettings> s = checked_settings();
    if (!s)
        return false;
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
    if (region() != Id)
        image_.refresh();
    advance_serial_number(image_, ctx_.clock);
}
