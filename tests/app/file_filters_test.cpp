/*
 * Checks that qt_name_filters turns pipe-separated pairs of shown text and pattern into Qt name
 * filters, keeps the shown text, adds an upper-case .HEX pattern and maps *.* to *.
 */
#include "app/file_filters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilters, ShownTextStaysAndUpperCaseHexNamesShow)
{
    EXPECT_EQ(qt_name_filters(QStringLiteral("Hex File (*.hex)|*.hex|Bin File (*.bin)|*.bin|All Files|*.*")),
              (QStringList{QStringLiteral("Hex File (*.hex) (*.hex *.HEX)"), QStringLiteral("Bin File (*.bin) (*.bin)"),
                           QStringLiteral("All Files (*)")}));
    EXPECT_EQ(qt_name_filters(QStringLiteral("Hex File (*.hex)|*.hex")),
              QStringList{QStringLiteral("Hex File (*.hex) (*.hex *.HEX)")});
}

} // namespace
