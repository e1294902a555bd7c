/*
 * Resolves the edition's help file name against the program directory and hands that path to the
 * open_document callback; a missing file or a failed open is reported through the UI's message box
 * instead.
 */
#include "app/help_file.h"

#include "app/app_texts.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

#include <QDir>
#include <QFileInfo>

HelpFile::HelpFile(Context& ctx) : ctx_(ctx) {}

QString HelpFile::path() const { return QDir(ctx_.program_dir).filePath(ctx_.ed.t(AppText::HelpFileName)); }

void HelpFile::show_help_topics()
{
    const QString file = path();
    const QString caption = ctx_.ed.t(AppText::CaptionInformation);
    if (!QFileInfo(file).isFile()) {
        ctx_.ui.message(caption, ctx_.ed.t(AppText::HelpFileMissing).arg(QDir::toNativeSeparators(file)),
                        MsgIcon::Information);
        return;
    }
    // An unset callback is treated the same as a viewer that refused the file.
    if (!open_document || !open_document(file))
        ctx_.ui.message(caption, ctx_.ed.t(AppText::HelpNoViewer), MsgIcon::Information);
}
