/*
 * Replaces the C allocation functions with wrappers around glibc's internal entry points, keeping
 * a process-wide total of usable bytes in use, and its maximum, in atomics. HeapPeak reads the
 * total when made and resets the peak to it, so extraBytes() is the growth since then. Under
 * AddressSanitizer the wrappers are left out, the counters stay at zero and available() is false.
 */
#include "heappeak.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

namespace {

std::atomic<qint64> inUse{0};
std::atomic<qint64> peak{0};

} // namespace

#if !defined(__SANITIZE_ADDRESS__)

namespace {

void count(void* block) {
    if (!block)
        return;
    // malloc_usable_size may exceed the size asked for; free subtracts the same figure, so the two
    // balance.
    const qint64 now = inUse += qint64(malloc_usable_size(block));
    qint64 seen = peak.load(std::memory_order_relaxed);
    // Only raises the peak: a failed compare_exchange_weak reloads seen, and the loop ends once
    // the peak already holds as much or more.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void uncount(void* block) {
    if (block)
        inUse -= qint64(malloc_usable_size(block));
}

} // namespace

// glibc's own entry points do the work; every block is counted at its usable size on the way in
// and out, so a realloc that grows in place counts too.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
    void* block = __libc_malloc(size);
    count(block);
    return block;
}

void* calloc(size_t n, size_t size) {
    void* block = __libc_calloc(n, size);
    count(block);
    return block;
}

void* realloc(void* old, size_t size) {
    // Measured before the call, since realloc may free the old block.
    const qint64 before = old ? qint64(malloc_usable_size(old)) : 0;
    void* block = __libc_realloc(old, size);
    if (block) {
        inUse -= before;
        count(block);
    } else if (size == 0) {
        inUse -= before;
    }
    return block;
}

void* reallocarray(void* old, size_t n, size_t size) {
    size_t total = 0;
    // An overflowing product, such as n = 2^63 and size = 4, fails with ENOMEM instead of asking
    // for a wrapped size.
    if (__builtin_mul_overflow(n, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(old, total);
}

void free(void* block) {
    uncount(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
    void* block = __libc_memalign(alignment, size);
    count(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    // The alignment must be a power of two and a multiple of the pointer size: 24 fails, since 24
    // & 23 = 16.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) {
    return memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds the size up to whole pages: with 4096-byte pages, 5000 becomes 8192.
    return memalign(page, (size + page - 1) / page * page);
}
}

#endif

namespace krv::test {

HeapPeak::HeapPeak() : start_(inUse.load()) {
    // The peak is lowered to the present total, so earlier maxima do not count.
    peak.store(start_);
}

bool HeapPeak::available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

qint64 HeapPeak::extraBytes() const {
    return peak.load() - start_;
}

} // namespace krv::test
