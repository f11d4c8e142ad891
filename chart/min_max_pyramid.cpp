/*
 * Sums up sampled values in blocks that double in size from level to level, and answers range
 * queries from the widest blocks that fit. Update fills the lowest level from the samples and then
 * each level from the one below it. Blocks hold offsets, not values: building and TakeValues look
 * the values up again, so the caller must pass the same samples each time. Samples after the last
 * whole block are in no block and are read singly.
 */
#include "chart/min_max_pyramid.h"

#include "chart/graph.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// Offsets within a block are 32-bit: no level has blocks longer than that.
constexpr std::size_t kWidestShift = 31;

// A step in time as a float that is never below it, so that a block never
// seems to have no gap where it has one.
float StepAtLeast(double step)
{
    auto f = static_cast<float>(step);
    // The cast rounds to the nearest float, which may lie below: 0.7 becomes about 0.69999999, and
    // one float up is about 0.70000005.
    if (static_cast<double>(f) < step)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// The lower of two offsets into value, the earlier one when they tie.
std::uint32_t Lower(const double* value, std::size_t start, std::uint32_t a, std::size_t bStart, std::uint32_t b)
{
    if (b == MinMaxPyramid::kNone)
        return a;
    // b counts from its own block, the sum from the merged one: 10 in the second of two 256-sample
    // blocks becomes 266.
    const auto bOffset = static_cast<std::uint32_t>(bStart - start + b);
    if (a == MinMaxPyramid::kNone || value[bStart + b] < value[start + a])
        return bOffset;
    return a;
}

std::uint32_t Higher(const double* value, std::size_t start, std::uint32_t a, std::size_t bStart, std::uint32_t b)
{
    if (b == MinMaxPyramid::kNone)
        return a;
    const auto bOffset = static_cast<std::uint32_t>(bStart - start + b);
    if (a == MinMaxPyramid::kNone || value[bStart + b] > value[start + a])
        return bOffset;
    return a;
}

// Room for this many blocks and no more: a log read whole takes one step,
// not the doublings whose buffers the heap would keep.
void ReserveExactly(std::vector<MinMaxPyramid::Block>& blocks, std::size_t count)
{
    if (count > blocks.capacity())
        blocks.reserve(count);
}

} // namespace

void MinMaxPyramid::Update(const double* time, const double* value, std::size_t count, std::uint64_t generation)
{
    // Blocks of another reading cannot be extended, so all levels go and the calls below rebuild
    // them from sample 0.
    if (!Describes(count, generation)) {
        m_levels.clear();
        m_used = true;
        m_generation = generation;
    }
    m_count = count;
    AddFirstLevel(time, value, count);
    // A level appears as soon as the one below has two whole blocks.
    for (std::size_t level = 0; level < m_levels.size(); ++level)
        AddLevelAbove(level, time, value);
}

void MinMaxPyramid::AddFirstLevel(const double* time, const double* value, std::size_t count)
{
    if (m_levels.empty())
        m_levels.emplace_back();
    std::vector<Block>& blocks = m_levels[0];
    const std::size_t size = BlockSize(0);
    ReserveExactly(blocks, count / size);
    // Resumes after the blocks already there. With 1000 samples there are 3 blocks and 232 samples
    // wait; at 1024 the next call starts at 768 and adds the fourth.
    for (std::size_t start = blocks.size() * size; start + size <= count; start += size) {
        Block block;
        double longest = 0;
        bool broken = false;
        for (std::size_t k = 0; k < size; ++k) {
            const double v = value[start + k];
            if (k > 0)
                longest = std::max(longest, time[start + k] - time[start + k - 1]);
            if (!std::isfinite(v)) {
                broken = true;
                continue;
            }
            const auto offset = static_cast<std::uint32_t>(k);
            if (block.low == kNone || v < value[start + block.low])
                block.low = offset;
            if (block.high == kNone || v > value[start + block.high])
                block.high = offset;
        }
        block.longestStep = broken ? std::numeric_limits<float>::infinity() : StepAtLeast(longest);
        blocks.push_back(block);
    }
}

void MinMaxPyramid::AddLevelAbove(std::size_t level, const double* time, const double* value)
{
    if (m_levels[level].size() < 2 || kFirstShift + level + 1 > kWidestShift)
        return;
    // The new level is added before the references below are taken, as growing m_levels may move
    // its elements.
    if (m_levels.size() == level + 1)
        m_levels.emplace_back();
    const std::vector<Block>& below = m_levels[level];
    std::vector<Block>& blocks = m_levels[level + 1];
    const std::size_t half = BlockSize(level);
    ReserveExactly(blocks, below.size() / 2);
    // An odd last block waits for its partner: 5 blocks below give 2 here.
    for (std::size_t j = blocks.size(); 2 * j + 1 < below.size(); ++j) {
        const Block& a = below[2 * j];
        const Block& b = below[2 * j + 1];
        const std::size_t start = 2 * j * half;
        const std::size_t mid = start + half;
        Block block;
        block.low = Lower(value, start, a.low, mid, b.low);
        block.high = Higher(value, start, a.high, mid, b.high);
        // The step from a's last sample to b's first lies in neither block, so it is added here.
        const float join = StepAtLeast(time[mid] - time[mid - 1]);
        block.longestStep = std::max({a.longestStep, b.longestStep, join});
        blocks.push_back(block);
    }
}

int MinMaxPyramid::WidestBlockAt(std::size_t i, std::size_t end) const
{
    int widest = -1;
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        const std::size_t size = BlockSize(level);
        // A level that fails rules out the wider ones, whose blocks are built from this level's.
        if (i % size != 0 || i / size >= m_levels[level].size() || i + size > end)
            break;
        widest = static_cast<int>(level);
    }
    return widest;
}

void MinMaxPyramid::TakeValues(const double* value, std::size_t first, std::size_t end, bool& have, double& low,
                               double& high) const
{
    // For [200, 1100) of 1100 samples this reads 56 samples, the blocks 256 to 511 and 512 to
    // 1023, then 76 samples.
    std::size_t i = first;
    while (i < end) {
        const int level = WidestBlockAt(i, end);
        if (level < 0) {
            TakeIntoRange(value[i++], have, low, high);
            continue;
        }
        const Block& block = m_levels[static_cast<std::size_t>(level)][i / BlockSize(static_cast<std::size_t>(level))];
        if (block.low != kNone) {
            TakeIntoRange(value[i + block.low], have, low, high);
            TakeIntoRange(value[i + block.high], have, low, high);
        }
        i += BlockSize(static_cast<std::size_t>(level));
    }
}

} // namespace vesk
