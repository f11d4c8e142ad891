#include "app/whole_run/whole_run_log.h"

namespace vesk {

WholeRunLog::WholeRunLog(std::string path) : m_reader(std::move(path)) {}

LogReader::Change WholeRunLog::Refresh()
{
    const LogReader::Change change = m_reader.Poll();
    // A new Start writes its record just after emptying the log; until one
    // is read, every poll looks again.
    if (change == LogReader::Change::Reread || !m_start.started.isValid())
        m_start = ReadRecordedStart(m_reader.Path());
    if (change != LogReader::Change::None)
        m_overlay = ReadRecordOverlay(m_reader.Path(), m_reader.Size() > 0 ? m_reader.Times().back() : 0.0);
    return change;
}

std::optional<ClockAxis> WholeRunLog::Clock(const QTimeZone& zone) const
{
    if (!m_start.started.isValid())
        return std::nullopt;
    return ClockAxis{m_start.started.toMSecsSinceEpoch(), zone};
}

RunSamples WholeRunLog::Samples() const
{
    return RunSamples{m_reader.Times().data(), m_reader.Values().data(), m_reader.Size(), m_reader.Generation(),
                      m_start.interval, m_overlay.Empty() ? nullptr : &m_overlay};
}

} // namespace vesk
