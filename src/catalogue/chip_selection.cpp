/*
 * Keeps the family box, chip box and chip record in step with the programmer model whose number
 * `prog_type_` refers to. The families table fixes the box order and, for each family, the list
 * file suffix and default chip. A family choice loads that family's chip list from the model's
 * catalogue file, picks its default chip, syncs the UI and then runs the chip choice. The chip
 * choice finds the numbered parameter file that holds the chip, fills `rec` from it and sets every
 * control switch from the record and its core format. `program_type` repeats the list load and
 * chip choice for a new model number, then sets the model's menus.
 */
#include "catalogue/chip_selection.h"

#include "catalogue/board_model.h"
#include "catalogue/catalogue_texts.h"
#include "catalogue/core_format.h"
#include "platform/ini_file.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <QDir>

namespace {

// One row per family box item, so a row's index is the item's position; `list_suffix` follows the
// model number in the list file name, and `default_chip` becomes the chip text when the family is
// chosen.
struct Family {
    CatalogueText text;
    const char* list_suffix;
    const char* default_chip;
};

// Row order must match the header's `serial_eeprom_family` (3) and `all_chips_family` (4).
// Example: model 5 with family 1 reads its list from "5-chip14bit.ini".
const Family families[] = {
    {.text = CatalogueText::Family12bit, .list_suffix = "-chip12bit.ini", .default_chip = "10F200"},
    {.text = CatalogueText::Family14bit, .list_suffix = "-chip14bit.ini", .default_chip = "12F629"},
    {.text = CatalogueText::Family16bit, .list_suffix = "-chip16bit.ini", .default_chip = "18F452"},
    {.text = CatalogueText::FamilySerialEeprom, .list_suffix = "-eeprom.ini", .default_chip = "24xx01"},
    {.text = CatalogueText::FamilyAll, .list_suffix = "-chip.ini", .default_chip = "16F877A"},
};

// Enabled and checked move together, so turning a switch off also unchecks it.
void set(Switch& s, bool on)
{
    s.enabled = on;
    s.checked = on;
}

} // namespace

// `prog_type_` is a reference, so each file name and model lookup uses the number current at the
// time of the call.
ChipSelection::ChipSelection(Context& ctx, const int& prog_type) : ctx_(ctx), prog_type_(prog_type) {}

QStringList ChipSelection::family_items() const
{
    QStringList items;
    // Texts come from the edition and follow the table's order, so an index from `family_of` can
    // index `families`.
    for (const auto& f : families)
        items << ctx_.ed.t(f.text);
    return items;
}

int ChipSelection::family_of(const QString& text) const
{
    // Exact text, case and all.
    const QStringList items = family_items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return i;
    return -1;
}

// Example: model 3 with suffix "-chip.ini" gives "3-chip.ini" inside `program_dir`.
QString ChipSelection::catalogue_file(const QString& suffix) const
{
    return QDir(ctx_.program_dir).filePath(QString::number(prog_type_) + suffix);
}

void ChipSelection::load_chip_list(int family)
{
    // Only the section names count: each is a chip, in file order.
    chip_items = IniFile(catalogue_file(QString::fromLatin1(families[family].list_suffix))).sections();
}

int ChipSelection::parameter_file_of(const QString& chip) const
{
    // Probes "-chip0.ini" to "-chip5.ini" in order; the first file whose section for the chip has
    // a nonzero ROMsize wins, so a zero ROMsize counts as absent.
    for (int i = 0; i <= 5; ++i) {
        const IniFile file(catalogue_file(QStringLiteral("-chip%1.ini").arg(i)));
        if (file.read_integer(chip, QStringLiteral("ROMsize"), 0) != 0)
            return i;
    }
    // No file matched, so the caller ends up reading "-chip6.ini".
    return 6;
}

