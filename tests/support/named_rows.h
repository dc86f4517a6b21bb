#pragma once

#include <ostream>
#include <string_view>

namespace testsupport {

// A row of a parameterised test prints as its name (in the test list and in
// failures) instead of its bytes. The rows' file makes it seen with
// `using testsupport::PrintTo;` in the namespace of the row's type.
template <class Row>
    requires requires(const Row &row) { std::string_view(row.name); }
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

} // namespace testsupport
