/*
 * Runs after each passed chip. While numbering is off it does nothing; otherwise it advances the
 * serial number in the image and, when re-saving is asked and possible, writes the image back to
 * its Intel HEX file. advance_and_save works through its refusals in order: no file name, a file
 * that is not Intel HEX, and a file changed on disk. Each refusal still advances the number. The
 * two once-only notes keep their told flags in each SerialStep object.
 */
#include "production/serial_step.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "image/hex_export.h"
#include "image/hex_import.h"
#include "image/image_files.h"
#include "image/image_model.h"
#include "image/image_texts.h"
#include "platform/ui.h"
#include "production/production_texts.h"
#include "production/serial_advance.h"
#include "state/context.h"
#include "state/edition.h"

SerialStep::SerialStep(Context& ctx, BufferImage& image, ImageFiles& files) : ctx_(ctx), image_(image), files_(files) {}

void SerialStep::serial_step()
{
    const SerialNumberSettings& s = image_.serial;
    if (!s.inc_enabled)
        return;
    const CoreFormatInfo* format = core_format(image_.chip().chip_bit);
    // Without re-saving, with an unknown core format, or with a serial memory, only the image
    // changes.
    if (!s.inc_save || !format || format->serial_memory) {
        advance_serial_number(image_, ctx_.clock);
        return;
    }
    advance_and_save();
}

void SerialStep::advance_and_save()
{
    const QString& name = files_.hex_file_name;
    // A missing file name is reported every time, unlike the notes below.
    if (name.isEmpty()) {
        advance_serial_number(image_, ctx_.clock);
        ctx_.ui.error_report(ctx_.ed.t(ProductionText::ResaveNoFileText));
        return;
    }
    if (image_file_kind(name) != ImageFileKind::IntelHex) {
        advance_serial_number(image_, ctx_.clock);
        note_once(not_hex_told_, ctx_.ed.t(ProductionText::ResaveNotHexText));
        return;
    }
    if (files_.changed_on_disk()) {
        // The operator has not asked for outside changes: neither read nor overwritten.
        if (!ctx_.controls.reload_changed_file.checked) {
            advance_serial_number(image_, ctx_.clock);
            note_once(changed_outside_told_, ctx_.ed.t(ProductionText::ResaveChangedOutsideText).arg(name));
            return;
        }
        // The outside change is taken first and numbered on; a file that cannot
        // be read is not overwritten (the reload has said so).
        if (!files_.reload_changed_file()) {
            advance_serial_number(image_, ctx_.clock);
            return;
        }
    }
    // The number advances only after any reload, so it counts on from the file's contents.
    advance_serial_number(image_, ctx_.clock);
    ExportFailure failure;
    if (!export_hex_file(image_, name, &failure)) {
        const QString reason = failure.kind == ExportFailure::DamagedImage ? ctx_.ed.t(ImageText::SaveDamagedText)
                                                                           : failure.platform_reason;
        ctx_.ui.error_report(name + QStringLiteral(": ") + reason);
        return;
    }
    // This is skipped when the export fails, so the watch keeps its earlier state then.
    files_.restart_file_watch();
}

void SerialStep::note_once(bool& told, const QString& text)
{
    if (told)
        return;
    told = true;
    ctx_.ui.message(ctx_.ed.t(ProductionText::ResaveNoteCaption), text, MsgIcon::None);
}
