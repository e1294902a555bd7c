#pragma once
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Generated firmware: we have no board's real image, so tests write files of
// the layout the program reads, with a word pattern that shows misplaced words.
struct FirmwareImage {
    std::vector<uint16_t> words;

    explicit FirmwareImage(int count = 6144)
    {
        for (int i = 0; i < count; ++i)
            words.push_back(uint16_t((i * 37 + 0x1A5) & 0x3FFF));
    }

    // The data line of words [first, first + 8), low byte first, with `tail` after the digits.
    QString line(size_t first, bool lower = false, const QString& tail = QString()) const
    {
        QString out = QStringLiteral(":");
        for (size_t i = first; i < first + 8 && i < words.size(); ++i)
            out += QStringLiteral("%1%2").arg(words[i] & 0xFF, 2, 16, QLatin1Char('0')).arg(words[i] >> 8, 2, 16, QLatin1Char('0'));
        out += tail;
        return lower ? out.toLower() : out.toUpper();
    }

    // The file's lines: version, data, end line.
    QStringList lines(const QString& version_line = QStringLiteral(";1.5")) const
    {
        QStringList out{version_line};
        for (size_t i = 0; i < words.size(); i += 8)
            out << line(i);
        out << QStringLiteral(":00000001FF");
        return out;
    }

    // The image text the board should end up with: HHLL per word.
    QString text() const
    {
        QString out;
        for (uint16_t w : words)
            out += QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0')).toUpper();
        return out;
    }
};

inline void write_lines(const QString& path, const QStringList& lines, const char* eol = "\r\n")
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(lines.join(QLatin1String(eol)).toLatin1());
    f.write(eol);
}
