#pragma once
#include <QString>

#include <cstdint>

// What tells a file's change: its last-write time at full resolution and its
// size, so that two saves within one second are both seen. A missing file has
// the age {-1, -1}.
struct FileAge {
    int64_t mtime_ns = -1;
    int64_t size = -1;
    bool operator==(const FileAge&) const = default;
};

class FileStamps {
public:
    virtual ~FileStamps() = default;
    virtual FileAge age(const QString& path) const = 0;
};

// The file system's own time stamps.
class DiskFileStamps : public FileStamps {
public:
    FileAge age(const QString& path) const override;
};
