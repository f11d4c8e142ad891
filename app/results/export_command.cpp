/*
 * Carries out one CSV export, from the request to the process's exit code. RunExport refuses a
 * clashing output, then ExportLog gathers the recorded start and the notes and lets ExportCsv push
 * its pieces into a CsvOutput. The output is committed only once the log has been read, no write
 * has failed and at least one row exists. Messages go to stderr, so standard output carries
 * nothing but CSV.
 */
#include "app/results/export_command.h"

#include "app/cli/exit_status.h"
#include "app/results/csv_export.h"
#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/log/file_log_storage.h"
#include "measurement/log/output_clash.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/record/run_record_read.h"

#include <cstdio>

namespace vesk {

namespace {

// Where the rows go: standard output, or a file written whole (a stream as
// it is), opened at the first bytes, so that nothing to write creates
// nothing.
class CsvOutput {
public:
    explicit CsvOutput(std::string path) : m_path(std::move(path)), m_file(m_files, m_path) {}

    bool Write(std::string_view data)
    {
        if (m_path == "-")
            return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() || Fail("standard output");
        return m_file.Write(data, &m_error) || Fail(m_path);
    }

    bool Commit()
    {
        // fwrite may leave bytes in stdio's buffer, so a failed write can first show up at this
        // flush.
        if (m_path == "-")
            return std::fflush(stdout) == 0 || Fail("standard output");
        return m_file.Commit(&m_error) || Fail(m_path);
    }

    const std::string& Error() const { return m_error; }

private:
    bool Fail(const std::string& what)
    {
        // The prefix test keeps a second failure from wrapping the message again. Afterwards
        // m_error is never empty, which ExportLog relies on to notice a failed write.
        if (m_error.find("cannot write") != 0)
            m_error = "cannot write " + PrintableName(what) + (m_error.empty() ? "" : ": " + m_error);
        m_file.Abandon();
        return false;
    }

    // m_file is constructed from m_files and m_path, so both must be declared before it.
    std::string m_path;
    FileLogStorage m_files;
    WholeFile m_file;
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
    const RecordedStart start = ReadRecordedStart(request.log);
    csv.started = start.started;
    csv.notes = ReadNotes(request.log);
    warning->clear();
    // A missing start does not stop the export: the rows are still written, and the caller gets a
    // warning beside the success.
    if (!csv.started.isValid())
        *warning = PrintableName(RecordTroubleText(request.log, start)) + ": the time columns are empty";
    CsvOutput output(request.csv);
    const CsvOutcome outcome =
        ExportCsv(request.log, csv, [&output](std::string_view data) { return output.Write(data); });
    // The order matters. A failed write still counts as read, so the output's error is tested
    // next; it also catches a failure in the last flush, whose result ExportCsv drops. A log
    // without lines has no rows either, so lines are tested before rows.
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

std::string ExportClash(const ExportRequest& request, const std::string& option)
{
    if (request.csv == "-")
        return {}; // standard output
    return RefusedOutput(option, request.csv, request.log, "the log being exported");
}

int RunExport(const ExportRequest& request)
{
    // ExportLog does not compare the two paths itself, so this has to come before it.
    if (const std::string refused = ExportClash(request, "--csv"); !refused.empty()) {
        std::fprintf(stderr, "vesk: %s\n", refused.c_str());
        return ExitCode(ExitStatus::BadOptions);
    }
    std::string error, warning;
    const bool written = ExportLog(request, &error, &warning);
    // The missing record matters only to rows that were written.
    const std::string& line = written ? warning : error;
    if (!line.empty())
        std::fprintf(stderr, "vesk: %s\n", line.c_str());
    return written ? 0 : 1;
}

} // namespace vesk
