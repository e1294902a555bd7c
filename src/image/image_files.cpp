#include "image/image_files.h"

#include "image/hex_export.h"
#include "image/hex_import.h"
#include "image/image_model.h"
#include "image/image_texts.h"
#include "platform/ui.h"
#include "state/context.h"
#include "state/edition.h"

#include <QFileInfo>

ImageFiles::ImageFiles(Context& ctx, BufferImage& image, FileStamps& stamps)
    : ctx_(ctx), image_(image), stamps_(stamps)
{
}

ImageFiles::~ImageFiles() = default;

void ImageFiles::set_caption_names(const QString& names)
{
    caption_names_ = names;
    if (caption_names_changed)
        caption_names_changed();
}

ImportResult ImageFiles::read_current_file(bool require_data)
{
    BufferImage copy(image_);
    ImportResult result = read_image_file(copy, hex_file_name);
    if (!result.ok() || (require_data && !result.data_taken))
        return result;
    image_.take_content(std::move(copy));
    pump_delay(ctx_.clock, 0);
    image_.calc_checksum();
    return result;
}

void ImageFiles::open_file()
{
    if (ctx_.busy)
        return;
    const QString path = ctx_.ui.open_file_name(QString::fromLatin1(open_filter));
    if (path.isEmpty())
        return;
    ctx_.ui.set_wait_cursor(true);
    // The watch must not reload the new name from its old age halfway through.
    loading_ = true;
    hex_file_name = QFileInfo(path).absoluteFilePath();
    set_caption_names(file_names());
    pump_delay(ctx_.clock, 0);
    image_.clrbuffer();

    const ImportResult result = read_current_file();
    loading_ = false;
    ctx_.ui.set_wait_cursor(false);
    if (!result.ok()) {
        // The whole image is blank, labels too: nothing of the previous file
        // stays under the new name. The watch follows the new name from its
        // present age, so a broken file is not retried every second.
        image_.clrwindows();
        last_file_age = stamps_.age(hex_file_name);
        if (result.status == ImportResult::OpenFailed && result.kind == ImageFileKind::Raw)
            ctx_.ui.message(ctx_.ed.t(ImageText::OpenErrorCaption), ctx_.ed.t(ImageText::OpenErrorText).arg(hex_file_name),
                            MsgIcon::Error);
        else
            ctx_.ui.error_report(result.error);
        return;
    }
    restart_file_watch();
    if (!result.data_taken)
        ctx_.ui.message(ctx_.ed.t(ImageText::NoDataCaption), ctx_.ed.t(ImageText::NoDataText).arg(hex_file_name),
                        MsgIcon::None);
}

void ImageFiles::save_file()
{
    if (ctx_.busy)
        return;
    const QString path = ctx_.ui.save_file_name(QString::fromLatin1(save_filter), QStringLiteral("*.hex"));
    if (path.isEmpty())
        return;
    // Every later read picks its reader by the name: HEX text saved under
    // another name would come back as raw bytes, ready to be programmed.
    if (image_file_kind(path) != ImageFileKind::IntelHex) {
        ctx_.ui.message(ctx_.ed.t(ImageText::SaveNotHexCaption), ctx_.ed.t(ImageText::SaveNotHexText), MsgIcon::None);
        return;
    }
    hex_file_name = path;
    ExportFailure failure;
    if (!export_hex_file(image_, hex_file_name, &failure)) {
        QString text = ctx_.ed.t(ImageText::SaveErrorText);
        if (failure.kind == ExportFailure::DamagedImage)
            text += QStringLiteral("\r\n") + ctx_.ed.t(ImageText::SaveDamagedText);
        ctx_.ui.message(ctx_.ed.t(ImageText::SaveErrorCaption), text, MsgIcon::Error);
    }
    set_caption_names(caption_names_ + QStringLiteral(" -- ") + hex_file_name);
    restart_file_watch();
}

void ImageFiles::read_remembered_file()
{
    set_caption_names(file_names());
    if (hex_file_name.isEmpty())
        return;
    if (!read_current_file().ok()) {
        set_caption_names(QString());
        return;
    }
    restart_file_watch();
}

void ImageFiles::restart_file_watch()
{
    last_file_age = stamps_.age(hex_file_name);
    known_age_ = last_file_age;
    stop_file_watch();
    watch_ = ctx_.clock.make_timer();
    watch_->set_interval(1000);
    watch_->set_single_shot(false);
    watch_id_ = ++watches_started_;
    watch_->on_tick = [this] { file_watch_tick(); };
    watch_->start();
    reload_pending = false;
}

void ImageFiles::stop_file_watch()
{
    if (!watch_)
        return;
    watch_->stop();
    watch_.reset();
    watch_id_ = 0;
    reload_pending = false;
}

void ImageFiles::file_watch_tick()
{
    if (!ctx_.controls.reload_changed_file.checked || hex_file_name.isEmpty() || loading_)
        return;
    const FileAge seen = stamps_.age(hex_file_name);
    if (seen == last_file_age || reload_pending)
        return;
    reload_pending = true;
    pending_age_ = seen;
    pending_watch_ = watch_id_;
    // Never inside a board command: it would program half an old and half a
    // new image. The command's end takes it.
    if (!reload_held())
        reload_current_file(seen, watch_id_);
}

void ImageFiles::take_pending_reload()
{
    if (reload_held())
        return;
    if (ctx_.image_from_chip) {
        // The image is what the command read from the chip: a change of the
        // file during it is not laid over it. The file as it is now counts as
        // seen, also a change the watch had not yet ticked over.
        ctx_.image_from_chip = false;
        if (!hex_file_name.isEmpty() && watching())
            last_file_age = stamps_.age(hex_file_name);
        reload_pending = false;
        return;
    }
    if (reload_pending)
        reload_current_file(pending_age_, pending_watch_);
}

void ImageFiles::take_pending_reload_between_chips()
{
    if (reload_pending && !ctx_.image_access)
        reload_current_file(pending_age_, pending_watch_);
}

bool ImageFiles::reload_held() const { return ctx_.busy || ctx_.image_access; }

void ImageFiles::reload_current_file(FileAge seen, int watch)
{
    if (watch != watch_id_ || watch == 0)
        return;
    reload(seen);
}

bool ImageFiles::changed_on_disk() const { return stamps_.age(hex_file_name) != known_age_; }

bool ImageFiles::reload_changed_file() { return reload(stamps_.age(hex_file_name)); }

bool ImageFiles::reload(FileAge seen)
{
    const ImportResult result = read_current_file(true);
    last_file_age = seen;
    reload_pending = false;
    if (result.ok() && result.data_taken) {
        known_age_ = seen;
        return true;
    }
    ctx_.ui.message(ctx_.ed.t(ImageText::ReloadFailedCaption), ctx_.ed.t(ImageText::ReloadFailedText).arg(hex_file_name),
                    MsgIcon::None);
    return false;
}
