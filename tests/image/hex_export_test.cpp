/*
 * Checks the Intel HEX writers: byte-exact golden files for each core format, well-formed records
 * (checksum, length, upper-case header), full-size layouts with extended linear address records, a
 * read back through read_image_file, and failures that leave any existing file as it was.
 * golden_image builds each small chip's image with a counting ROM pattern masked to the core's
 * word width, one lower-case cell, EEPROM bytes, and the ID and configuration labels the layout
 * carries.
 */
#include "image/hex_export.h"
#include "image/hex_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The directory macro is joined by string-literal concatenation, so it must expand to a string
// literal.
QString golden(const char* name) { return QStringLiteral(PICSOLAN_GOLDEN_DIR "/") + QLatin1String(name); }

QList<QByteArray> lines_of(const QByteArray& text)
{
    // Text that ends with CR LF leaves one empty piece after the last '\n'. That piece is checked
    // and removed, then each line loses its '\r'.
    QList<QByteArray> lines = text.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with CR LF too";
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
    }
    return lines;
}

// Every record sums to zero, and its length is the one its count gives.
void expect_well_formed(const QByteArray& text)
{
    for (const QByteArray& l : lines_of(text)) {
        ASSERT_TRUE(l.startsWith(':')) << l.toStdString();
        const QByteArray bytes = QByteArray::fromHex(l.mid(1));
        // Two text digits per decoded byte plus the colon, so the record holds only whole hex
        // pairs.
        ASSERT_EQ(l.size(), 1 + 2 * bytes.size()) << l.toStdString();
        // A record holds its count byte, two address bytes, a type byte, then count data bytes and
        // a checksum: 5 + count.
        ASSERT_EQ(bytes.size(), 5 + (unsigned char)bytes[0]) << l.toStdString();
        int sum = 0;
        for (char b : bytes)
            sum += (unsigned char)b;
        // The checksum makes every record's byte sum a multiple of 256. For example, :00000001FF
        // gives 0x01 + 0xFF = 0x100.
        EXPECT_EQ(sum & 0xFF, 0) << l.toStdString();
        // Data digits may keep the lower case a cell was given, so only the header and the
        // checksum are checked for case.
        EXPECT_EQ(l.mid(0, 9), l.mid(0, 9).toUpper()) << "count, address and type in upper case";
        EXPECT_EQ(l.right(2), l.right(2).toUpper());
    }
}

