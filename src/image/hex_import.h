#pragma once
#include "catalogue/core_format.h"

#include <QByteArray>
#include <QString>

#include <optional>

class BufferImage;
class QIODevice;

// How a file is read: Intel HEX text when its name ends in ".hex" in any
// letter case, a raw image (the memory's bytes in address order) otherwise.
enum class ImageFileKind { IntelHex, Raw };
ImageFileKind image_file_kind(const QString& path);

// What a reading gives its caller. The load command reports a raw image that
// did not open with ImageText::OpenErrorText, every other failure through the
// general error report with `error`, and a file it took nothing from with
// ImageText::NoDataText; the start-up read and the file watch report nothing.
struct ImportResult {
    enum Status {
        Ok,         // read to its end (or to its end record)
        OpenFailed, // the file did not open: the image is as it was
        ReadFailed, // reading broke off: the cells read so far stay, the labels are not completed
    };
    Status status = Ok;
    ImageFileKind kind = ImageFileKind::IntelHex;
    // At least one byte of the file went into a cell or a label.
    bool data_taken = false;
    // The platform's reason for a failure.
    QString error;

    bool ok() const { return status == Ok; }
};

// Reads the file into the image with the reader of the chip's core format
// (nothing for a chip_bit without one). The image is not cleared first: cells
// the file does not cover keep their text. The ID and configuration labels are
// completed from the chip's blank values. The caller recomputes the checksum.
//
// To take a file over only when it reads well, read into a copy:
//     BufferImage copy(image);
//     if (read_image_file(copy, path).ok()) image.take_content(std::move(copy));
ImportResult read_image_file(BufferImage& image, const QString& path);

// The same from an open device or from bytes in hand.
ImportResult read_image(BufferImage& image, CoreFormat layout, QIODevice& in, ImageFileKind kind);
ImportResult read_image_bytes(BufferImage& image, const QByteArray& bytes, ImageFileKind kind);
