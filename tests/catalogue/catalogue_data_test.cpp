// The shipped catalogue, as the build wrote it beside both programs: every family
// and every chip of every programmer model is chosen in each edition the way the
// chip boxes do, and each record is checked against what the rest of the program
// expects of a catalogue.
#include "catalogue/board_model.h"
#include "catalogue/chip_param.h"
#include "catalogue/chip_selection.h"
#include "catalogue/hex_text.h"
#include "platform/ini_file.h"
#include "state/context.h"
#include "support/recording_ui.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

const Edition& chinese_edition();
const Edition& english_edition();

namespace {

const QString kBuildDir = QStringLiteral(PICSOLAN_BUILD_DIR);
// The catalogue build lists the models and those with serial EEPROMs itself;
// these tests hold it to the models' descriptions.
QList<int> models()
{
    QList<int> out;
    for (const BoardModel& m : board_models())
        out << m.prog_type;
    return out;
}
const QList<int> kModels = models();
bool serial_eeproms(int model) { return board_model(model)->serial_eeproms; }

struct Family {
    QString list_suffix;
    QString default_chip;
    QList<int> chip_bits; // core formats the family's list may hold
};

const QList<Family> kFamilies = {
    {QStringLiteral("-chip12bit.ini"), QStringLiteral("10F200"), {1}},
    {QStringLiteral("-chip14bit.ini"), QStringLiteral("12F629"), {2}},
    {QStringLiteral("-chip16bit.ini"), QStringLiteral("18F452"), {3}},
    {QStringLiteral("-eeprom.ini"), QStringLiteral("24xx01"), {4, 5}},
    {QStringLiteral("-chip.ini"), QStringLiteral("16F877A"), {1, 2, 3, 4, 5}},
};

// What the image, the HEX layouts and the chip parameter block allow per core format.
struct CoreRules {
    int rom_record;          // program memory in whole HEX records of this many locations
    int64_t rom_max;         // largest program memory the layout addresses
    int eeprom_record;       // data EEPROM in whole records of this many bytes
    int32_t eeprom_max;      // largest data EEPROM the layout addresses (0: none)
    QString blank_word;      // the erased program location
    QList<int> fuse_lengths; // FUSEblank lengths that fit
    int32_t word_mask;       // bits of a configuration word
    bool has_device_id;
};

CoreRules layout_rules(int chip_bit)
{
    switch (chip_bit) {
    case 1: // program memory below the configuration word at 0xFFF, ID words after it
        return {8, 0xFFF - 4, 8, (0x10000 - 2 * 0x2100) / 2, QStringLiteral("0FFF"), {4}, 0x0FFF, false};
    case 2: // program memory below the ID words at 0x2000
        return {8, 0x2000, 8, (0x10000 - 2 * 0x2100) / 2, QStringLiteral("3FFF"), {4, 9}, 0x3FFF, true};
    case 3:
        return {8, 0x100000, 16, 0x10000, QStringLiteral("FFFF"), {34}, 0xFFFF, true};
    case 4: // no extended addresses: 64 KB
        return {16, 0x10000, 16, 0, QStringLiteral("FF"), {4}, 0xFFFF, false};
    case 5:
        return {8, 0x8000, 8, 0, QStringLiteral("FFFF"), {4}, 0xFFFF, false};
    default:
        return {};
    }
}

CoreRules rules_for(int chip_bit)
{
    // The chip parameter block carries both sizes as four hex digits.
    CoreRules r = layout_rules(chip_bit);
    r.rom_max = std::min<int64_t>(r.rom_max, 0xFFFF);
    r.eeprom_max = std::min<int32_t>(r.eeprom_max, 0xFFFF);
    return r;
}

QString file_path(const QString& folder, int model, const QString& suffix)
{
    return kBuildDir + u'/' + folder + u'/' + QString::number(model) + suffix;
}

// Each file read once: every chip of a model is looked up in the same files.
const IniFile& catalogue_file(const QString& folder, int model, const QString& suffix)
{
    static std::map<QString, IniFile> files;
    const QString path = file_path(folder, model, suffix);
    return files.try_emplace(path, path).first->second;
}

QStringList chip_list(const QString& folder, int model, const QString& suffix)
{
    return catalogue_file(folder, model, suffix).sections();
}

bool is_upper_hex(const QString& text, int width)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]+$"));
    return text.size() == width && hex.match(text).hasMatch();
}

