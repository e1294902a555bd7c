/*
 * Reads and edits an INI-style profile while keeping each line's own bytes. load splits the file
 * into blocks: a first block without a header for the lines before any section, then one block per
 * section header. Each line keeps its raw bytes and, for an entry, its trimmed key and cleaned
 * value. section_index_ maps a case-folded section name to every block of that name. Lookups take
 * the first key, in file order, that matches without regard to case. Writes change only the
 * in-memory lines; update joins them with the file's line ending and BOM, and write_whole_file
 * writes the result.
 */
#include "platform/ini_file.h"

#include "platform/file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Characters past 2047 in a value are dropped on reading.
constexpr qsizetype max_value_length = 2047;
const QByteArray utf8_bom("\xEF\xBB\xBF");

// Trimmed, one pair of enclosing double quotes removed, cut to the longest value
// a profile read returns (without splitting a surrogate pair).
QString clean_value(QStringView text)
{
    QStringView v = text.trimmed();
    // The quotes are removed only when both ends hold one; a lone quote stays.
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.mid(1, v.size() - 2);
    if (v.size() > max_value_length) {
        qsizetype n = max_value_length;
        // A cut that would end on a high surrogate drops it too, leaving 2046 characters.
        if (v[n - 1].isHighSurrogate())
            --n;
        v = v.first(n);
    }
    return v.toString();
}

int digit_value(QChar c, int base)
{
    // Digits 0 to 9 count in both bases; the letters A to F count only in hex.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16) {
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
    }
    return -1;
}

// Optional sign; "$" hex, "0x"/"0X" hex in a value longer than two characters,
// decimal otherwise. Decimal must fit 32 signed bits; hex may use all 32 bits
// (FFFFFFFF is -1), as configuration masks are written that way.
bool parse_integer(QStringView s, int32_t& out)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (s.size() > 2 && i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it is not a number.
    if (i == s.size())
        return false;
    // A negative decimal may reach 2147483648, so "-2147483648" is accepted.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = digit_value(s[i], base);
        if (d < 0)
            return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // The check after every digit keeps v far below 64-bit overflow.
        if (v > limit)
            return false;
    }
    uint32_t bits = static_cast<uint32_t>(v);
    // The negation is done on the unsigned bits, so "-1" and "$FFFFFFFF" both give -1.
    if (negative)
        bits = 0u - bits;
    out = static_cast<int32_t>(bits);
    return true;
}

QString single_line(const QString& value)
{
    QString v = value;
    // CRLF is replaced first so that it becomes one space and not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// A line of only whitespace counts as blank.
bool is_blank(const QByteArray& raw) { return raw.trimmed().isEmpty(); }

} // namespace

IniWriteError::IniWriteError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot write the file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason)
                             .toStdString()),
      path_(path)
{
}

IniFile::IniFile(const QString& path) : path_(path) { load(); }

QString IniFile::path() const { return path_; }

