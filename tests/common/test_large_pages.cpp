#include "common/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

using namespace vesk;

// Sizes either side of where the storage leaves the heap, and ones that are
// not whole large pages: each block is writable to its last byte and starts
// where a large page can (the sanitizer pass checks the unmapping).
TEST(LargePages, BlocksOfEverySizeAreWholeAndAligned)
{
    for (const std::size_t bytes : {std::size_t{1}, kLargePageFrom - 1, kLargePageFrom, std::size_t{2} << 20,
                                    (std::size_t{2} << 20) + 1, std::size_t{5'760'000}}) {
        SCOPED_TRACE(bytes);
        auto* data = static_cast<unsigned char*>(AllocateLargePages(bytes));
        ASSERT_NE(data, nullptr);
        std::memset(data, 0xa5, bytes);
        EXPECT_EQ(data[bytes - 1], 0xa5);
        if (bytes >= kLargePageFrom) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % (std::uintptr_t{2} << 20), 0u);
        }
        FreeLargePages(data, bytes);
    }
}

// A vector that grows from the heap into large pages and back keeps its
// samples in order.
TEST(LargePages, VectorGrowsAcrossTheThresholdIntact)
{
    std::vector<double, LargePageAllocator<double>> v;
    const std::size_t n = 3 * kLargePageFrom / sizeof(double);
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(static_cast<double>(i));
    std::vector<double> expected(n);
    std::iota(expected.begin(), expected.end(), 0.0);
    EXPECT_TRUE(std::equal(v.begin(), v.end(), expected.begin(), expected.end()));
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v.back(), 9.0);
}
