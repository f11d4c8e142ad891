#pragma once
#include "app/headless/error_stream.h"
#include "measurement/record/run_account.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// One line for the journal (standard error without a window), with its
// priority: Warning when a trouble starts or lasts, Notice when it ends.
struct JournalLine {
    Priority priority;
    std::string text;
};

// What a run without a window tells about its troubles, at the rate they
// change rather than at the rate of samples: one line when a trouble starts,
// one when it ends, and while it lasts a reminder with counts at most once
// an hour. A week-long run with a flaky instrument then fills a screen, not
// the journal. Three troubles are followed apart: the line down, samples
// failing while the line is up, and log lines held. Pure: fed the run's
// account after every sample and the time, it returns the lines to say.
class TroubleJournal {
public:
    static constexpr double kReminderSeconds = 3600.0;
    // Failing samples come and go; the trouble ends only after this long
    // without one, so that one sample in ten failing is one trouble.
    static constexpr double kCalmSeconds = 600.0;

    // now: seconds since Start, the account's time scale.
    std::vector<JournalLine> Update(const RunAccount& account, double now);

private:
    struct Trouble {
        bool on = false;
        double since = 0.0;         // s since Start
        double remindedAt = 0.0;    // the start, or the latest reminder
        std::uint64_t countAtStart = 0;
    };

    void FollowLine(const RunAccount& account, double now, std::vector<JournalLine>& lines);
    void FollowFailures(const RunAccount& account, double now, std::vector<JournalLine>& lines);
    void FollowHeld(const RunAccount& account, double now, std::vector<JournalLine>& lines);
    static bool ReminderDue(Trouble& trouble, double now);

    Trouble m_down;
    Trouble m_failing;
    Trouble m_held;
    double m_lastFailureAt = 0.0;     // s since Start, while samples fail with the line up
    std::uint64_t m_failedBefore = 0; // samplesFailed at the previous update
    std::uint64_t m_failedUp = 0;     // samples failed with the line up
    std::string m_lockNotice;         // the latest said
};

} // namespace vesk
