#include "catalogue/chip_param.h"

#include "catalogue/hex_text.h"
#include "platform/ini_file.h"

namespace {

// The configuration-word groups of FUSEblank: four hex digits each, one
// separator character between them.
int fuse_word_count(qsizetype length)
{
    switch (length) {
    case 4:
        return 1;
    case 9:
        return 2;
    case 34:
        return 7;
    default:
        return 0;
    }
}

} // namespace

void fill_chip_param(Tchip_param& rec, const IniFile& file, const QString& section)
{
    // Built from scratch, so nothing of the chip chosen before survives.
    Tchip_param r;
    const auto text = [&](const QString& key, const QString& def) { return file.read_string(section, key, def); };
    const auto upper = [&](const QString& key, const QString& def) { return text(key, def).toUpper(); };
    const auto integer = [&](const QString& key, int32_t def) { return file.read_integer(section, key, def); };
    const auto boolean = [&](const QString& key, bool def) { return file.read_bool(section, key, def); };

    r.erase_mode = upper(QStringLiteral("EraseMode"), r.erase_mode);
    r.flash_chip = boolean(QStringLiteral("FlashChip"), r.flash_chip);
    r.power_sequence = upper(QStringLiteral("PowerSequence"), r.power_sequence);
    r.program_delay = upper(QStringLiteral("ProgramDelay"), r.program_delay);
    r.program_tries = upper(QStringLiteral("ProgramTries"), r.program_tries);
    r.over_program = upper(QStringLiteral("OverProgram"), r.over_program);
    r.core_type = upper(QStringLiteral("CoreType"), r.core_type);
    r.rom_size = integer(QStringLiteral("ROMsize"), static_cast<int32_t>(r.rom_size));
    r.eeprom_size = integer(QStringLiteral("EEPROMsize"), r.eeprom_size);
    r.rom_blank_word = upper(QStringLiteral("ROMblank"), r.rom_blank_word);
    r.cal_word = boolean(QStringLiteral("CALword"), r.cal_word);
    r.band_gap = boolean(QStringLiteral("BandGap"), r.band_gap);
    r.icsp_only = boolean(QStringLiteral("ICSPonly"), r.icsp_only);
    r.socket_image = integer(QStringLiteral("SocketImage"), r.socket_image);
    r.chip_id = upper(QStringLiteral("ChipID"), r.chip_id);
    r.program_flags = upper(QStringLiteral("ProgramFlags"), r.program_flags);
    r.fuse_or = integer(QStringLiteral("FUSEOR"), r.fuse_or);

    // Words a value does not name stay erased-14-bit and disabled; a value of
    // another length reads like an absent key.
    QString fuse = text(QStringLiteral("FUSEblank"), QStringLiteral("3FFF"));
    if (fuse_word_count(fuse.size()) == 0)
        fuse = QStringLiteral("3FFF");
    for (int i = 1; i <= 7; ++i) {
        r.fuse_blank[i] = 0x3FFF;
        r.fuse_enabled[i] = false;
    }
    for (int i = 1; i <= fuse_word_count(fuse.size()); ++i) {
        r.fuse_blank[i] = static_cast<int32_t>(hex_to_int(QStringView(fuse).mid((i - 1) * 5, 4)));
        r.fuse_enabled[i] = true;
    }

    // The erased values, word by word, from a value with as many groups; a
    // group that is not hex keeps the mask's word.
    r.fuse_erased = r.fuse_blank;
    const QString erased = text(QStringLiteral("FUSEerased"), QString());
    if (erased.size() == fuse.size()) {
        for (int i = 1; i <= fuse_word_count(erased.size()); ++i) {
            const int64_t word = hex_to_int(QStringView(erased).mid((i - 1) * 5, 4));
            if (word >= 0)
                r.fuse_erased[i] = static_cast<int32_t>(word);
        }
    }

    r.chip_bit = integer(QStringLiteral("CHIPbit"), r.chip_bit);
    for (int i = 1; i <= 46; ++i)
        r.fuse_lists[i] = text(QStringLiteral("LIST%1").arg(i), QString());

    rec = std::move(r);
}
