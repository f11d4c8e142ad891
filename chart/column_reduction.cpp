#include "chart/column_reduction.h"

#include "chart/graph.h"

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

void ColumnReduction::Extend(const CGraph& graph, const double* time, const double* value, std::size_t end)
{
    m_x.resize(m_closed);
    m_y.resize(m_closed);
    for (std::size_t i = m_taken; i < end; ++i) {
        const double t = time[i];
        const double v = value[i];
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
            continue;
        }
        const int column = graph.XToPixel(t);
        const Point p{i, t, v};
        if (m_open && column == m_column) {
            if (v < m_low.y)
                m_low = p;
            if (v > m_high.y)
                m_high = p;
            m_last = p;
            continue;
        }
        Close();
        m_open = true;
        m_column = column;
        m_first = m_low = m_high = m_last = p;
    }
    m_work += end > m_taken ? end - m_taken : 0;
    m_taken = std::max(m_taken, end);
    ShowOpenGroup();
}

} // namespace vesk
