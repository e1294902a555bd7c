#pragma once
#include <concepts>
#include <ostream>

// A row of a parameterised test's table of cases. The row prints as its name,
// so a failing case names itself in the test's output and in ctest's list.
struct NamedCase {
    const char* name;
};

template <std::derived_from<NamedCase> Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}