// Checks one LIST row against the configuration-bit editor's syntax as we write it:
// FUSEk"field" "option"=MASK ...; returns the word k, or 0 after a failure.
int check_list_row(const QString& chip, int n, const QString& row, int words, int32_t word_mask)
{
    static const QRegularExpression head(QString::fromLatin1(R"re(^FUSE([1-7])"([^"]+)"(.*)$)re"));
    static const QRegularExpression option(QString::fromLatin1(R"re( "([^"]+)"=([0-9A-F]{4}))re"));
    const QString where = chip + QStringLiteral(" LIST") + QString::number(n) + QStringLiteral(": ") + row;
    const auto m = head.match(row);
    EXPECT_TRUE(m.hasMatch()) << where.toStdString();
    if (!m.hasMatch())
        return 0;
    const int word = m.captured(1).toInt();
    EXPECT_LE(word, words) << where.toStdString();

    const QString options = m.captured(3);
    QSet<QString> names;
    QSet<int64_t> masks;
    qsizetype pos = 0;
    auto it = option.globalMatch(options);
    while (it.hasNext()) {
        const auto o = it.next();
        EXPECT_EQ(o.capturedStart(), pos) << "stray text in " << where.toStdString();
        pos = o.capturedEnd();
        const int64_t mask = hex4_to_int(o.captured(2));
        EXPECT_EQ(mask & ~int64_t(word_mask), 0) << "mask wider than the word in " << where.toStdString();
        EXPECT_FALSE(names.contains(o.captured(1))) << "option named twice in " << where.toStdString();
        EXPECT_FALSE(masks.contains(mask)) << "two options with one mask in " << where.toStdString();
        names.insert(o.captured(1));
        masks.insert(mask);
    }
    EXPECT_EQ(pos, options.size()) << "stray text in " << where.toStdString();
    EXPECT_GE(names.size(), 1) << where.toStdString();
    EXPECT_LE(names.size(), 31) << where.toStdString();
    return word;
}

// Where the configuration masks let a chip's own settings through: every bit
// that an option of a LIST row clears must be 1 in its word's FUSEblank (else
// the readers and the editor can never set it), and every erased word must lie
// inside its mask. `erased_groups` is the number of FUSEerased groups as stored
// (0 when the key is absent). Returns one text per fault.
QStringList configuration_mask_faults(const Tchip_param& p, int words, int32_t word_mask, int erased_groups)
{
    static const QRegularExpression head(QString::fromLatin1(R"re(^FUSE([1-7])")re"));
    static const QRegularExpression option(QString::fromLatin1(R"re("([^"]+)"=([0-9A-F]{4}))re"));
    QStringList faults;
    for (int n = 1; n <= 46 && !p.fuse_lists[n].isEmpty(); ++n) {
        const auto m = head.match(p.fuse_lists[n]);
        if (!m.hasMatch())
            continue; // the syntax check reports it
        const int k = m.captured(1).toInt();
        auto it = option.globalMatch(p.fuse_lists[n]);
        while (it.hasNext()) {
            const auto o = it.next();
            const int64_t cleared = ~hex4_to_int(o.captured(2)) & word_mask;
            if ((cleared & ~int64_t(p.fuse_blank[size_t(k)])) != 0)
                faults << QStringLiteral("LIST%1 option %2 clears bits %3 that FUSEblank word %4 (%5) has at 0")
                              .arg(n)
                              .arg(o.captured(1))
                              .arg(int_to_hex(cleared & ~int64_t(p.fuse_blank[size_t(k)]), 4))
                              .arg(k)
                              .arg(int_to_hex(p.fuse_blank[size_t(k)], 4));
        }
    }
    if (erased_groups != 0 && erased_groups != words)
        faults << QStringLiteral("FUSEerased has %1 groups, FUSEblank %2").arg(erased_groups).arg(words);
    for (int k = 1; k <= words; ++k)
        if ((p.fuse_erased[size_t(k)] & ~p.fuse_blank[size_t(k)]) != 0)
            faults << QStringLiteral("FUSEerased word %1 (%2) lies outside FUSEblank (%3)")
                          .arg(k)
                          .arg(int_to_hex(p.fuse_erased[size_t(k)], 4))
                          .arg(int_to_hex(p.fuse_blank[size_t(k)], 4));
    return faults;
}

// The record a chip choice made, and the section it came from as stored.
void check_chip(const Tchip_param& p, const IniFile& ini, const QString& chip, const Family& family)
{
    ASSERT_TRUE(family.chip_bits.contains(p.chip_bit)) << "core format " << p.chip_bit;
    const CoreRules r = rules_for(p.chip_bit);

    // Hex texts as stored, upper case and of their width (absent keys take the defaults).
    const Tchip_param defaults;
    const struct {
        const char* key;
        QString def;
        int width;
    } hex_keys[] = {
        {"EraseMode", defaults.erase_mode, 2},    {"PowerSequence", defaults.power_sequence, 2},
        {"ProgramDelay", defaults.program_delay, 2}, {"ProgramTries", defaults.program_tries, 2},
        {"OverProgram", defaults.over_program, 2}, {"CoreType", defaults.core_type, 2},
        {"ProgramFlags", defaults.program_flags, 2}, {"ROMblank", defaults.rom_blank_word, int(r.blank_word.size())},
        {"ChipID", defaults.chip_id, 4},
    };
    for (const auto& h : hex_keys) {
        const QString stored = ini.read_string(chip, QString::fromLatin1(h.key), h.def);
        EXPECT_TRUE(is_upper_hex(stored, h.width)) << h.key << '=' << stored.toStdString();
    }
    EXPECT_EQ(p.rom_blank_word, r.blank_word);

    // The device-ID check compares the read ID masked with E03F, low byte first.
    if (r.has_device_id) {
        const int64_t id = hex4_to_int(p.chip_id);
        EXPECT_TRUE(p.chip_id == QStringLiteral("FFFF") || (id & 0xE03F) == id)
            << "revision bits in ChipID " << p.chip_id.toStdString();
    } else {
        EXPECT_EQ(p.chip_id, QStringLiteral("FFFF")) << "chip without device ID";
    }

    // Sizes in whole records, within what the layouts address.
    EXPECT_GT(p.rom_size, 0);
    EXPECT_EQ(p.rom_size % r.rom_record, 0) << p.rom_size;
    EXPECT_LE(p.rom_size, r.rom_max);
    EXPECT_GE(p.eeprom_size, 0);
    EXPECT_EQ(p.eeprom_size % r.eeprom_record, 0) << p.eeprom_size;
    EXPECT_LE(p.eeprom_size, r.eeprom_max);

    // Configuration words: FUSEblank's length fits the core format.
    const QString fuse_blank = ini.read_string(chip, QStringLiteral("FUSEblank"), QStringLiteral("3FFF"));
    EXPECT_TRUE(r.fuse_lengths.contains(fuse_blank.size())) << fuse_blank.toStdString();
    const int words = (fuse_blank.size() + 1) / 5;
    for (int k = 0; k < words; ++k) {
        EXPECT_TRUE(is_upper_hex(fuse_blank.mid(5 * k, 4), 4)) << fuse_blank.toStdString();
        if (p.chip_bit <= 3) {
            EXPECT_EQ(p.fuse_blank[k + 1] & ~r.word_mask, 0) << fuse_blank.toStdString();
        }
    }
    EXPECT_EQ(p.fuse_enabled[2], words >= 2);
    const QString fuse_erased = ini.read_string(chip, QStringLiteral("FUSEerased"), QString());
    if (!fuse_erased.isEmpty()) {
        EXPECT_LE(p.chip_bit, 3) << "serial memories have no configuration words";
        for (int k = 0; k < (fuse_erased.size() + 1) / 5; ++k)
            EXPECT_TRUE(is_upper_hex(fuse_erased.mid(5 * k, 4), 4)) << fuse_erased.toStdString();
        EXPECT_NE(fuse_erased, fuse_blank) << "FUSEerased is given only where it differs";
    }
    if (p.chip_bit <= 3) {
        const int erased_groups = fuse_erased.isEmpty() ? 0 : int(fuse_erased.size() + 1) / 5;
        const QStringList faults = configuration_mask_faults(p, words, r.word_mask, erased_groups);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    // LIST rows: LIST1 on without a gap, each in the editor's syntax, grouped by word.
    int rows = 0;
    while (rows < 46 && !p.fuse_lists[rows + 1].isEmpty())
        ++rows;
    for (int n = rows + 2; n <= 46; ++n)
        EXPECT_TRUE(p.fuse_lists[n].isEmpty()) << "LIST" << n << " after an empty row is never shown";
    int last_word = 1;
    bool second_word_rows = false;
    for (int n = 1; n <= rows; ++n) {
        const int word = check_list_row(chip, n, p.fuse_lists[n], words, r.word_mask);
        EXPECT_GE(word, last_word) << "LIST" << n << " goes back to an earlier word";
        last_word = std::max(last_word, word);
        second_word_rows = second_word_rows || word == 2;
    }
    if (p.chip_bit <= 2) {
        EXPECT_EQ(second_word_rows, words == 2) << "a second word needs its rows, and rows need the word";
    } else if (p.chip_bit >= 4) {
        EXPECT_EQ(rows, 0) << "serial memories have no configuration rows";
    }

    // Flags and picture.
    EXPECT_TRUE(p.flash_chip) << "one-time-programmable chips are not shipped";
    EXPECT_TRUE(QList<int>({8, 14, 18, 20, 28, 40}).contains(p.socket_image)) << p.socket_image;
    if (p.cal_word) {
        EXPECT_LE(p.chip_bit, 2);
    }
    if (p.band_gap) {
        EXPECT_EQ(p.chip_bit, 2);
    }
}

// One program folder with its edition and a programmer model, as the main window
// has them.
struct ProgramFolder {
    ProgramFolder(const QString& folder, const Edition& ed, int model)
        : prog_type(model), ctx{clock, ui, ed, kBuildDir + u'/' + folder}, sel(ctx, prog_type)
    {
    }
    VirtualClock clock;
    RecordingUi ui;
    int prog_type;
    Context ctx;
    ChipSelection sel;
};

TEST(CatalogueData, EveryFamilyAndChipOfEveryModelPassesTheCatalogueRules)
{
    const std::pair<QString, const Edition*> programs[] = {{QStringLiteral("zh"), &chinese_edition()},
                                                           {QStringLiteral("en"), &english_edition()}};
    for (const auto& [folder, edition] : programs)
        for (int model : kModels)
            for (int family = 0; family < int(kFamilies.size()); ++family) {
                ProgramFolder f(folder, *edition, model);
                SCOPED_TRACE((folder + u'/' + QString::number(model) + u' ' + f.sel.family_items()[family])
                                 .toStdString());
                f.sel.family_text = f.sel.family_items()[family];
                f.sel.select_family();
                const bool refused = family == ChipSelection::serial_eeprom_family &&
                                     !serial_eeproms(model);
                const int shown_family = refused ? ChipSelection::all_chips_family : family;
                const Family& shown = kFamilies[shown_family];
                EXPECT_EQ(f.sel.chip_text, shown.default_chip);
                EXPECT_LT(f.sel.parameter_file_of(f.sel.chip_text), 6) << "default chip not in the catalogue";
                EXPECT_FALSE(f.sel.chip_items.isEmpty());

                // Both folders hold the same files and the all-chips list joins the
                // family lists (tested below): each chip is chosen once per model.
                if (folder != QStringLiteral("zh") || shown_family == ChipSelection::all_chips_family)
                    continue;
                for (const QString& chip : QStringList(f.sel.chip_items)) {
                    SCOPED_TRACE(chip.toStdString());
                    f.sel.chip_text = chip;
                    f.sel.select_chip();
                    const int digit = f.sel.parameter_file_of(chip);
                    ASSERT_LT(digit, 6) << "no parameter section";
                    check_chip(f.sel.rec, catalogue_file(folder, model, QStringLiteral("-chip%1.ini").arg(digit)),
                               chip, shown);
                }
            }
}

// The mask rule on small records: each breaks it once, as the shipped
// catalogue did for six PIC18 chips whose FUSEblank held their erased value.
TEST(CatalogueData, ConfigurationMaskRuleFindsEachFault)
{
    Tchip_param good;
    good.chip_bit = 3;
    good.fuse_blank = {0, 0xCF3F, 0xFFFF, 0xFFFF, 0x00E5, 0xFFFF, 0xFFFF, 0xFFFF};
    good.fuse_erased = {0, 0x0500, 0xFFFF, 0xFFFF, 0x0085, 0xFFFF, 0xFFFF, 0xFFFF};
    good.fuse_lists[1] = QStringLiteral(R"(FUSE1"FOSC" "XT_XT"=F0FF "HSPLL_HS"=FEFF)");
    good.fuse_lists[2] = QStringLiteral(R"(FUSE4"XINST" "OFF"=FFBF "ON"=FFFF)");
    struct Case {
        const char* what;
        std::function<void(Tchip_param&)> change;
        int erased_groups;
        int faults;
    };
    const Case cases[] = {
        {"as shipped now", [](Tchip_param&) {}, 7, 0},
        {"no FUSEerased", [](Tchip_param& p) { p.fuse_erased = p.fuse_blank; }, 0, 0},
        {"the erased value as the mask", [](Tchip_param& p) { p.fuse_blank[1] = 0x0500; }, 7, 1},
        {"XINST outside the mask", [](Tchip_param& p) { p.fuse_blank[4] = 0x0085; }, 7, 1},
        {"an erased bit outside the mask", [](Tchip_param& p) { p.fuse_erased[2] = 0x1F1F; p.fuse_blank[2] = 0x0F0F; }, 7, 1},
        {"FUSEerased with two groups", [](Tchip_param&) {}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tchip_param p = good;
        c.change(p);
        const QStringList faults = configuration_mask_faults(p, 7, 0xFFFF, c.erased_groups);
        EXPECT_EQ(faults.size(), c.faults) << faults.join(u'\n').toStdString();
    }
}

TEST(CatalogueData, FamilyListsHoldTheirDefaultChipAndMakeUpTheAllChipsList)
{
    for (int model : kModels) {
        SCOPED_TRACE(model);
        const bool serial = serial_eeproms(model);
        QStringList families_together;
        for (const Family& family : kFamilies) {
            const QStringList list = chip_list(QStringLiteral("zh"), model, family.list_suffix);
            EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size()) << "a chip listed twice";
            if (family.list_suffix == QStringLiteral("-chip.ini")) {
                EXPECT_EQ(list, families_together);
            } else {
                families_together += list;
            }
            if (family.list_suffix == QStringLiteral("-eeprom.ini") && !serial) {
                EXPECT_TRUE(list.isEmpty()) << "model " << model << " does not program serial EEPROMs";
            } else {
                EXPECT_TRUE(list.contains(family.default_chip)) << family.default_chip.toStdString();
            }
        }
    }
}

TEST(CatalogueData, ModelsWithoutSerialEepromsHoldNone)
{
    for (int model : kModels) {
        if (serial_eeproms(model))
            continue;
        // A copy, cheap as its contents are shared: GCC 14 takes a reference to
        // what a call given temporaries returns for a dangling one.
        const IniFile ini = catalogue_file(QStringLiteral("zh"), model, QStringLiteral("-chip0.ini"));
        for (const QString& chip : ini.sections())
            EXPECT_LE(ini.read_integer(chip, QStringLiteral("CHIPbit"), 2), 3) << model << ' ' << chip.toStdString();
    }
}

TEST(CatalogueData, DeviceIdsAreStoredLowByteFirst)
{
    struct IdCase {
        const char* chip;
        const char* chip_id; // device ID 0x0E20 is stored as 200E
    };
    const IdCase cases[] = {{"16F877A", "200E"}, {"12F629", "800F"}, {"18F452", "2004"}, {"16F88", "6007"}};
    const IniFile ini = catalogue_file(QStringLiteral("zh"), 3, QStringLiteral("-chip0.ini"));
    for (const auto& c : cases) {
        Tchip_param p;
        fill_chip_param(p, ini, QString::fromLatin1(c.chip));
        EXPECT_EQ(p.chip_id, QString::fromLatin1(c.chip_id)) << c.chip;
    }
}

TEST(CatalogueData, BothProgramsGetTheSameFiles)
{
    for (int model : kModels)
        for (const QString& suffix : {QStringLiteral("-chip.ini"), QStringLiteral("-chip12bit.ini"),
                                      QStringLiteral("-chip14bit.ini"), QStringLiteral("-chip16bit.ini"),
                                      QStringLiteral("-eeprom.ini"), QStringLiteral("-chip0.ini")}) {
            QFile zh(file_path(QStringLiteral("zh"), model, suffix));
            QFile en(file_path(QStringLiteral("en"), model, suffix));
            ASSERT_TRUE(zh.open(QIODevice::ReadOnly)) << zh.fileName().toStdString();
            ASSERT_TRUE(en.open(QIODevice::ReadOnly)) << en.fileName().toStdString();
            EXPECT_EQ(zh.readAll(), en.readAll()) << suffix.toStdString();
        }
}

} // namespace
