/*
 * Checks how catalogue fuse-list entries become FuseRow values (tag, quoted name, options with hex
 * masks), how rows group into configuration words, which option is shown for a word's value and
 * which mask a chosen name gives. It then checks FuseEditor end to end. Each editor test fills
 * chip fields on an ImageFixture, builds the editor (which reads the image's words and ID into
 * `chosen` and `id`), changes those fields, and calls apply to write the image back. The apply
 * results show each word starting again from the chip's blank value and ANDing in the masks of its
 * rows.
 */
#include "catalogue/hex_text.h"
#include "image/fuse_editor.h"
#include "image/image_fixture.h"
#include "image/image_texts.h"

#include <gtest/gtest.h>

namespace {

// A row entry with options of these masks, named after them.
QString row_entry(const char* tag, std::initializer_list<int> masks)
{
    // Each option is named "m" plus its mask as four hex digits and carries that mask, so
    // row_entry("FUSE1", {0x3FFC}) gives FUSE1"bits" "m3FFC"=3FFC and the shown option names its
    // own mask.
    QString e = QString::fromLatin1(tag) + QStringLiteral("\"bits\"");
    for (int m : masks)
        e += QStringLiteral(" \"m%1\"=%1").arg(int_to_hex(m, 4));
    return e;
}

// An image whose chip has these LIST rows.
void set_rows(ImageFixture& f, const QStringList& entries)
{
    // Slots 1 to 46 are rewritten on every call and slot 0 is left alone. Slots past the given
    // entries are set to an empty string, which ends the rows the editor reads. Entries past the
    // 46th are dropped.
    for (int n = 1; n <= 46; ++n)
        f.chip.fuse_lists[size_t(n)] = n <= entries.size() ? entries[n - 1] : QString();
}

// The tag is the text before the first quote, trailing space included. The name is the first
// quoted string. Anything between the name and the first option is skipped, and any one character
// may separate an option name from its mask. A mask that is not hex, or is missing, parses as -1.
// An entry with no quote at all becomes the whole tag, with an empty name and quoted false.
TEST(FuseRowParse, Table)
{
    struct Case {
        const char16_t* entry;
        const char* tag;
        const char* name;
        std::vector<std::pair<const char*, int32_t>> options;
        bool quoted;
    };
    const Case cases[] = {
        {uR"(FUSE1"FOSC" "LP"=3FFC "XT"=3FFD)", "FUSE1", "FOSC", {{"LP", 0x3FFC}, {"XT", 0x3FFD}}, true},
        {uR"(FUSE2 "WDT" ignored "ON":FFFF,"OFF"-FFFB)", "FUSE2 ", "WDT", {{"ON", 0xFFFF}, {"OFF", 0xFFFB}}, true},
        {uR"(FUSE1"X" "bad"=ZZ12 "end"=3F)", "FUSE1", "X", {{"bad", -1}, {"end", 0x3F}}, true},
        {uR"(FUSE1"X" "a"=0001 "" "b"=0002)", "FUSE1", "X", {{"a", 1}}, true},  // an empty name ends the options
        {uR"(FUSE1"X" "a"=0001 "open)", "FUSE1", "X", {{"a", 1}}, true},       // so does an unclosed quote
        {uR"(FUSE1"X" "a"=)", "FUSE1", "X", {{"a", -1}}, true},                 // no mask at the end
        {uR"(FUSE1"")", "FUSE1", "", {}, true},
        {uR"(FUSE1"half)", "FUSE1", "half", {}, true},
        {u"FUSE2 no quote", "FUSE2 no quote", "", {}, false},
    };
    for (const auto& c : cases) {
        const FuseRow row = parse_fuse_row(c.entry);
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        EXPECT_EQ(row.tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(row.name, QString::fromLatin1(c.name));
        EXPECT_EQ(row.quoted, c.quoted);
        // ASSERT rather than EXPECT, so the loop below never indexes past the parsed options.
        ASSERT_EQ(row.options.size(), c.options.size());
        for (size_t i = 0; i < row.options.size(); ++i) {
            EXPECT_EQ(row.options[i].name, QString::fromLatin1(c.options[i].first));
            EXPECT_EQ(row.options[i].mask, c.options[i].second);
        }
    }
}

// The masks are formatted in lower-case hex, FF00 to FF27, so these rows also show that the parser
// accepts lower case. Only o0 to o30 survive, and the last mask is 0xFF1E.
TEST(FuseRowParse, OptionsPastTheThirtyFirstAreIgnored)
{
    QString e = QStringLiteral("FUSE1\"many\"");
    for (int i = 0; i < 40; ++i)
        e += QStringLiteral(" \"o%1\"=%2").arg(i).arg(0xFF00 + i, 4, 16);
    const FuseRow row = parse_fuse_row(e);
    ASSERT_EQ(row.options.size(), 31u);
    EXPECT_EQ(row.options.back().name, QStringLiteral("o30"));
    EXPECT_EQ(row.options.back().mask, 0xFF00 + 30);
}

// fuse_words_of_rows returns a word number for each row. On the 14-bit core (chip_bit 2) only a
// FUSE2 tag moves to word 2, and only when the second word is enabled. On the 16-bit core a tag
// FUSEn moves to word n, and any other tag stays in the current word, which starts at 1. The
// comparison is case-sensitive and need not increase: FUSE4 then FUSE3 gives 4 then 3.
TEST(FuseRowGrouping, Table)
{
    struct Case {
        std::vector<const char*> tags;
        int chip_bit;
        bool second_word;
        std::vector<int> words;
    };
    const Case cases[] = {
        // Two-word 14-bit chips; without the second word everything is word 1.
        {{"FUSE1", "FUSE1", "FUSE2", "FUSE2"}, 2, true, {1, 1, 2, 2}},
        {{"FUSE1", "FUSE1", "FUSE2", "FUSE2"}, 2, false, {1, 1, 1, 1}},
        // Only FUSE2 starts a word below the 16-bit core.
        {{"FUSE1", "FUSE3", "FUSE2", "FUSE7"}, 2, true, {1, 1, 2, 2}},
        // 16-bit cores with missing tags: the words between keep no rows.
        {{"FUSE1", "FUSE2", "FUSE4", "FUSE5"}, 3, true, {1, 2, 4, 5}},
        {{"FUSE1", "x", "FUSE3", "y", "FUSE7", "FUSE1"}, 3, true, {1, 1, 3, 3, 7, 7}},
        // A row's own tag counts, the first row's too.
        {{"FUSE2", "FUSE2"}, 3, true, {2, 2}},
        {{"FUSE4", "FUSE3"}, 3, true, {4, 3}},
        {{"FUSE2"}, 2, true, {2}},
        // Only the first five characters are looked at.
        {{"FUSE2H", "FUSE20"}, 3, true, {2, 2}},
        {{"fuse2"}, 3, true, {1}},
    };
    for (const auto& c : cases) {
        std::vector<FuseRow> rows;
        for (const char* t : c.tags)
            rows.push_back(parse_fuse_row(QString::fromLatin1(t) + QStringLiteral("\"s\"")));
        EXPECT_EQ(fuse_words_of_rows(rows, c.chip_bit, c.second_word), c.words)
            << "chip_bit " << c.chip_bit << " first tag " << c.tags[0];
    }
}

// The shown option is the one with the smallest mask among those that keep the value (value AND
// mask equals value).
TEST(FuseRowShown, SmallestMaskThatKeepsTheValue)
{
    const FuseRow row = parse_fuse_row(row_entry("FUSE1", {0x3FFC, 0x3FFD, 0x3FFE, 0x3FFF}));
    // 0x3FF9 & 0x3FFC is 0x3FF8 and 0x3FF9 & 0x3FFE is 0x3FF8, so neither keeps it. 0x3FFD and
    // 0x3FFF both keep it, and the smaller, 0x3FFD, wins.
    EXPECT_EQ(shown_option(row, 0x3FF9), QStringLiteral("m3FFD"));
    EXPECT_EQ(shown_option(row, 0x3FFF), QStringLiteral("m3FFF"));
    EXPECT_EQ(shown_option(row, 0x3FFC), QStringLiteral("m3FFC"));
    // Among equal masks the first wins.
    const FuseRow twins = parse_fuse_row(uR"(FUSE1"X" "a"=3FFD "b"=3FFD)");
    EXPECT_EQ(shown_option(twins, 0x3FFD), QStringLiteral("a"));
    // Nothing keeps the value: an option of mask FFFF, else nothing.
    EXPECT_EQ(shown_option(parse_fuse_row(row_entry("FUSE1", {0x3FFE, 0xFFFF})), 0x0001), QStringLiteral("mFFFF"));
    EXPECT_EQ(shown_option(parse_fuse_row(row_entry("FUSE1", {0x3FFE})), 0x0001), QString());
    // A mask that is no hex keeps everything and is the smallest.
    EXPECT_EQ(shown_option(parse_fuse_row(uR"(FUSE1"X" "a"=3FFF "bad"=Z)"), 0x3FFF), QStringLiteral("bad"));
}

// Names match exactly and case-sensitively. No match gives 0xFFFF, which leaves the word unchanged
// when ANDed in.
TEST(FuseRowChosen, ExactNameElseNoChange)
{
    const FuseRow row = parse_fuse_row(uR"(FUSE1"X" "On"=3FFB "Off"=3FFF)");
    EXPECT_EQ(chosen_mask(row, QStringLiteral("On")), 0x3FFB);
    EXPECT_EQ(chosen_mask(row, QStringLiteral("on")), 0xFFFF);
    EXPECT_EQ(chosen_mask(row, QString()), 0xFFFF);
}

TEST(FuseEditor, ShowsTheImageWordsAndComposesTwoWordsOnOk)
{
    ImageFixture f(2, 64, 16);
    f.chip.fuse_enabled[2] = true;
    f.chip.fuse_blank[2] = 0x3FFF;
    set_rows(f, {row_entry("FUSE1", {0x3FFC, 0x3FFD, 0x3FFE, 0x3FFF}), row_entry("FUSE1", {0x3FFB, 0x3FFF}),
                 row_entry("FUSE2", {0x3EFF, 0x3FFF}), row_entry("FUSE2", {0x2FFF, 0x3FFF})});
    f.image.set_lab_fuse(1, QStringLiteral("0x3FF9"));
    f.image.set_lab_fuse(2, QStringLiteral("0x3EFF"));
    FuseEditor ed(f.ctx, f.image);
    ASSERT_EQ(ed.rows().size(), 4u);
    // Word 1 is 0x3FF9. Row 0 shows m3FFD, as traced above. Row 1 shows m3FFB, since 0x3FF9 &
    // 0x3FFB keeps it. Word 2 is 0x3EFF. Row 2 shows m3EFF. Row 3 shows m3FFF, since 0x3EFF &
    // 0x2FFF is 0x2EFF and fails.
    EXPECT_EQ(ed.chosen, (QStringList{"m3FFD", "m3FFB", "m3EFF", "m3FFF"}));

    ed.chosen = {"m3FFD", "m3FFB", "", "m2FFF"};
    ed.apply(f.image);
    // 0x3FFD & 0x3FFB composes to 0x3FF9.
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FF9"));
    // The cleared row is left out of its word; the chosen one is applied.
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x2FFF"));
    // A typed text that names no option changes nothing.
    ed.chosen = {"m3FFD", "typed", "m3FFF", "m3FFF"};
    ed.apply(f.image);
    // Word 1 is rebuilt from scratch and not from the previous 0x3FF9. "typed" gives 0xFFFF, so
    // only 0x3FFD is left.
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FFD"));
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x3FFF"));
}

// On the 16-bit core each word starts from fuse_blank[k] = 0xC000 + k. Word 1 gives 0xC001 &
// 0xFFF0 = 0xC000. Word 5 gives 0xC005 & 0x0FFF = 0x0005. Words 3, 6 and 7 have no row and are
// written as their blank values. Index 0 of expected is unused.
TEST(FuseEditor, SixteenBitWordsWithoutRowsKeepTheirErasedValue)
{
    ImageFixture f(3, 64, 16);
    for (int k = 1; k <= 7; ++k) {
        f.chip.fuse_enabled[size_t(k)] = true;
        f.chip.fuse_blank[size_t(k)] = 0xC000 + k;
    }
    set_rows(f, {row_entry("FUSE1", {0xFFF0}), row_entry("FUSE2", {0xFF0F}), row_entry("FUSE4", {0xF0FF}),
                 row_entry("FUSE5", {0x0FFF})});
    FuseEditor ed(f.ctx, f.image);
    ed.chosen = {"mFFF0", "mFF0F", "mF0FF", "m0FFF"};
    ed.apply(f.image);
    const char* expected[] = {nullptr, "0xC000", "0xC002", "0xC003", "0xC004", "0x0005", "0xC006", "0xC007"};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(f.image.lab_fuse(k), QString::fromLatin1(expected[k])) << "word " << k;
}

// fuse_enabled[2] is left unset, so the FUSE2 row joins word 1: 0x3FFE & 0x3FFD = 0x3FFC. Word 2
// keeps the image's 0x1234.
TEST(FuseEditor, OneWordChipWritesOnlyWordOne)
{
    ImageFixture f(2, 64, 16);
    set_rows(f, {row_entry("FUSE1", {0x3FFE}), row_entry("FUSE2", {0x3FFD})});
    f.image.set_lab_fuse(2, QStringLiteral("0x1234"));
    FuseEditor ed(f.ctx, f.image);
    ed.chosen = {"m3FFE", "m3FFD"};
    ed.apply(f.image);
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FFC"));
    EXPECT_EQ(f.image.lab_fuse(2), QStringLiteral("0x1234"));
}

// The typed ID is padded on the right with F to the core's ID length and cut to that length. The
// cases expect 8 digits for cores 2 and 4 and 16 for cores 3 and 5.
TEST(FuseEditor, IdIsPaddedWithFPerCoreFormat)
{
    struct Case {
        int chip_bit;
        const char* typed;
        bool enabled;
        int width;
        const char* id;
    };
    const Case cases[] = {
        {1, "12", false, 16, "0xFFFFFFFF"}, // the 12-bit core's edit is disabled: the typed text is ignored
        {2, "12", true, 8, "0x12FFFFFF"},
        {2, "", true, 8, "0xFFFFFFFF"},
        {3, "12", true, 16, "0x12FFFFFFFFFFFFFF"},
        {4, "12", true, 16, "0x12FFFFFF"},
        {5, "0123456789ABCDEF", true, 16, "0x0123456789ABCDEF"},
        {2, "123456789", true, 8, "0x12345678"}, // never more than the edit holds
    };
    for (const auto& c : cases) {
        ImageFixture f(c.chip_bit, 64, 16);
        FuseEditor ed(f.ctx, f.image);
        EXPECT_EQ(ed.id_enabled(), c.enabled);
        if (c.enabled) {
            // The width is checked only for cores where the edit is enabled.
            EXPECT_EQ(ed.id_width(), c.width);
        }
        ed.id = QString::fromLatin1(c.typed);
        ed.apply(f.image);
        EXPECT_EQ(f.image.lab_id1(), QString::fromLatin1(c.id)) << "chip_bit " << c.chip_bit;
    }
}

TEST(FuseEditor, IdStartsAsTheImageHoldsIt)
{
    ImageFixture f(2, 64, 16);
    f.image.set_lab_id1(QStringLiteral("0x0102a3F4"));
    // The 0x prefix is dropped and the digits are upper-cased.
    EXPECT_EQ(FuseEditor(f.ctx, f.image).id, QStringLiteral("0102A3F4"));
    ImageFixture one(1, 64, 16);
    EXPECT_EQ(FuseEditor(one.ctx, one.image).id, QString());
}

// With band_gap set, the 0x2000 bit comes from the image's current word (clear in 0x1FFF) and not
// from the composed 0x3FF8. The flag is read at apply time: the same editor, applied again after
// band_gap is cleared, writes 0x3FF8.
TEST(FuseEditor, BandgapBitsStayAsTheyWere)
{
    ImageFixture f(2, 64, 16);
    f.chip.band_gap = true;
    set_rows(f, {row_entry("FUSE1", {0x3FF8, 0x3FFF})});
    f.image.set_lab_fuse(1, QStringLiteral("0x1FFF"));
    FuseEditor ed(f.ctx, f.image);
    ed.chosen = {"m3FF8"};
    ed.apply(f.image);
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x1FF8"));
    f.chip.band_gap = false;
    ed.apply(f.image);
    EXPECT_EQ(f.image.lab_fuse(1), QStringLiteral("0x3FF8"));
}

TEST(FuseEditor, RowsEndAtTheFirstEmptyEntry)
{
    ImageFixture f(2, 64, 16);
    set_rows(f, {row_entry("FUSE1", {1}), row_entry("FUSE1", {2}), QString(), row_entry("FUSE1", {3})});
    // The empty third entry ends the list, so the fourth entry is never read.
    EXPECT_EQ(FuseEditor(f.ctx, f.image).rows().size(), 2u);
}

TEST(FuseEditor, AnEntryWithoutQuoteIsWarnedOfInTheChineseEditionOnly)
{
    const QStringList entries{QStringLiteral("FUSE1 no quote"), row_entry("FUSE1", {0x3FFE})};
    ImageFixture zh(2, 64, 16, chinese_edition());
    set_rows(zh, entries);
    // The unquoted entry still counts as a row. Only the Chinese edition adds one message about
    // it, with no icon.
    EXPECT_EQ(FuseEditor(zh.ctx, zh.image).rows().size(), 2u);
    ASSERT_EQ(zh.ui.messages.size(), 1u);
    EXPECT_EQ(zh.ui.messages[0].text, QStringLiteral("没有找到第一个\""));
    EXPECT_EQ(zh.ui.messages[0].icon, MsgIcon::None);

    ImageFixture en(2, 64, 16, english_edition());
    set_rows(en, entries);
    EXPECT_EQ(FuseEditor(en.ctx, en.image).rows().size(), 2u);
    EXPECT_TRUE(en.ui.messages.empty());
}

} // namespace
