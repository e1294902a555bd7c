#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

class BufferImage;
enum class CoreFormat;

// The image as Intel HEX text in a core format's layout: one record a line,
// every line ended by CR LF; counts, addresses, types and checksums in upper
// case, data digits as the cells hold them; words low byte first. None when a
// cell or label that the layout takes is not hex digits of its full width, so
// that no damaged file is ever written.
std::optional<QByteArray> hex_file_text(const BufferImage& image, CoreFormat layout);

// Why a writer wrote nothing; the caller words it in its edition.
struct ExportFailure {
    enum Kind {
        DamagedImage, // a cell or label the layout takes is not hex digits of its width
        NoLayout,     // the chip's core format has no HEX layout
        WriteFailed,  // the file could not be written
    };
    Kind kind = WriteFailed;
    QString platform_reason; // WriteFailed: the platform's own reason
};

// The writer of the chip's core format: the whole file or nothing. True when
// the file was written; otherwise the old file is as it was and *failure (when
// given) says why, also for a chip_bit that has no core format.
bool export_hex_file(const BufferImage& image, const QString& path, ExportFailure* failure = nullptr);
