#pragma once
// A log's samples summed up in blocks of 2^k for every k from 8 up: each
// block keeps where its lowest and highest finite values are and its
// longest step in time. A chart of any span then reads whole blocks where a
// pixel column holds many samples, and samples only at the columns' edges,
// so a zoom or a pan costs the pixels, not the samples.
//
// Only whole blocks are kept: samples appended to a log complete the last
// blocks of each level and start new ones, and nothing before them changes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vesk {

class MinMaxPyramid {
public:
    // Blocks of the lowest level hold 2^kFirstShift samples: all levels
    // together add 24 bytes to 256 samples' 4 KiB, and a column's edges
    // read 256 samples at the most.
    static constexpr int kFirstShift = 8;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    struct Block {
        std::uint32_t low = kNone;  // the first lowest finite value, from the block's start; kNone: none
        std::uint32_t high = kNone; // the first highest
        // The longest step in time between two of its samples [s], rounded
        // up; infinite when a value is not finite, which breaks the line.
        float longestStep = 0;
    };

    // Takes in the samples appended since the last call, or all of them when
    // they were read afresh (another generation, or fewer than before).
    void Update(const double* time, const double* value, std::size_t count, std::uint64_t generation);

    // Whether the blocks describe these samples: the same reading, and no
    // sample of a block changed since.
    bool Describes(std::size_t count, std::uint64_t generation) const
    {
        return m_used && generation == m_generation && count >= m_count;
    }

    std::size_t Levels() const { return m_levels.size(); }
    static std::size_t BlockSize(std::size_t level) { return std::size_t{1} << (kFirstShift + level); }
    // The whole blocks of a level, from sample 0 on.
    const std::vector<Block>& Level(std::size_t level) const { return m_levels[level]; }

    // The highest level whose block starting at sample i lies whole in
    // [i, end); -1 when none does (i is not on a block's start).
    int WidestBlockAt(std::size_t i, std::size_t end) const;

    // The finite values of [first, end) widen [low, high], as scanning each
    // of them would; have says whether one was found yet.
    void TakeValues(const double* value, std::size_t first, std::size_t end, bool& have, double& low,
                    double& high) const;

private:
    void AddFirstLevel(const double* time, const double* value, std::size_t count);
    void AddLevelAbove(std::size_t level, const double* time, const double* value);

    bool m_used = false;
    std::uint64_t m_generation = 0;
    std::size_t m_count = 0;
    std::vector<std::vector<Block>> m_levels;
};

} // namespace vesk
