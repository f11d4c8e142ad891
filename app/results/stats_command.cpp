/*
 * Turns a request for a log's figures into printed text or JSON. RunStats calls StatsOfLog, which
 * polls the log once, computes over the requested span and fills either the output or the error,
 * never both. RunStats then sends the one to standard output and the other to standard error.
 */
#include "app/results/stats_command.h"

#include "app/results/stats_text.h"
#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/log/log_reader.h"
#include "measurement/record/run_record_read.h"

#include <cstdio>
#include <limits>

namespace vesk {

bool StatsOfLog(const StatsRequest& request, std::string* out, std::string* error)
{
    const std::string name = PrintableName(request.log);
    LogReader reader(request.log);
    if (reader.Poll() == LogReader::Change::Unreadable) {
        *error = "cannot read " + name + ": " + reader.Error();
        return false;
    }
    if (reader.Size() == 0) {
        *error = name + " holds no log line";
        return false;
    }
    // An end that was not given becomes an infinity, so the same comparison serves open and closed
    // spans.
    constexpr double kAll = std::numeric_limits<double>::infinity();
    const double from = request.from.value_or(-kAll);
    const double to = request.to.value_or(kAll);
    const RecordedStart start = ReadRecordedStart(request.log);
    const SpanStats stats =
        StatsOfSpan(reader.Times().data(), reader.Values().data(), reader.Size(), start.interval, from, to);
    // The log has rows here, but the span may miss them all: rows at 0 to 50 s with from = 60.
    if (stats.count == 0) {
        *error = name + ": no sample" + (request.from ? " from " + FormatGeneral(*request.from) + " s" : "") +
                 (request.to ? " to " + FormatGeneral(*request.to) + " s" : "");
        return false;
    }
    *out = request.json ? StatsJson(stats, start.started, request.log) : StatsText(stats, start.started) + "\n";
    return true;
}

int RunStats(const StatsRequest& request)
{
    std::string out, error;
    if (!StatsOfLog(request, &out, &error)) {
        std::fprintf(stderr, "vesk: %s\n", error.c_str());
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Output is buffered, so a failed write such as a full disk may show only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace vesk
