#include "app/results/csv_export.h"

#include "app/results/csv_fields.h"
#include "measurement/log/line_splitter.h"
#include "measurement/log/log_line.h"
#include "measurement/log/read_limit.h"
#include "measurement/log/small_file_read.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <unistd.h>

namespace vesk {

namespace {

constexpr std::size_t kReadBytes = 1 << 20;
constexpr std::size_t kWriteBytes = 1 << 20;

// Turns log lines into rows. A row is written only when the next log line
// (or the end) is known: notes after the last sample belong to the last row.
class RowWriter {
public:
    RowWriter(const CsvExport& request, const std::function<bool(std::string_view)>& write)
        : m_request(request), m_write(write), m_local(request.zone)
    {
        if (request.started.isValid())
            m_startMs = request.started.toMSecsSinceEpoch();
    }

    // One line of the file, without its LF; false when writing failed.
    bool TakeLine(std::string_view line)
    {
        double t = 0, v = 0;
        std::string_view elapsed, value;
        if (!ParseLogLine(line, t, v) || (m_held && t < m_heldTime) || !SplitLogLine(line, elapsed, value))
            return true; // not a log line, or its time runs backwards: the chart leaves it out too
        ++m_lines;
        const bool ok = !m_held || Emit(false);
        m_held = true;
        m_heldTime = t;
        m_heldElapsed.assign(elapsed);
        m_heldValue.assign(value);
        return ok;
    }

    bool Finish()
    {
        if (m_held && !Emit(true))
            return false;
        return m_out.empty() || Flush();
    }

    std::size_t Rows() const { return m_rows; }
    std::size_t Lines() const { return m_lines; }

private:
    bool InSpan(double t) const
    {
        return (!m_request.from || t >= *m_request.from) && (!m_request.to || t <= *m_request.to);
    }

    bool Emit(bool last)
    {
        std::string note = NotesUpTo(last);
        if (!InSpan(m_heldTime))
            return true;
        if (m_rows++ == 0)
            m_out += CsvHeader();
        AppendTimes();
        AppendCsvField(m_out, m_heldElapsed);
        m_out += ',';
        AppendCsvField(m_out, m_heldValue);
        m_out += ',';
        AppendCsvText(m_out, note);
        m_out += "\r\n";
        return m_out.size() < kWriteBytes || Flush();
    }

    void AppendTimes()
    {
        if (m_startMs) {
            const std::int64_t ms = *m_startMs + std::llround(m_heldTime * 1000);
            AppendUtcInstant(m_out, ms);
            m_out += ',';
            m_local.Append(m_out, ms);
        } else {
            m_out += ',';
        }
        m_out += ',';
    }

    // The notes at or before the held sample's time not yet given a row.
    std::string NotesUpTo(bool last)
    {
        std::string text;
        const auto& notes = m_request.notes;
        for (; m_note < notes.size() && (last || notes[m_note].seconds <= m_heldTime); ++m_note)
            text += (text.empty() ? "" : "; ") + notes[m_note].text;
        return text;
    }

    bool Flush()
    {
        const bool ok = m_write(m_out);
        m_out.clear();
        return ok;
    }

    const CsvExport& m_request;
    const std::function<bool(std::string_view)>& m_write;
    LocalInstants m_local;
    std::optional<std::int64_t> m_startMs;
    std::string m_out;
    bool m_held = false;
    double m_heldTime = 0;
    std::string m_heldElapsed, m_heldValue;
    std::size_t m_note = 0;
    std::size_t m_rows = 0, m_lines = 0;
};

// Hands each whole line of the file to rows; a last line without its end
// is one a run is still writing, and is left out as the chart leaves it.
bool ReadLines(int fd, RowWriter& rows, CsvOutcome& outcome)
{
    std::vector<char> buffer(kReadBytes);
    LineSplitter lines;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outcome.error = std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        // A line too long to be a log line is left out, as the chart leaves it.
        if (!lines.Split(buffer.data(), static_cast<std::size_t>(got),
                         [&rows](std::string_view line, bool overlong) { return overlong || rows.TakeLine(line); }))
            return false;
    }
}

} // namespace

std::string_view CsvHeader()
{
    return "time_utc,time_local,elapsed_s,resistance_ohm,note\r\n";
}

CsvOutcome ExportCsv(const std::string& path, const CsvExport& request,
                     const std::function<bool(std::string_view)>& write)
{
    CsvOutcome outcome;
    RegularFileForReading file;
    if (!file.Open(path, &outcome.error))
        return outcome;
    // The rows go through in little memory, but a file that no other reader
    // of logs takes on is not exported either.
    outcome.error = TooLargeToRead(file.Size());
    if (!outcome.error.empty())
        return outcome;
    RowWriter rows(request, write);
    bool read = false;
    try {
        read = ReadLines(file.Descriptor(), rows, outcome);
    } catch (const std::bad_alloc&) {
        outcome.error = TooLargeText(file.Size());
        return outcome;
    }
    outcome.read = read || outcome.error.empty();
    if (read)
        (void)rows.Finish();
    outcome.rows = rows.Rows();
    outcome.lines = rows.Lines();
    return outcome;
}

} // namespace vesk
