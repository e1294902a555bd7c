/*
 * Converts between hex text and numbers or bytes. Parsing comes in two strictnesses, one that
 * reads the NUL character as digit 0 and one that refuses it. Output is upper-case hex. A filter
 * turns typed or pasted text into the digits an entry field keeps.
 */
#include "catalogue/hex_text.h"

int hex_digit_strict(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

int hex_digit_value(QChar c) { return c.unicode() == 0 ? 0 : hex_digit_strict(c); }

namespace {

// Accumulates in 32 bits, so a 9th digit pushes the top one out. Example: "1FFFFFFFF" keeps
// 0xFFFFFFFF, which is returned as -1, the same as a failure. An empty text or one longer than
// `max_len` fails.
int64_t hex_up_to(QStringView text, qsizetype max_len)
{
    if (text.isEmpty() || text.size() > max_len)
        return -1;
    uint32_t value = 0;
    for (QChar c : text) {
        const int d = hex_digit_value(c);
        if (d < 0)
            return -1;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

} // namespace

int64_t hex_to_int(QStringView text) { return hex_up_to(text, 9); }

int64_t hex4_to_int(QStringView text) { return hex_up_to(text, 4); }

int hex_nibble(QChar c)
{
    const int u = c.unicode();
    return (u >= '0' && u <= '9') ? u - 48 : u - 55;
}

QByteArray hex_to_chars(QStringView text)
{
    QByteArray out;
    const qsizetype n = text.size() / 2;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const int v = 16 * hex_nibble(text[2 * i]) + hex_nibble(text[2 * i + 1]);
        out.append(static_cast<char>(static_cast<unsigned>(v) & 0xFF));
    }
    return out;
}

QString int_to_hex(int64_t value, int digits)
{
    return QString::number(static_cast<qulonglong>(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString bytes_to_hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

// Filters first and checks the width afterwards. Example: "1g2" with width 2 gives "12", while
// "123" gives nothing.
std::optional<QString> hex_entry(QStringView text, qsizetype width)
{
    QString digits;
    for (QChar c : text)
        if (hex_digit_strict(c) >= 0)
            digits.append(c.toUpper());
    if (digits.size() > width)
        return std::nullopt;
    return digits;
}

bool same_hex(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
