#pragma once

#include <QtGlobal>

namespace krv::test {

// The most the heap has held since the object was made, beyond what it held then, counted by
// the allocator's own calls: neither the page size nor what else runs on the machine changes
// it. Link heappeak.cpp into the test itself (not through a library): it takes over malloc and
// its kin for the whole process.
class HeapPeak {
public:
    HeapPeak();
    // False under AddressSanitizer, which keeps the allocator to itself; extraBytes() is then
    // meaningless.
    static bool available();
    qint64 extraBytes() const;

private:
    qint64 start_ = 0;
};

} // namespace krv::test
