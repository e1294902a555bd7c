/*
 * Reads the firmware file in 64 KiB chunks, splits it into lines at LF, CR or CR LF, and hands
 * each line to Parser until Parser says stop. Parser takes the version from the first line and
 * appends each data line's eight words to the image, with the two bytes of each word swapped. The
 * image is then upper-cased and kept only when it holds exactly the firmware area's digits;
 * otherwise it is cleared.
 */
#include "link/firmware_file.h"

#include "catalogue/hex_text.h"

#include <QFile>

#include <algorithm>

namespace {

// Only the start of a line matters: the version, or a colon and 32 digits.
constexpr qsizetype kKeep = 512;
constexpr qint64 kChunk = 64 * 1024;

class Parser {
public:
    explicit Parser(FirmwareFile& out) : out_(out) { out_.image.reserve(firmware::image_digits); }

    // False once nothing more is read.
    bool line(const QByteArray& text)
    {
        if (first_) {
            first_ = false;
            QString version = QString::fromUtf8(text);
            if (version.startsWith(QChar(0xFEFF))) // an editor's byte-order mark
                version.remove(0, 1);
            out_.version = version.mid(1);
            return true;
        }
        if (text.isEmpty())
            return true;
        // The end line or a line without a colon ends the data without marking it invalid; whether
        // the image is then whole decides.
        if (text.compare(":00000001FF", Qt::CaseInsensitive) == 0 || text[0] != ':')
            return false;
        if (text.size() < 1 + firmware::line_digits) {
            valid_ = false;
            return false;
        }
        for (int w = 0; w < firmware::line_digits / 4; ++w) {
            const char* d = text.constData() + 1 + w * 4;
            if (!std::all_of(d, d + 4, [](char c) { return hex_digit_strict(QLatin1Char(c)) >= 0; })) {
                valid_ = false;
                return false;
            }
            // LLHH in the file, HHLL in the image.
            out_.image += QLatin1StringView(d + 2, 2);
            out_.image += QLatin1StringView(d, 2);
        }
        // At 6144 words and eight words a line, reading stops after the 768th data line.
        return out_.image.size() < firmware::image_digits;
    }

    bool valid() const { return valid_ && out_.image.size() == firmware::image_digits; }

private:
    FirmwareFile& out_;
    bool first_ = true;
    bool valid_ = true;
};

} // namespace

FirmwareFile read_firmware_file(const QString& path)
{
    FirmwareFile result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.status = FirmwareFile::Status::OpenFailed;
        result.error = f.errorString();
        return result;
    }
    Parser parser(result);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    QByteArray line;
    bool going = true;
    bool pending = false;  // a line has begun that no line end has closed
    bool after_cr = false; // the last line ended with CR: an LF next belongs to it
    while (going) {
        const qint64 got = f.read(chunk.data(), kChunk);
        if (got < 0) {
            result.status = FirmwareFile::Status::ReadFailed;
            result.error = f.errorString();
            result.image.clear();
            return result;
        }
        if (got == 0)
            break;
        const char* p = chunk.constData();
        const char* end = p + got;
        while (p < end && going) {
            // A CR that closed a line at the end of one chunk and an LF that opens the next chunk
            // still make a single line end.
            if (after_cr) {
                after_cr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char* stop = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
            // At most kKeep bytes of a line are kept and the rest of a long line is dropped;
            // std::max keeps the count from going negative.
            line.append(p, std::min<qsizetype>(stop - p, std::max<qsizetype>(kKeep - line.size(), 0)));
            pending = true;
            // A line that runs to the chunk's end stays pending and is continued by the next
            // chunk.
            if (stop == end)
                break;
            going = parser.line(line);
            line.resize(0);
            pending = false;
            after_cr = *stop == '\r';
            p = stop + 1;
        }
    }
    // A last line without a line end is still parsed, unless the parser had already stopped.
    if (going && pending)
        parser.line(line);
    result.image = result.image.toUpper();
    if (!parser.valid()) {
        result.status = FirmwareFile::Status::NotValid;
        result.image.clear();
    }
    return result;
}
