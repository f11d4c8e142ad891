/*
 * Tells whether the run in a log is over for good, giving its end and present line count, or none
 * when its record is unreadable.
 */
#include "measurement/run/finished_run.h"

#include "measurement/log/log_extent.h"
#include "measurement/log/output_file.h"
#include "measurement/record/run_record_read.h"

namespace vesk {

std::optional<FinishedRun> FinishedRunOf(const std::string& logPath)
{
    const std::string full = FullPath(logPath);
    const RecordRead read = ReadRunRecord(full);
    if (!read.record)
        return std::nullopt;
    const RunAccount& account = read.record->account;
    // Running is what the record says until an end is written.
    if (account.end == RunEndReason::Running || account.end == RunEndReason::Signal)
        return std::nullopt;
    return FinishedRun{account.end, account.ended, CountLines(full, ReadLogExtent(full).size)};
}

} // namespace vesk
