/*
 * Opens the configuration-bit editor and the buffer editor on the image, but only when no command
 * is busy and nothing else holds the image. Each edit then writes back what the dialog's OK
 * returned, refreshes the band-gap label or the cells, and recomputes the checksum before it
 * releases the image.
 */
#include "image/image_editors.h"

#include "catalogue/chip_param.h"
#include "image/buffer_editor.h"
#include "image/fuse_editor.h"
#include "image/image_model.h"
#include "platform/clock.h"
#include "state/context.h"

ImageEditors::ImageEditors(Context& ctx, BufferImage& image) : ctx_(ctx), image_(image) {}

bool ImageEditors::begin()
{
    // Also between two chips of the automatic run: a modal editor would
    // stall it.
    if (ctx_.busy || ctx_.image_access)
        return false;
    ctx_.image_access = true;
    return true;
}

void ImageEditors::end() { ctx_.release_image(); }

void ImageEditors::edit_fuses()
{
    if (!begin())
        return;
    {
        FuseEditor editor(ctx_, image_);
        if (show_fuse_form && show_fuse_form(editor))
            editor.apply(image_);
    }
    // After Cancel too.
    if (image_.chip().band_gap)
        image_.show_bandgap();
    pump_delay(ctx_.clock, 0);
    image_.calc_checksum();
    end();
}

void ImageEditors::edit_buffer()
{
    if (!begin())
        return;
    BufferEditor editor(ctx_, image_);
    if (show_edit_form && show_edit_form(editor)) {
        // The editor's ROM text is spread into the cells; its EEPROM text is taken only when the
        // chip has an EEPROM.
        image_.rom_image_hex = editor.rom_image_hex();
        image_.str_rom_to_buffer();
        if (image_.chip().eeprom_size != 0) {
            image_.eeprom_image_hex = editor.eeprom_image_hex();
            image_.str_eeprom_to_buffer();
        }
    }
    pump_delay(ctx_.clock, 0);
    image_.calc_checksum();
    end();
}