void IniFile::load()
{
    // A missing file leaves no blocks: an empty profile that writes can fill.
    if (!QFileInfo::exists(path_))
        return;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        // unreadable_ makes update refuse to write.
        unreadable_ = true;
        return;
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        unreadable_ = true;
        return;
    }
    // The BOM is remembered so that update writes it back.
    if (data.startsWith(utf8_bom)) {
        bom_ = true;
        data.remove(0, utf8_bom.size());
    }
    const qsizetype first_nl = data.indexOf('\n');
    // The line ending is taken from the first line; a file with no newline keeps the default
    // line_end_.
    if (first_nl >= 0)
        line_end_ = (first_nl > 0 && data[first_nl - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");

    QList<QByteArray> raw_lines = data.split('\n');
    // A final newline leaves an empty last piece; it is dropped so that update does not add a
    // line.
    if (raw_lines.last().isEmpty())
        raw_lines.removeLast();

    // Block 0 never has a header and is never indexed, so lookups never reach its entries.
    blocks_.append(Block{}); // lines before the first section
    for (QByteArray& raw : raw_lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = QString::fromUtf8(raw).trimmed();
        Line line;
        line.raw = raw;
        // The name ends at the last ']', so "[a]x" names section "a".
        if (text.startsWith(u'[') && text.lastIndexOf(u']') > 0) {
            Block b;
            b.has_header = true;
            b.name = text.mid(1, text.lastIndexOf(u']') - 1).trimmed();
            b.lines.append(line);
            blocks_.append(b);
            // A name that comes twice gets two blocks, and both are indexed under it.
            index_block(blocks_.size() - 1);
            continue;
        }
        const qsizetype eq = text.indexOf(u'=');
        // Comment lines starting with ';', lines without '=', and lines starting with '=' stay
        // plain lines.
        if (!text.startsWith(u';') && eq > 0) {
            const QString key = text.left(eq).trimmed();
            if (!key.isEmpty()) {
                line.is_key = true;
                line.key = key;
                line.value = clean_value(QStringView(text).mid(eq + 1));
            }
        }
        blocks_.last().lines.append(line);
    }
}

void IniFile::index_block(int block)
{
    // Case folding makes "Chip" and "CHIP" one section.
    section_index_[blocks_[block].name.toCaseFolded()].append(block);
}

QList<int> IniFile::blocks_of(const QString& section) const
{
    return section_index_.value(section.trimmed().toCaseFolded());
}

const IniFile::Line* IniFile::find(const QString& section, const QString& key) const
{
    const QString k = key.trimmed();
    // Blocks are searched in file order, so the first matching key wins even across duplicate
    // sections.
    for (int b : blocks_of(section))
        for (const Line& line : blocks_[b].lines)
            if (line.is_key && line.key.compare(k, Qt::CaseInsensitive) == 0)
                return &line;
    return nullptr;
}

QString IniFile::read_string(const QString& section, const QString& key, const QString& def) const
{
    const Line* line = find(section, key);
    return line ? line->value : def;
}

int32_t IniFile::read_integer(const QString& section, const QString& key, int32_t def) const
{
    const Line* line = find(section, key);
    int32_t v = 0;
    return (line && parse_integer(line->value, v)) ? v : def;
}

bool IniFile::read_bool(const QString& section, const QString& key, bool def) const
{
    // "1", "$10" and "-1" read as true; a value that is not a number gives the default.
    return read_integer(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (int b = 0; b < blocks_.size(); ++b)
        if (blocks_[b].has_header && blocks_of(blocks_[b].name).first() == b)
            out.append(blocks_[b].name);
    return out;
}

QStringList IniFile::section_keys(const QString& section) const
{
    QStringList out;
    for (int b : blocks_of(section))
        for (const Line& line : blocks_[b].lines)
            if (line.is_key && !out.contains(line.key, Qt::CaseInsensitive))
                out.append(line.key);
    return out;
}

bool IniFile::section_exists(const QString& section) const { return !blocks_of(section).isEmpty(); }

bool IniFile::value_exists(const QString& section, const QString& key) const { return find(section, key) != nullptr; }

void IniFile::write_string(const QString& section, const QString& key, const QString& value)
{
    const QString v = single_line(value);
    if (Line* found = find(section, key)) {
        Line& line = *found;
        if (line.value == v)
            return; // the same value: the line keeps its own spelling
        // The raw line is rebuilt as key=value, so the old spacing is lost. The stored value is
        // cleaned, so a quoted value reads back without its quotes.
        line.raw = (line.key + u'=' + v).toUtf8();
        line.value = clean_value(v);
        return;
    }
    QList<int> blocks = blocks_of(section);
    // A new section is added as a block at the end of the file.
    if (blocks.isEmpty()) {
        Block b;
        b.has_header = true;
        b.name = section.trimmed();
        Line header;
        header.raw = '[' + b.name.toUtf8() + ']';
        b.lines.append(header);
        blocks_.append(b);
        index_block(blocks_.size() - 1);
        blocks = blocks_of(section);
    }
    // After the section's last entry, so blank lines that part it from the next stay below.
    QList<Line>& lines = blocks_[blocks.first()].lines;
    qsizetype at = lines.size();
    while (at > 1 && is_blank(lines[at - 1].raw))
        --at;
    Line line;
    line.is_key = true;
    line.key = key.trimmed();
    line.value = clean_value(v);
    line.raw = (line.key + u'=' + v).toUtf8();
    lines.insert(at, line);
}

void IniFile::write_integer(const QString& section, const QString& key, int32_t value)
{
    write_string(section, key, QString::number(value));
}

void IniFile::write_bool(const QString& section, const QString& key, bool value)
{
    write_string(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::update()
{
    // Writing back what could not be read would lose it.
    if (unreadable_)
        throw IniWriteError(path_, QStringLiteral("the file could not be read"));

    QByteArray out;
    if (bom_)
        out += utf8_bom;
    // Every line, the last one included, ends with line_end_.
    for (const Block& b : blocks_)
        for (const Line& line : b.lines)
            out += line.raw + line_end_;

    QString reason;
    if (!write_whole_file(path_, out, &reason))
        throw IniWriteError(path_, reason);
}
