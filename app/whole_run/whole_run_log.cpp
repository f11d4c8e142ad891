#include "app/whole_run/whole_run_log.h"

#include "measurement/log/run_notes.h"

#include <QFileInfo>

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
    RefreshNotes();
    return change;
}

void WholeRunLog::RefreshNotes()
{
    // A note may come while the log stands still (between runs, or from
    // vesk --note): its file is looked at on every poll, read when it changed.
    const QFileInfo file(QString::fromStdString(NotesPathFor(m_reader.Path())));
    const QString seen = file.exists() ? QStringLiteral("%1 %2").arg(file.size()).arg(
                                             file.lastModified().toMSecsSinceEpoch())
                                       : QString();
    m_notesChanged = seen != m_notesSeen;
    if (!m_notesChanged)
        return;
    m_notesSeen = seen;
    m_notes.clear();
    for (RunNote& note : ReadNotes(m_reader.Path()))
        m_notes.push_back(ChartNote{note.seconds, std::move(note.text)});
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
                      m_start.interval, m_overlay.Empty() ? nullptr : &m_overlay,
                      m_notes.empty() ? nullptr : &m_notes};
}

} // namespace vesk
