#pragma once
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable Qt strings in test failures: Qt's strings look like containers of
// characters to the test framework, which would print them as raw bytes.
namespace testing::internal {
template <>
class UniversalPrinter<QString> {
public:
    static void Print(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
};
} // namespace testing::internal
