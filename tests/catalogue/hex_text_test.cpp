/*
 * Checks the hex text helpers. hex_to_int and hex4_to_int turn digit strings into numbers, or into
 * -1 when the text is refused. The digit functions map single characters to values. hex_entry
 * filters typed or pasted text down to upper-case digits within a width. hex_to_chars, int_to_hex
 * and bytes_to_hex convert between digit pairs, bytes and padded text.
 */
#include "catalogue/hex_text.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* text;
    int64_t value;
};

TEST(HexText, HexToIntTable)
{
    // hex_to_int reads 32 bits and sign-extends them: "80000000" gives -2147483648 and "FFFFFFFF"
    // gives -1. A nine-digit "123456789" keeps its last eight digits (0x23456789). Even so, a bad
    // first character as in "G23456789" and a ten-digit text both give -1, as do blanks and a 0x
    // prefix.
    const HexCase cases[] = {
        {"", -1},          {"G", -1},       {"a", 10},       {"0A", 10},           {"FFFF", 65535},
        {"7FFFFFFF", 2147483647},           {"80000000", -2147483648LL},           {"FFFFFFFF", -1},
        {"123456789", 0x23456789},          {"G23456789", -1},                     {"1234567890", -1},
        {" 1", -1},        {"0x1", -1},     {"ff", 255},     {"00000001", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex_to_int(QString::fromLatin1(c.text)), c.value) << "text '" << c.text << "'";
}

TEST(HexText, Hex4ToIntTakesAtMostFourDigits)
{
    EXPECT_EQ(hex4_to_int(u"FFFF"), 65535);
    EXPECT_EQ(hex4_to_int(u"3fF"), 0x3FF);
    EXPECT_EQ(hex4_to_int(u"FFFFF"), -1);
    EXPECT_EQ(hex4_to_int(u""), -1);
    EXPECT_EQ(hex4_to_int(u"12 4"), -1);
}

TEST(HexText, NulCharacterReadsAsZeroDigit)
{
    // hex_digit_value reads a NUL character as the digit 0, so "1" followed by NUL parses as 0x10.
    EXPECT_EQ(hex_digit_value(QChar(0)), 0);
    const QString text = QString(QChar(u'1')) + QChar(0);
    EXPECT_EQ(hex_to_int(text), 0x10);
    EXPECT_EQ(hex_digit_value(QChar(u'g')), -1);
    // The strict test, for file data, takes no such character.
    EXPECT_EQ(hex_digit_strict(QChar(0)), -1);
    EXPECT_EQ(hex_digit_strict(QChar(u'f')), 15);
}

TEST(HexText, HexEntryKeepsUpperCaseDigitsUpToTheWidth)
{
    struct Case {
        const char16_t* text;
        int width;
        std::optional<QString> held;
    };
    // hex_entry returns nullopt when the kept digits exceed the width, an empty QString when no
    // digit remains, and otherwise the kept digits in upper case. Blanks, x and other non-hex
    // characters are dropped before counting, so "1 2 3 4 5" still counts five digits and is
    // refused whole.
    const Case cases[] = {
        {u"3fFf", 4, QStringLiteral("3FFF")},
        {u"12 g-3", 4, QStringLiteral("123")},      // a paste with blanks and strays
        {u"0x12", 4, QStringLiteral("012")},        // x is no digit
        {u"12345", 4, std::nullopt},               // one key too many: refused
        {u"1 2 3 4 5", 4, std::nullopt},           // a paste too long: refused whole
        {u"", 2, QString()},
        {u"\u0660", 2, QString()},                  // other scripts' digits are no hex
        {u"ab", 2, QStringLiteral("AB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex_entry(c.text, c.width), c.held) << QString::fromUtf16(c.text).toStdString();
}

TEST(HexText, NibbleIsUnchecked)
{
    EXPECT_EQ(hex_nibble(QChar(u'0')), 0);
    EXPECT_EQ(hex_nibble(QChar(u'F')), 15);
    // hex_nibble subtracts 55 from any letter without checking case, so lower-case a gives 'a' -
    // 55 = 42 rather than 10.
    EXPECT_EQ(hex_nibble(QChar(u'a')), 'a' - 55);
}

TEST(HexText, HexToChars)
{
    EXPECT_EQ(hex_to_chars(u"4142"), QByteArray("AB"));
    // An odd trailing digit is dropped: "414" yields only the byte 0x41.
    EXPECT_EQ(hex_to_chars(u"414"), QByteArray("A"));
    EXPECT_EQ(hex_to_chars(u""), QByteArray());
    EXPECT_EQ(hex_to_chars(u"FF00"), QByteArray("\xFF\x00", 2));
}

TEST(HexText, IntToHexPadsAndNeverCuts)
{
    EXPECT_EQ(int_to_hex(0x3F, 4), QStringLiteral("003F"));
    // A value wider than the requested width keeps all of its digits, so 0x12345 at width 4 gives
    // five digits.
    EXPECT_EQ(int_to_hex(0x12345, 4), QStringLiteral("12345"));
    EXPECT_EQ(bytes_to_hex(QByteArray("\x42\x04", 2)), QStringLiteral("4204"));
}

} // namespace
