#include "app/results/export_command.h"

#include "app/results/csv_export.h"
#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/log/file_log_storage.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/record/run_record_read.h"

#include <cstdio>

namespace vesk {

namespace {

// Where the rows go: standard output, a stream as it is, or a file through
// a temporary that replaces it only when all of it is on the disk. Opened
// at the first bytes, so that nothing to write creates nothing.
class CsvOutput {
public:
    explicit CsvOutput(std::string path) : m_path(std::move(path)) {}
    ~CsvOutput() { Abandon(); }

    bool Write(std::string_view data)
    {
        if (m_path == "-")
            return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() || Fail("standard output");
        if (!m_open && !Open())
            return false;
        return m_files.Write(data, &m_error) || Fail(m_path);
    }

    bool Commit()
    {
        if (m_path == "-")
            return std::fflush(stdout) == 0 || Fail("standard output");
        if (!m_open)
            return true;
        m_open = false;
        if (m_temporary.empty())
            return m_files.Close(&m_error) || Fail(m_path);
        const bool done = m_files.Sync(&m_error) && m_files.Close(&m_error) &&
                          m_files.Rename(m_temporary, m_target, &m_error);
        if (!done) {
            std::string ignored;
            (void)m_files.Remove(m_temporary, &ignored);
            return Fail(m_path);
        }
        m_temporary.clear();
        (void)m_files.SyncFolder(m_target, &m_error); // the file is whole; only the rename's survival is in doubt
        return true;
    }

    const std::string& Error() const { return m_error; }

private:
    bool Open()
    {
        m_target = m_files.FinalPath(m_path);
        const bool stream = m_files.KindOf(m_target) == FileKind::Stream;
        m_temporary = stream ? std::string() : TemporaryFileFor(m_target);
        if (!m_files.Open(stream ? m_target : m_temporary, &m_error))
            return Fail(m_path);
        m_open = true;
        return stream || m_files.Truncate(0, &m_error) || Fail(m_path); // a crash may have left one
    }

    bool Fail(const std::string& what)
    {
        if (m_error.find("cannot write") != 0)
            m_error = "cannot write " + what + (m_error.empty() ? "" : ": " + m_error);
        Abandon();
        return false;
    }

    void Abandon()
    {
        std::string ignored;
        if (m_open)
            (void)m_files.Close(&ignored);
        m_open = false;
        if (!m_temporary.empty())
            (void)m_files.Remove(m_temporary, &ignored);
        m_temporary.clear();
    }

    std::string m_path, m_target, m_temporary;
    FileLogStorage m_files;
    bool m_open = false;
    std::string m_error;
};

std::string NothingInSpan(const ExportRequest& request)
{
    return PrintableName(request.log) + ": nothing to export" + (request.from ? " from " + FormatGeneral(*request.from) + " s" : "") +
           (request.to ? " to " + FormatGeneral(*request.to) + " s" : "");
}

} // namespace

bool ExportLog(const ExportRequest& request, std::string* error, std::string* warning)
{
    const std::string name = PrintableName(request.log);
    CsvExport csv;
    csv.from = request.from;
    csv.to = request.to;
    csv.started = ReadRecordedStart(request.log).started;
    csv.notes = ReadNotes(request.log);
    warning->clear();
    if (!csv.started.isValid())
        *warning = name + " has no run record: the time columns are empty";
    CsvOutput output(request.csv);
    const CsvOutcome outcome =
        ExportCsv(request.log, csv, [&output](std::string_view data) { return output.Write(data); });
    if (!outcome.read)
        *error = "cannot read " + name + ": " + outcome.error;
    else if (!output.Error().empty())
        *error = output.Error();
    else if (outcome.lines == 0)
        *error = name + " holds no log line";
    else if (outcome.rows == 0)
        *error = NothingInSpan(request);
    else if (output.Commit())
        return true;
    else
        *error = output.Error();
    return false;
}

int RunExport(const ExportRequest& request)
{
    std::string error, warning;
    const bool written = ExportLog(request, &error, &warning);
    // The missing record matters only to rows that were written.
    const std::string& line = written ? warning : error;
    if (!line.empty())
        std::fprintf(stderr, "vesk: %s\n", line.c_str());
    return written ? 0 : 1;
}

} // namespace vesk
