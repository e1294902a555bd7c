/*
 * Takes a file's age from stat: the write time in nanoseconds and the size. An empty path or a
 * failed stat gives {-1, -1}.
 */
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

FileAge DiskFileStamps::age(const QString& path) const
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, .size = int64_t(st.st_size)};
}
