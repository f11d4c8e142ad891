/*
 * Serves requests of kLargePageFrom bytes or more from an anonymous mapping trimmed to 2 MB
 * boundaries, and the rest from the heap. Nothing records which way was taken: freeing decides
 * again from the byte count, so both calls need the same one.
 */
#include "common/large_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vesk {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

std::size_t WholeLargePages(std::size_t bytes)
{
    // Rounds up: 3 MB gives 4 MB. A count near the type's maximum wraps to a small result, which
    // the caller detects as size < bytes.
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}
#endif

} // namespace

void* AllocateLargePages(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargePageFrom) {
        // Mapped one large page longer than needed, then cut to the first
        // boundary: mmap itself promises only 4 KB alignment.
        const std::size_t size = WholeLargePages(bytes);
        if (size < bytes || size + kLargePage < size)
            return nullptr;
        void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto from = reinterpret_cast<std::uintptr_t>(mapped);
        const auto begin = (from + kLargePage - 1) & ~(kLargePage - 1);
        if (begin > from)
            (void)::munmap(mapped, begin - from);
        // Mapped at 5 MB, the block begins at 6 MB: 1 MB goes in front, 1 MB behind.
        if (const std::size_t tail = from + kLargePage - begin; tail > 0)
            (void)::munmap(reinterpret_cast<void*>(begin + size), tail);
        (void)::madvise(reinterpret_cast<void*>(begin), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(begin);
    }
#endif
    // malloc(0) may return null, which would read as out of memory.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void FreeLargePages(void* data, std::size_t bytes)
{
    if (data == nullptr)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargePageFrom) {
        (void)::munmap(data, WholeLargePages(bytes));
        return;
    }
#endif
    std::free(data);
}

} // namespace vesk
