#pragma once
// A line chart's samples cut down to what its pixel columns can show: in
// each column, the first, lowest, highest and last sample of an unbroken
// stretch (the M4 aggregation of Jugel et al., VLDB 2014). All samples of a
// column share its pixel x, so the segments between them are vertical and
// lines through the four take exactly the pixels that lines through every
// sample take. A value that is not finite, and a step in time longer than
// the gap, break the line: they pass as they are and start a new stretch.
//
// Kept between frames: as long as the scale stays, a growing log costs only
// its new samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

class CGraph;
class MinMaxPyramid;

class ColumnReduction {
public:
    struct Key {
        double xMin = 0;
        double xScale = 0;
        int xOrg = 0;
        double gap = 0;           // longer steps in time break the line; 0: none do
        std::size_t first = 0;    // the first sample taken
        std::uint64_t generation = 0; // of the samples' source
        bool everySample = false; // no reduction: every sample is a point
        bool operator==(const Key&) const = default;
    };

    // Starts afresh unless the points were made with this key from samples
    // that end at or after end.
    void Use(const Key& key, std::size_t end);
    // Takes samples [Taken(), end) in; the columns are the graph's pixels.
    // With a pyramid of these samples, whole blocks of it inside a column
    // are taken at once, and the points are the same.
    void Extend(const CGraph& graph, const double* time, const double* value, std::size_t end,
                const MinMaxPyramid* pyramid = nullptr);
    std::size_t Taken() const { return m_taken; }
    // Samples taken in since the reduction was made, over every start afresh,
    // whether one by one or in blocks.
    std::uint64_t Work() const { return m_work; }
    // Of those, the ones read one by one rather than in a pyramid's blocks.
    std::uint64_t SamplesRead() const { return m_read; }

    // The points to draw, in time order; a break has no finite value.
    const std::vector<double>& X() const { return m_x; }
    const std::vector<double>& Y() const { return m_y; }

private:
    void TakeSample(const CGraph& graph, std::size_t i, double t, double v);
    std::size_t TakeOpenColumn(const CGraph& graph, const double* time, const double* value, std::size_t i,
                               std::size_t end);
    std::size_t TakeBlock(const CGraph& graph, const MinMaxPyramid& pyramid, const double* time,
                          const double* value, std::size_t i, std::size_t end);
    void Close();
    void Emit(double x, double y);
    void ShowOpenGroup();

    Key m_key;
    bool m_used = false;
    std::size_t m_taken = 0;
    std::uint64_t m_work = 0;
    std::uint64_t m_read = 0;
    std::vector<double> m_x, m_y;
    std::size_t m_closed = 0; // points that no later sample changes

    // The stretch of the current column that is still growing.
    bool m_open = false;
    int m_column = 0;
    double m_lastTime = 0;
    struct Point {
        std::size_t index;
        double x, y;
    };
    Point m_first{}, m_low{}, m_high{}, m_last{};
};

} // namespace vesk