void ChipSelection::select_chip()
{
    // A running command keeps the chip it started with.
    if (ctx_.command_running)
        return;
    Controls& c = ctx_.controls;
    c.UseVPPFirstProgramEntry1.checked = false;

    const QString chip = chip_text;
    const IniFile file(catalogue_file(QStringLiteral("-chip%1.ini").arg(parameter_file_of(chip))));
    fill_chip_param(rec, file, chip);

    // Serial memories have no configuration words, ID, blank check or verify.
    const CoreFormatInfo* format = core_format(rec.chip_bit);
    // A CHIPbit code without a layout counts as not a serial memory.
    const bool serial_memory = format && format->serial_memory;
    for (Switch* s : {&c.lab_fuse, &c.lab_id1, &c.user_id_title, &c.blank_check.button, &c.blank_check.item,
                      &c.configuration_bits, &c.write_eeprom, &c.write_id_config, &c.verify.button, &c.verify.item})
        s->enabled = !serial_memory;
    for (Switch* s : {&c.CheckBox_blank, &c.CheckBox_wr_id, &c.CheckBox_wr_ee})
        set(*s, !serial_memory);
    // Clears the record's second configuration word for serial memories.
    if (serial_memory)
        rec.fuse_enabled[1] = false;

    const bool erasable = rec.flash_chip && !serial_memory;
    set(c.CheckBox_erase, erasable);
    c.erase.button.enabled = erasable;
    c.erase.item.enabled = erasable;

    // A negative size counts as none, as it does for the image.
    set(c.CheckBox_wr_ee, rec.eeprom_size > 0);
    c.write_eeprom.enabled = rec.eeprom_size > 0;

    c.lab_cal.enabled = rec.cal_word;
    c.calibration.button.enabled = rec.cal_word;
    c.calibration.item.enabled = rec.cal_word;
    c.lab_band.enabled = rec.band_gap;

    // Both callbacks are optional; the image is laid out again, clrwindows before clrbuffer.
    if (clrwindows)
        clrwindows();
    if (clrbuffer)
        clrbuffer();

    c.N_autoprog.checked = false;
    c.automatic_run.enabled = false;
    ctx_.ui.sync();

    // The flag holds for exactly one chip choice, which skips the picture and resets it.
    if (skip_socket_picture) {
        skip_socket_picture = false;
        return;
    }
    // A model number without a row shows it too.
    const BoardModel* model = board_model(prog_type_);
    // Also needs the chip-not-shown switch unchecked and a picture callback set.
    if ((!model || model->socket_picture) && !c.N_chip_not.checked && show_socket_picture)
        show_socket_picture();
}

void ChipSelection::select_family()
{
    if (ctx_.command_running)
        return;
    const int family = family_of(family_text);
    // An unknown text changes nothing, not even `family_index`.
    if (family < 0)
        return;
    family_index = family;
    const BoardModel* model = board_model(prog_type_);
    // Only a known model without serial EEPROMs is refused; for it the all-chips family and its
    // default chip are chosen instead, and the message appears only when the edition asks for it.
    if (family == serial_eeprom_family && model && !model->serial_eeproms) {
        if (ctx_.ed.serial_eeprom_refusal_message)
            ctx_.ui.message(ctx_.ed.t(CatalogueText::CaptionInformation), ctx_.ed.t(CatalogueText::NoSerialEeprom),
                            MsgIcon::None);
        family_text = ctx_.ed.t(CatalogueText::FamilyAll);
        family_index = all_chips_family;
        load_chip_list(all_chips_family);
        chip_text = QString::fromLatin1(families[all_chips_family].default_chip);
    } else {
        load_chip_list(family);
        chip_text = QString::fromLatin1(families[family].default_chip);
    }
    ctx_.ui.sync();
    select_chip();
}

void ChipSelection::program_type()
{
    // The chip text stays as it was, so the chip choice looks the same chip up in the new model's
    // files.
    const int family = family_of(family_text);
    if (family >= 0)
        load_chip_list(family);
    select_chip();

    // The menus of what the model can do; another number leaves them as they are.
    if (const BoardModel* model = board_model(prog_type_)) {
        Controls& c = ctx_.controls;
        c.firmware_upgrade.enabled = model->firmware_file != nullptr;
        c.N_chip_not.enabled = c.socket_picture.enabled = model->socket_picture;
        c.N_ICSP.enabled = c.N_autoprog.enabled = model->icsp;
    }
    ctx_.ui.sync();
}
