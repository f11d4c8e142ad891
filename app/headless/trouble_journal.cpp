/*
 * Turns successive snapshots of the run's account into journal lines by comparing each with what
 * the previous update left behind. Update passes one snapshot through three followers, each with
 * its own Trouble and the same pattern: going on says a Warning, going off a Notice, and staying
 * on asks ReminderDue. The outage and failure followers both read m_failedBefore, so Update moves
 * it on only after they have run.
 */
#include "app/headless/trouble_journal.h"

#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/words/run_notices.h"

#include <cmath>

namespace vesk {
namespace {

// "1:02:03": a trouble's length in whole seconds.
std::string Lasted(double seconds)
{
    // Clamped first, so a negative span prints as zero, then rounded to the nearest second: 59.6
    // becomes 60.
    return FormatHms(std::llround(std::max(0.0, seconds)));
}

// "02:14": the wall clock of a time since Start, as a reminder's "since".
std::string ClockOf(const RunAccount& account, double seconds)
{
    // Without a valid start there is no wall clock to give, so the reminder tells the time into
    // the run instead.
    if (!account.started.isValid())
        return Lasted(seconds) + " into the run";
    return account.started.addMSecs(std::llround(seconds * 1000.0)).toString(QStringLiteral("HH:mm")).toStdString();
}

std::string Missed(std::uint64_t count)
{
    return Counted(count, "sample", "samples") + " missed";
}

} // namespace

std::vector<JournalLine> TroubleJournal::Update(const RunAccount& account, double now)
{
    std::vector<JournalLine> lines;
    FollowLine(account, now, lines);
    FollowFailures(account, now, lines);
    FollowHeld(account, now, lines);
    // Said once: the run goes on as the log's one writer.
    if (!account.lines.lockNotice.empty() && account.lines.lockNotice != m_lockNotice)
        lines.push_back({Priority::Warning, account.lines.lockNotice});
    // Stored even when empty, so the same notice is said again if it clears and later returns.
    m_lockNotice = account.lines.lockNotice;
    m_failedBefore = account.samplesFailed;
    return lines;
}

// Asking moves the clock, so it is called only where the line will be said. The next hour counts
// from now, not from when the reminder fell due: with updates every 700 s, a trouble begun at 100
// s is reminded at 4300 s and then at 8500 s.
bool TroubleJournal::ReminderDue(Trouble& trouble, double now)
{
    if (!trouble.on || now - trouble.remindedAt < kReminderSeconds)
        return false;
    trouble.remindedAt = now;
    return true;
}

// Down from the sample that found the line gone (its cut-off read belongs to
// the outage) to the one that opened it again.
void TroubleJournal::FollowLine(const RunAccount& account, double now, std::vector<JournalLine>& lines)
{
    const std::string port = account.port.Described();
    const std::optional<double> down = account.DownSince();
    if (down && !m_down.on) {
        // The count is the one before this sample, so the failure that came with the disconnection
        // is among the missed: 5 before and 8 later gives 3. The outage's own start is kept for
        // "since", while the reminder hour runs from now.
        m_down = {true, *down, now, m_failedBefore};
        lines.push_back({Priority::Warning, "Instrument disconnected from " + port + "; trying again at every sample"});
    } else if (!down && m_down.on) {
        m_down.on = false;
        // Relies on the outage that just ended being the last entry; back() must not meet an empty
        // list.
        const Outage& outage = account.outages.back();
        // Counts up to the previous update, so a failure of the sample that opened the line again
        // is left to FollowFailures.
        lines.push_back({Priority::Notice, "Instrument on " + port + " is back after " +
                                               Lasted(outage.to.value_or(now) - outage.from) + " (" +
                                               Missed(m_failedBefore - m_down.countAtStart) + ")"});
    } else if (ReminderDue(m_down, now)) {
        lines.push_back({Priority::Warning, "Instrument still disconnected from " + port + " since " +
                                                ClockOf(account, m_down.since) + " (" +
                                                Missed(account.samplesFailed - m_down.countAtStart) + ")"});
    }
}

// Samples that fail while the line is up; those of an outage are its own.
void TroubleJournal::FollowFailures(const RunAccount& account, double now, std::vector<JournalLine>& lines)
{
    const std::string port = account.port.Described();
    const bool newFailure = account.samplesFailed > m_failedBefore && account.failing && !account.DownSince();
    if (newFailure) {
        m_lastFailureAt = now;
        m_failedUp += account.samplesFailed - m_failedBefore;
    }
    if (newFailure && !m_failing.on) {
        // One less than the total, so the failure that starts the trouble counts itself: a total
        // of 7 stores 6, and the difference is 1.
        m_failing = {true, now, now, m_failedUp - 1};
        lines.push_back({Priority::Warning, "No usable reply from the instrument on " + port});
        return;
    }
    const std::uint64_t failed = m_failedUp - m_failing.countAtStart;
    // One good sample is not enough: after failures at 100 s and 400 s the trouble ends at 1000 s
    // at the earliest, as 2 samples failed over 300 s. While the line is down it stays on.
    if (m_failing.on && !account.failing && !account.DownSince() && now - m_lastFailureAt >= kCalmSeconds) {
        m_failing.on = false;
        lines.push_back({Priority::Notice, "Instrument on " + port + " answering again: " +
                                               Counted(failed, "sample", "samples") + " failed over " +
                                               Lasted(m_lastFailureAt - m_failing.since) + ", none in the last " +
                                               Lasted(now - m_lastFailureAt)});
    } else if (ReminderDue(m_failing, now)) {
        lines.push_back({Priority::Warning, "Samples still failing on " + port + " since " +
                                                ClockOf(account, m_failing.since) + " (" +
                                                Counted(failed, "sample", "samples") + " failed)"});
    }
}

void TroubleJournal::FollowHeld(const RunAccount& account, double now, std::vector<JournalLine>& lines)
{
    const LogLines& log = account.lines;
    if (log.held > 0 && !m_held.on) {
        m_held = {true, now, now, log.dropped};
        lines.push_back({Priority::Warning, HeldLinesNotice(log)});
    } else if (log.held == 0 && m_held.on) {
        m_held.on = false;
        std::string text = "Held log lines written to " + PrintableName(log.path) + " after " + Lasted(now - m_held.since);
        // Names only the lines dropped since this trouble began: 10 at its start and 14 now gives
        // 4.
        if (log.dropped > m_held.countAtStart)
            text += "; " + Counted(log.dropped - m_held.countAtStart, "line", "lines") + " dropped";
        lines.push_back({Priority::Notice, text});
    } else if (ReminderDue(m_held, now)) {
        lines.push_back({Priority::Warning, "Still " + HeldLinesNotice(log) + " (since " +
                                                ClockOf(account, m_held.since) + ")"});
    }
}

} // namespace vesk
