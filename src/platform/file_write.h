#pragma once
#include <QByteArray>
#include <QString>

// Makes bytes the whole content of the file at path, or leaves the old file as
// it was. The new content goes to a file beside the old one that then takes its
// place; where the folder cannot take that file but the file itself can be
// written, the file is written in place and its old bytes are put back if that
// fails half-way. On failure returns false with the platform's reason in
// *reason (when given).
bool write_whole_file(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
