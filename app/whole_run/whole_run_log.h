#pragma once
// A log opened for the whole-run chart: its samples as the file grows, and
// the wall-clock instant of its Start from the run record beside it.
#include "app/whole_run/record_overlay.h"
#include "chart/whole_run_chart.h"
#include "measurement/log/log_reader.h"
#include "measurement/record/run_record_read.h"

#include <optional>
#include <string>
#include <vector>

namespace vesk {

class WholeRunLog {
public:
    explicit WholeRunLog(std::string path);

    // Reads what was appended since the last call, or the file afresh.
    LogReader::Change Refresh();

    RunSamples Samples() const;
    const LogReader& Reader() const { return m_reader; }
    const RecordedStart& Start() const { return m_start; }
    // The time axis on the clock of zone; none without a recorded Start.
    std::optional<ClockAxis> Clock(const QTimeZone& zone) const;
    // The notes beside the log (LOG.notes), read again when the file changed.
    const std::vector<ChartNote>& Notes() const { return m_notes; }
    // Whether the last Refresh found the notes changed.
    bool NotesChanged() const { return m_notesChanged; }
    const std::string& Path() const { return m_reader.Path(); }

private:
    LogReader m_reader;
    RecordedStart m_start;
    RunOverlay m_overlay; // read again whenever the log changed: a live run's events grow
    std::vector<ChartNote> m_notes;
    QString m_notesSeen; // the notes file's size and time as last read
    bool m_notesChanged = false;

    void RefreshNotes();
};

} // namespace vesk
