#pragma once

#include <QString>
#include <optional>

namespace krv::test {

// A count given on a benchmark's command line: a whole number from `least` up, read by the
// program's one conversion of numbers; none for anything else.
std::optional<int> countArgument(const QString& text, int least = 1);

} // namespace krv::test