QString word(int v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); }
QString byte(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// Small chips of every core format with an image that shows each part of the layout.
struct GoldenCase {
    const char* file;
    int chip_bit;
    int64_t rom_size;
    int32_t eeprom_size;
    bool second_word;
};

const GoldenCase kGolden[] = {
    {"core12.hex", 1, 16, 8, false},
    {"core14.hex", 2, 16, 8, true},
    {"core14_no_eeprom.hex", 2, 8, 0, false},
    {"core16.hex", 3, 16, 32, true},
    {"core16_no_eeprom.hex", 3, 8, 0, true},
    {"bytes.hex", 4, 40, 0, false},
    {"words.hex", 5, 16, 0, false},
};

std::unique_ptr<HexFixture> golden_image(const GoldenCase& c)
{
    auto f = std::make_unique<HexFixture>(c.chip_bit, c.rom_size, c.eeprom_size);
    f->chip.fuse_enabled[2] = c.second_word;
    BufferImage& im = f->image;
    im.clrwindows();
    // 12-bit cores keep 12 bits, 14-bit cores 14, and other cores the full 16.
    const int mask = c.chip_bit == 1 ? 0x0FFF : c.chip_bit == 2 ? 0x3FFF : 0xFFFF;
    for (int64_t a = 0; a < im.rom_cells(); ++a)
        im.set_rom_cell(a, c.chip_bit == 4 ? byte(int(0x30 + a)) : word(int(0x4130 + 0x0101 * a) & mask),
                        im.rom_char_form());
    // Digits that a file brought in lower case go out as they are.
    im.set_rom_cell(1, c.chip_bit == 4 ? QStringLiteral("ab") : QStringLiteral("0Abc"), im.rom_char_form());
    for (int64_t b = 0; b < im.eeprom_cells(); ++b)
        im.set_eeprom_cell(b, byte(int(0x61 + b)), im.eeprom_hex_char_form());
    // The labels the layout carries.
    const int words = c.chip_bit == 3 ? 7 : c.chip_bit == 2 && c.second_word ? 2 : c.chip_bit <= 2 ? 1 : 0;
    if (words > 0)
        im.set_lab_id1(c.chip_bit == 3 ? QStringLiteral("0x0102030405060708") : QStringLiteral("0x0A0B0C0d"));
    for (int k = 1; k <= words; ++k)
        im.set_lab_fuse(k, QStringLiteral("0x") + word((0x3F71 - 0x0111 * (k - 1)) & mask));
    return f;
}

TEST(HexExport, EveryWriterMatchesItsGoldenFileByteForByte)
{
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.file);
        auto f = golden_image(c);
        const QString out = f->path(QStringLiteral("out.hex"));
        ExportFailure failure;
        // The platform's reason is printed only if the write fails.
        ASSERT_TRUE(export_hex_file(f->image, out, &failure)) << failure.platform_reason.toStdString();
        const QByteArray written = read_bytes(out);
        const QByteArray expected = read_bytes(golden(c.file));
        ASSERT_FALSE(expected.isEmpty());
        // Compared as std::string so a mismatch prints both texts.
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        expect_well_formed(written);
    }
}

TEST(HexExport, WritersWriteTheirLayoutWhateverTheName)
{
    auto f = golden_image(kGolden[1]);
    const QString out = f->path(QStringLiteral("image.bin"));
    ASSERT_TRUE(export_hex_file(f->image, out));
    EXPECT_EQ(read_bytes(out), read_bytes(golden("core14.hex")));
    // The Words layout is asked for directly, so the chip's own core format does not choose it
    // here.
    const std::optional<QByteArray> words = hex_file_text(f->image, CoreFormat::Words);
    ASSERT_TRUE(words);
    EXPECT_TRUE(words->endsWith(":00000001FF\r\n"));
    EXPECT_FALSE(words->contains(":02000004")) << "the word layout has no extended address";
}

// ---- The layouts at full size ----

TEST(HexExport14, ChipOf8192WordsAnd256EepromBytes)
{
    // 8192 words are 16384 bytes, or 1024 records of 16. The ID goes at byte 0x4000, word 1 at
    // 0x400E, and 256 EEPROM bytes as words at 0x4200, which takes 32 records.
    HexFixture f(2, 8192, 256);
    f.image.set_lab_fuse(1, QStringLiteral("0x3F71"));
    const QList<QByteArray> lines = lines_of(*hex_file_text(f.image, CoreFormat::Core14));
    ASSERT_EQ(lines.size(), 1 + 1024 + 1 + 1 + 32 + 1);
    EXPECT_EQ(lines[0], ":020000040000FA");
    // Blank 14-bit words go out low byte first as FF 3F. Eight of them sum to 0x9F0, plus the
    // count 0x10 gives 0xA00, so the checksum is 00.
    EXPECT_EQ(lines[1], ":10000000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3F00");
    EXPECT_EQ(lines[1024].mid(0, 9), ":103FF000");
    EXPECT_EQ(lines[1025], ":08400000FF00FF00FF00FF00BC");
    EXPECT_EQ(lines[1026], ":02400E00713F00");
    EXPECT_EQ(lines[1027], ":10420000FF00FF00FF00FF00FF00FF00FF00FF00B6");
    EXPECT_EQ(lines[1058].mid(0, 9), ":1043F000");
    EXPECT_EQ(lines[1059], ":00000001FF");
}

