#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

// A failed write of a whole ini file; what() names the file.
class IniWriteError : public std::runtime_error {
public:
    IniWriteError(const QString& path, const QString& reason);
    QString path() const { return path_; }

private:
    QString path_;
};

// Profile (ini) file access, read leniently and written back whole.
//
// Reading: section and key names are compared without regard to case; blanks
// around names and values are dropped and a value loses one pair of enclosing
// double quotes; values are cut to 2047 characters; of duplicate keys the first
// counts, and sections of the same name are read as one. Text is UTF-8, a
// leading byte-order mark is accepted.
//
// Writing: update() writes the whole file or nothing. Lines the program does not
// change (comments, unknown lines, keys it does not write) go back byte for
// byte; a key written with the value it already has is left alone, a changed
// key keeps its place, a new key goes after the last entry of
// its section and a new section at the end, in the order written. The file's
// own line ends are kept ("\n" only when its first line ends so); a new file
// gets "\r\n", like the Windows programs that share these files.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const;

    QString read_string(const QString& section, const QString& key, const QString& def) const;
    // Decimal with optional sign, hexadecimal after "$" or, when the value is
    // longer than two characters, after "0x"/"0X"; 32 bits (hex up to FFFFFFFF as
    // a bit pattern). Anything else, or out of range, gives def.
    int32_t read_integer(const QString& section, const QString& key, int32_t def) const;
    // An integer, non-zero meaning true.
    bool read_bool(const QString& section, const QString& key, bool def) const;

    QStringList sections() const;
    QStringList section_keys(const QString& section) const;
    bool section_exists(const QString& section) const;
    bool value_exists(const QString& section, const QString& key) const;

    // Line breaks in a value are written as blanks, so a value cannot add lines.
    void write_string(const QString& section, const QString& key, const QString& value);
    void write_integer(const QString& section, const QString& key, int32_t value);
    void write_bool(const QString& section, const QString& key, bool value);

    // Writes the whole file; throws IniWriteError and leaves the old file as it
    // was on failure, also when the file exists but could not be read.
    void update();

private:
    struct Line {
        QByteArray raw;     // as in the file, without its line end
        bool is_key = false;
        QString key;        // trimmed name
        QString value;      // trimmed, unquoted, cut
    };
    struct Block {
        bool has_header = false; // false only for lines before the first section
        QString name;
        QList<Line> lines;       // the header line first when has_header
    };

    void load();
    const Line* find(const QString& section, const QString& key) const;
    Line* find(const QString& section, const QString& key)
    {
        return const_cast<Line*>(static_cast<const IniFile*>(this)->find(section, key));
    }
    QList<int> blocks_of(const QString& section) const;
    void index_block(int block);

    QString path_;
    QList<Block> blocks_;
    QHash<QString, QList<int>> section_index_; // case-folded name -> blocks in file order
    QByteArray line_end_ = "\r\n";
    bool bom_ = false;
    bool unreadable_ = false;
};
