#include "chart/column_reduction.h"

#include "chart/graph.h"
#include "chart/min_max_pyramid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vesk {

void ColumnReduction::Use(const Key& key, std::size_t end)
{
    if (m_used && key == m_key && m_taken <= end)
        return;
    m_key = key;
    m_used = true;
    m_taken = key.first;
    m_x.clear();
    m_y.clear();
    m_closed = 0;
    m_open = false;
}

void ColumnReduction::Emit(double x, double y)
{
    m_x.push_back(x);
    m_y.push_back(y);
}

// The open stretch's points in time order, each once.
void ColumnReduction::Close()
{
    m_x.resize(m_closed);
    m_y.resize(m_closed);
    if (m_open) {
        std::array<Point, 4> points{m_first, m_low, m_high, m_last};
        std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.index < b.index; });
        for (std::size_t i = 0; i < points.size(); ++i)
            if (i == 0 || points[i].index != points[i - 1].index)
                Emit(points[i].x, points[i].y);
        m_open = false;
    }
    m_closed = m_x.size();
}

void ColumnReduction::ShowOpenGroup()
{
    // The open stretch is shown, but stays open for the samples to come.
    const bool open = m_open;
    const std::size_t closed = m_closed;
    Close();
    m_closed = closed;
    m_open = open;
}

void ColumnReduction::TakeSample(const CGraph& graph, std::size_t i, double t, double v)
{
    if (i > m_key.first && m_key.gap > 0 && t - m_lastTime > m_key.gap) {
        Close();
        Emit(m_lastTime, std::numeric_limits<double>::quiet_NaN());
        m_closed = m_x.size();
    }
    m_lastTime = t;
    if (!std::isfinite(v) || m_key.everySample) {
        Close();
        Emit(t, v);
        m_closed = m_x.size();
        return;
    }
    const int column = graph.XToPixel(t);
    const Point p{i, t, v};
    if (m_open && column == m_column) {
        if (v < m_low.y)
            m_low = p;
        if (v > m_high.y)
            m_high = p;
        m_last = p;
        return;
    }
    Close();
    m_open = true;
    m_column = column;
    m_first = m_low = m_high = m_last = p;
}

// The samples from i on that stay in the open column, taken as TakeSample
// would take them, in a loop of their own: a long run's columns hold
// hundreds of samples each, and most of a picture's reduction is here.
std::size_t ColumnReduction::TakeOpenColumn(const CGraph& graph, const double* time, const double* value,
                                            std::size_t i, std::size_t end)
{
    if (!m_open || m_key.everySample)
        return 0;
    const double gap = m_key.gap;
    double lastTime = m_lastTime;
    Point low = m_low, high = m_high;
    std::size_t j = i;
    for (; j < end; ++j) {
        const double t = time[j], v = value[j];
        if (!std::isfinite(v) || (gap > 0 && t - lastTime > gap) || graph.XToPixel(t) != m_column)
            break;
        if (v < low.y)
            low = Point{j, t, v};
        if (v > high.y)
            high = Point{j, t, v};
        lastTime = t;
    }
    if (j == i)
        return 0;
    m_low = low;
    m_high = high;
    m_last = Point{j - 1, time[j - 1], value[j - 1]};
    m_lastTime = lastTime;
    return j - i;
}

// The widest block at i whose samples share a pixel column and make an
// unbroken line, taken as its samples one by one would be; the samples
// taken, 0 when no block fits.
std::size_t ColumnReduction::TakeBlock(const CGraph& graph, const MinMaxPyramid& pyramid, const double* time,
                                       const double* value, std::size_t i, std::size_t end)
{
    const int widest = pyramid.WidestBlockAt(i, end);
    const MinMaxPyramid::Block* taken = nullptr;
    std::size_t size = 0;
    const int column = widest >= 0 ? graph.XToPixel(time[i]) : 0;
    for (int level = 0; level <= widest; ++level) {
        const std::size_t n = MinMaxPyramid::BlockSize(static_cast<std::size_t>(level));
        const MinMaxPyramid::Block& block = pyramid.Level(static_cast<std::size_t>(level))[i / n];
        if (m_key.gap > 0 && !(block.longestStep <= m_key.gap))
            break;
        if (!std::isfinite(block.longestStep) || graph.XToPixel(time[i + n - 1]) != column)
            break;
        taken = &block;
        size = n;
    }
    if (taken == nullptr)
        return 0;
    // Its first sample opens a column or joins the open one; the rest only
    // move the column's low, high and last.
    TakeSample(graph, i, time[i], value[i]);
    const std::size_t low = i + taken->low, high = i + taken->high, last = i + size - 1;
    if (value[low] < m_low.y)
        m_low = Point{low, time[low], value[low]};
    if (value[high] > m_high.y)
        m_high = Point{high, time[high], value[high]};
    m_last = Point{last, time[last], value[last]};
    m_lastTime = time[last];
    return size;
}

void ColumnReduction::Extend(const CGraph& graph, const double* time, const double* value, std::size_t end,
                             const MinMaxPyramid* pyramid)
{
    m_x.resize(m_closed);
    m_y.resize(m_closed);
    const bool blocks = pyramid != nullptr && !m_key.everySample;
    for (std::size_t i = m_taken; i < end;) {
        const std::size_t taken = blocks ? TakeBlock(graph, *pyramid, time, value, i, end) : 0;
        if (taken > 0) {
            i += taken;
            continue;
        }
        if (const std::size_t run = blocks ? 0 : TakeOpenColumn(graph, time, value, i, end)) {
            i += run;
            m_read += run;
            continue;
        }
        TakeSample(graph, i, time[i], value[i]);
        ++i;
        ++m_read;
    }
    m_work += end > m_taken ? end - m_taken : 0;
    m_taken = std::max(m_taken, end);
    ShowOpenGroup();
}

} // namespace vesk