TEST(HexExport12, IdRecordFollowsProgramMemory)
{
    // 512 words are 64 records. The ID follows at byte 0x0400 and the configuration word at
    // 0x1FFE.
    HexFixture f(1, 512, 0);
    const QList<QByteArray> lines = lines_of(*hex_file_text(f.image, CoreFormat::Core12));
    ASSERT_EQ(lines.size(), 1 + 64 + 1 + 1 + 1);
    EXPECT_EQ(lines[65], ":08040000FF00FF00FF00FF00F8");
    EXPECT_EQ(lines[66], ":021FFE00FF0FD3");
    EXPECT_EQ(lines[67], ":00000001FF");
}

TEST(HexExport16, ExtendedAddressesOnlyWhereTheProgramNeedsThem)
{
    {
        // 16384 words fill 2048 records below 64 KiB. The ID then needs upper address 0x0020 and
        // the configuration words 0x0030.
        HexFixture f(3, 16384, 0);
        const QList<QByteArray> lines = lines_of(*hex_file_text(f.image, CoreFormat::Core16));
        ASSERT_EQ(lines.size(), 1 + 2048 + 2 + 2 + 1);
        EXPECT_EQ(lines[2048].mid(0, 9), ":107FF000");
        EXPECT_EQ(lines[2049], ":020000040020DA");
        EXPECT_EQ(lines[2050], ":08000000FFFFFFFFFFFFFFFF00");
        EXPECT_EQ(lines[2051], ":020000040030CA");
        EXPECT_EQ(lines[2052], ":0E000000FFFFFFFFFFFFFFFFFFFFFFFFFFFF00");
        EXPECT_EQ(lines[2053], ":00000001FF") << "no EEPROM: no :0200000400F00A";
    }
    {
        // 65536 words cross 64 KiB once, so upper address 0x0001 comes after the first 4096
        // records. The ID, the configuration and the EEPROM under 0x00F0 each follow their own
        // extended record.
        HexFixture f(3, 65536, 16);
        const QList<QByteArray> lines = lines_of(*hex_file_text(f.image, CoreFormat::Core16));
        ASSERT_EQ(lines.size(), 1 + 8192 + 1 + 4 + 2 + 1);
        EXPECT_EQ(lines[4096].mid(0, 9), ":10FFF000");
        EXPECT_EQ(lines[4097], ":020000040001F9");
        EXPECT_EQ(lines[4098].mid(0, 9), ":10000000");
        EXPECT_EQ(lines[8194], ":020000040020DA");
        EXPECT_EQ(lines[8198], ":0200000400F00A");
        EXPECT_EQ(lines[8199], ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00");
    }
}

TEST(HexExport, SerialMemoriesAbove64KiBGetExtendedAddresses)
{
    // The byte layout starts without an extended record: lines[4095] is already address 0xFFF0.
    // Cell 0x10008 is byte 8 of the first record under upper address 0x0001.
    HexFixture f(4, 0x10010, 0);
    f.image.set_rom_cell(0x10008, QStringLiteral("5A"), CharForm::OneChar);
    const QString out = f.path(QStringLiteral("big.hex"));
    ASSERT_TRUE(export_hex_file(f.image, out));
    const QList<QByteArray> lines = lines_of(read_bytes(out));
    EXPECT_EQ(lines[4095].mid(0, 9), ":10FFF000");
    EXPECT_EQ(lines[4096], ":020000040001F9");
    EXPECT_EQ(lines[4097], ":10000000FFFFFFFFFFFFFFFF5AFFFFFFFFFFFFFFA5");

    HexFixture back(4, 0x10010, 0);
    ASSERT_TRUE(read_image_file(back.image, out).ok());
    EXPECT_EQ(back.image.rom_cell(0x10008), QStringLiteral("5A"));
}

// ---- What is read back ----

TEST(HexExport, ReadAfterWriteGivesTheSameImage)
{
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.file);
        auto f = golden_image(c);
        const QString out = f->path(QStringLiteral("round.hex"));
        ASSERT_TRUE(export_hex_file(f->image, out));

        HexFixture back(c.chip_bit, c.rom_size, c.eeprom_size);
        back.chip.fuse_enabled[2] = c.second_word;
        // The reading image starts from blank values of 0xFFFF and cleared cells, so every
        // matching value must come from the file.
        back.chip.fuse_blank = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        back.image.clrwindows();
        const ImportResult r = read_image_file(back.image, out);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.data_taken);
        for (int row = 0; row < f->image.row_count(); ++row)
            for (int col = 0; col < BufferImage::kColumns; ++col)
                EXPECT_EQ(back.image.cell(row, col), f->image.cell(row, col)) << row << "," << col;
        EXPECT_EQ(back.image.lab_id1(), f->image.lab_id1());
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(back.image.lab_fuse(k), f->image.lab_fuse(k)) << k;
    }
}

