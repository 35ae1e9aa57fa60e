/*
 * Reads a whole number through integerValue and returns it only when it lies between `least` and
 * INT_MAX.
 */
#include "countargument.h"

#include "common/numbers.h"

#include <limits>

namespace krv::test {

std::optional<int> countArgument(const QString& text, int least) {
    const std::optional<long long> count = integerValue(text);
    if (!count || *count < least || *count > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*count);
}

} // namespace krv::test
