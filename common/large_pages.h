#pragma once
// Large buffers that are about to be filled (a long log's samples, a
// picture) backed by 2 MB pages. Every first touch of a 4 KB page is a
// fault, and on a virtual machine a fault costs microseconds: a few hundred
// MB of samples took longer to fault in than to parse, and a picture of
// 1600x900 took longer to fault in than to draw. Where the system has no
// such pages, nothing changes but the alignment.
#include <cstddef>
#include <new>
#include <utility>

namespace vesk {

// Storage of at least bytes that starts on a large page and is advised as
// large pages up to a whole number of them, so that a buffer of a few MB
// is a few faults instead of a thousand. Less than kLargePageFrom bytes come
// from the heap: a large page for a small buffer would waste most of it.
// Null when there is no memory; FreeLargePages takes the same size back.
inline constexpr std::size_t kLargePageFrom = std::size_t{1} << 20;
void* AllocateLargePages(std::size_t bytes);
void FreeLargePages(void* data, std::size_t bytes);

// A std::allocator for vectors that grow to many MB (a long log's samples).
template <typename T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* data = AllocateLargePages(n * sizeof(T));
        if (data == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t n) noexcept { FreeLargePages(data, n * sizeof(T)); }
    // Default-initialised, not zeroed: room made for samples that are about
    // to be written touches no page (a zeroed page is a page faulted in).
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace vesk
