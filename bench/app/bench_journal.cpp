// Journal lines per day of a run without a window that is down for an hour
// and otherwise fails one sample in ten, at one sample a second on a fake
// clock: before (one notice per failed sample, as the run told them until
// the trouble journal) and after (TroubleJournal).
#include "app/headless/trouble_journal.h"

#include <QTimeZone>

#include <cstdio>

using namespace vesk;

namespace {

constexpr int kDay = 86400;
constexpr int kDownFrom = 10 * 3600; // the outage: 10:00 to 11:00
constexpr int kDownTo = 11 * 3600;

struct Day {
    long before = 0;
    long after = 0;
    long warnings = 0;
    long notices = 0;
};

// One sample at second t: the account as the run leaves it.
void Sample(RunAccount& account, int t)
{
    const double now = t;
    if (t >= kDownFrom && t < kDownTo) {
        if (!account.DownSince())
            account.outages.push_back({now, std::nullopt});
        ++account.samplesFailed;
        account.failing = true;
        account.lastFailure = SampleFailure::LineDown;
        return;
    }
    if (account.DownSince())
        account.outages.back().to = now;
    if (t % 10 == 0) {
        ++account.samplesFailed;
        ++account.samplesWithoutReply;
        account.failing = true;
        account.lastFailure = SampleFailure::NoReply;
        return;
    }
    ++account.samplesTaken;
    ++account.lines.written;
    account.failing = false;
}

Day RunADay()
{
    RunAccount account;
    account.port = {"COM1", "/dev/ttyUSB0", "/dev/ttyUSB0", {}};
    account.started = QDateTime(QDate(2026, 12, 15), QTime(0, 0), QTimeZone(0));
    account.lines.path = "/data/run.txt";
    TroubleJournal journal;
    Day day;
    for (int t = 1; t <= kDay; ++t) {
        const std::uint64_t failedBefore = account.samplesFailed;
        Sample(account, t);
        if (account.samplesFailed > failedBefore)
            ++day.before; // each failed sample was told
        for (const JournalLine& line : journal.Update(account, t)) {
            ++day.after;
            ++(line.priority == Priority::Notice ? day.notices : day.warnings);
        }
    }
    return day;
}

} // namespace

int main()
{
    const Day day = RunADay();
    std::printf("journal lines per day (1 sample/s, down 1 h, 1 in 10 failing otherwise)\n");
    std::printf("  before: %ld (one per failed sample)\n", day.before);
    std::printf("  after:  %ld (%ld warnings, %ld notices)\n", day.after, day.warnings, day.notices);
    return 0;
}
