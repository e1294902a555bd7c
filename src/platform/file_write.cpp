/*
 * Replaces a file's whole content through QSaveFile, which writes to a file beside the old one and
 * swaps it in on commit. When QSaveFile cannot open, an existing file is rewritten in place, and
 * its old bytes are kept so they can be put back.
 */
#include "platform/file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool write_whole_file(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile save(path);
    if (save.open(QIODevice::WriteOnly)) {
        if (save.write(bytes) != bytes.size()) {
            const QString text = save.errorString();
            // The temporary file is dropped, so the old file stays as it was.
            save.cancelWriting();
            return fail(reason, text);
        }
        if (!save.commit())
            return fail(reason, save.errorString());
        return true;
    }

    // No temporary file beside it (a folder that cannot be written): write the
    // file in place when the file itself can be.
    const QString save_error = save.errorString();
    // The in-place path needs an existing regular file; otherwise the save error is the reason.
    if (!QFileInfo(path).isFile())
        return fail(reason, save_error);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return fail(reason, f.errorString());
    // The old content is read before any write so that a half-done write can be undone.
    const QByteArray old = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(reason, f.errorString());
    // resize trims the old tail when the new content is shorter: old 100 bytes and new 60 leave
    // 60.
    const bool ok = f.seek(0) && f.write(bytes) == bytes.size() && f.flush() && f.resize(bytes.size());
    if (!ok) {
        const QString text = f.errorString();
        // The failure's text is taken first, and the error state is cleared before the restore
        // writes.
        f.unsetError();
        if (f.seek(0) && f.write(old) == old.size() && f.flush())
            f.resize(old.size());
        return fail(reason, text);
    }
    return true;
}
