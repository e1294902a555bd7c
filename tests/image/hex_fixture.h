#pragma once
#include "image/hex_import.h"
#include "image/image_fixture.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <initializer_list>

// One Intel HEX record with its checksum, ended by CR LF.
inline QByteArray hex_record(int type, int address, std::initializer_list<int> bytes)
{
    QByteArray line = ":";
    int sum = int(bytes.size()) + (address >> 8) + (address & 0xFF) + type;
    line += QByteArray::number(qulonglong(bytes.size()), 16).rightJustified(2, '0');
    line += QByteArray::number(address, 16).rightJustified(4, '0');
    line += QByteArray::number(type, 16).rightJustified(2, '0');
    for (int b : bytes) {
        line += QByteArray::number(b, 16).rightJustified(2, '0');
        sum += b;
    }
    line += QByteArray::number((256 - (sum & 0xFF)) & 0xFF, 16).rightJustified(2, '0');
    return line.toUpper() + "\r\n";
}

inline QByteArray data_record(int address, std::initializer_list<int> bytes) { return hex_record(0, address, bytes); }
inline QByteArray linear_record(int upper) { return hex_record(4, 0, {upper >> 8, upper & 0xFF}); }
inline QByteArray segment_record(int segment) { return hex_record(2, 0, {segment >> 8, segment & 0xFF}); }
inline const QByteArray kEndRecord = ":00000001FF\r\n";

// An image of a small chip and a folder for its files.
struct HexFixture : ImageFixture {
    using ImageFixture::ImageFixture;

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes as a file of that name and reads it with the chip's reader.
    ImportResult load(const QByteArray& bytes, const QString& name = QStringLiteral("in.hex"))
    {
        write_bytes(path(name), bytes);
        return read_image_file(image, path(name));
    }
};