// ---- Failures leave the old file ----

TEST(HexExport, DamagedCellWritesNothing)
{
    const struct {
        const char* what;
        std::function<void(BufferImage&)> damage;
    } cases[] = {
        {"short word", [](BufferImage& im) { im.set_rom_cell(3, QStringLiteral("3FF")); }},
        {"not hex", [](BufferImage& im) { im.set_rom_cell(3, QStringLiteral("3FGF")); }},
        {"eeprom", [](BufferImage& im) { im.set_eeprom_cell(2, QStringLiteral("F")); }},
        {"id", [](BufferImage& im) { im.set_lab_id1(QStringLiteral("0x123")); }},
        {"configuration", [](BufferImage& im) { im.set_lab_fuse(1, QStringLiteral("0x3F")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HexFixture f(2, 16, 8);
        c.damage(f.image);
        const QString out = f.path(QStringLiteral("old.hex"));
        // The existing file must still hold these bytes after the failed export.
        write_bytes(out, "old content");
        ExportFailure failure;
        EXPECT_FALSE(export_hex_file(f.image, out, &failure));
        EXPECT_EQ(failure.kind, ExportFailure::DamagedImage);
        EXPECT_EQ(read_bytes(out), QByteArray("old content"));
    }
}

TEST(HexExport, FileThatCannotBeWrittenKeepsWhatItHeld)
{
    HexFixture f(2, 16, 8);
    // A folder where the file should be, and a path below a plain file: both stop root too.
    const QString folder = f.path(QStringLiteral("folder.hex"));
    ASSERT_TRUE(QDir().mkdir(folder));
    write_bytes(folder + QStringLiteral("/inside"), "keep");
    ExportFailure failure;
    // A directory at the target path fails with WriteFailed and a reason from the platform, and
    // the files inside stay as they were.
    EXPECT_FALSE(export_hex_file(f.image, folder, &failure));
    EXPECT_EQ(failure.kind, ExportFailure::WriteFailed);
    EXPECT_FALSE(failure.platform_reason.isEmpty());
    EXPECT_EQ(read_bytes(folder + QStringLiteral("/inside")), QByteArray("keep"));

    write_bytes(f.path(QStringLiteral("plain")), "x");
    // A parent path that is a plain file also fails, and that file is left unchanged.
    EXPECT_FALSE(export_hex_file(f.image, f.path(QStringLiteral("plain/out.hex"))));
    EXPECT_EQ(read_bytes(f.path(QStringLiteral("plain"))), QByteArray("x"));
}

TEST(HexExport, ChipWithoutCoreFormatWritesNothing)
{
    // chip_bit 9 has no core format, so export fails with NoLayout and creates no file.
    HexFixture f(9, 16, 0);
    const QString out = f.path(QStringLiteral("none.hex"));
    ExportFailure failure;
    EXPECT_FALSE(export_hex_file(f.image, out, &failure));
    EXPECT_EQ(failure.kind, ExportFailure::NoLayout);
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
