// The alarm command: its environment, and how trouble with it is told;
// it never holds up the caller.
#include "app/alarm/alarm_command.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until pred holds or ms pass.
template <class Pred>
bool WaitFor(Pred pred, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The command reports through the event loop, so a plain sleep here would keep the awaited
    // change from arriving. The condition is tested once more after the loop, so one that became
    // true in the last round still counts.
    while (!pred() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

// Collects the notices in the order they are emitted. It must be made before Run, or an early
// notice would be missed, and must not be copied or moved, because the connected lambda holds its
// address.
struct Troubles {
    QStringList said;
    explicit Troubles(AlarmCommand& command)
    {
        QObject::connect(&command, &AlarmCommand::trouble, [this](const QString& text) { said << text; });
    }
};

AlarmChange HighStarts()
{
    AlarmChange change;
    change.started = true;
    // The last number is the limit that was crossed, expected back as VESK_LIMIT=2000; the reading
    // of 2500 comes back as VESK_VALUE.
    change.event = {AlarmKind::High, 12.5, std::nullopt, 2500.0, 2000.0};
    change.at = 12.5;
    change.value = 2500.0;
    return change;
}

// The start carries milliseconds and a fixed offset of one hour, so the result does not depend on
// the machine's time zone. An event 12.5 s in falls at 13:05:01.123 + 12.5 s = 13:05:13.623+01:00.
const AlarmContext kContext{QDateTime(QDate(2026, 12, 15), QTime(13, 5, 1, 123), QTimeZone(3600)),
                            "/data/run.txt", "COM1 (/dev/ttyUSB0)"};

TEST(AlarmCommand, GetsTheEventInItsEnvironment)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("env");
    // The word after the script becomes the shell's $0, which hands over the file name without
    // quoting it into the script. Sorting gives the lines a fixed order for the comparison below.
    AlarmCommand command({"sh", "-c", "env | grep ^VESK_ | sort > \"$0\"", file});
    Troubles troubles(command);
    command.Run(HighStarts(), kContext);
    ASSERT_TRUE(WaitFor([&] { return command.Running() == 0; }, 5000));
    EXPECT_TRUE(troubles.said.isEmpty()) << troubles.said.join('\n').toStdString();
    QFile env(file);
    ASSERT_TRUE(env.open(QIODevice::ReadOnly));
    EXPECT_EQ(env.readAll().toStdString(),
              "VESK_EVENT=high\n"
              "VESK_LIMIT=2000\n"
              "VESK_LOG=/data/run.txt\n"
              "VESK_PORT=COM1 (/dev/ttyUSB0)\n"
              "VESK_TIME=2026-12-15T13:05:13.623+01:00\n"
              "VESK_TIME_S=12.500\n"
              "VESK_VALUE=2500\n");
}

TEST(AlarmCommand, AnEndAndASilenceHaveTheirOwnWords)
{
    AlarmChange end = HighStarts();
    // The kind is still High; clearing started is enough to turn the word into "end".
    end.started = false;
    EXPECT_TRUE(AlarmEnvironment(end, kContext).contains("VESK_EVENT=end"));
    AlarmChange silent;
    // A silence that began at 3 s with a limit of 60 s is noticed at 63 s. The value and started
    // keep their defaults, and expecting "silent" instead of "end" relies on the latter.
    silent.event = {AlarmKind::Silent, 3.0, std::nullopt, std::nullopt, 60.0};
    silent.at = 63.0;
    const QStringList environment = AlarmEnvironment(silent, kContext);
    EXPECT_TRUE(environment.contains("VESK_EVENT=silent"));
    EXPECT_TRUE(environment.contains("VESK_VALUE=")) << "no value from a failed sample";
    EXPECT_TRUE(environment.contains("VESK_LIMIT=60"));
}

struct TroubleCase {
    const char* name;
    QStringList words;
    const char* said;
};

class CommandTrouble : public ::testing::TestWithParam<TroubleCase> {};

// A sleeper is ended at its time (1 s here; 30 s in the slow test).
TEST_P(CommandTrouble, IsANoticeWithItsReason)
{
    AlarmCommand command(GetParam().words, {1s, 1s});
    Troubles troubles(command);
    QElapsedTimer held;
    held.start();
    command.Run(HighStarts(), kContext);
    // Measured before the event loop runs again, so it covers Run alone. Even the sleeper, which
    // lasts at least 1 s, may not hold up its caller.
    EXPECT_LT(held.elapsed(), 500) << "the caller goes on at once";
    ASSERT_TRUE(WaitFor([&] { return command.Running() == 0; }, 5000));
    ASSERT_EQ(troubles.said.size(), 1);
    EXPECT_EQ(troubles.said[0].toStdString(), GetParam().said);
}

// Three ways to go wrong: a program that cannot be started, one that starts and returns a failure,
// and one that outlives its time. The notice names the first word of the command, not its
// arguments.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTrouble, ::testing::Values(
    TroubleCase{"missing", {"/nonexistent/notify-lab"},
                "Alarm command /nonexistent/notify-lab could not be started: execve: No such file or directory"},
    TroubleCase{"fails", {"sh", "-c", "exit 3"}, "Alarm command sh failed: exit status 3"},
    TroubleCase{"sleeper", {"sleep", "60"},
                "Alarm command sleep was still running after 1 s and was ended with its process group (SIGTERM)"}),
    [](const auto& row) { return std::string(row.param.name); });

// A process that has not ended: /proc/PID/stat is there and its state,
// after the name in brackets, is not Z (a zombie that no init reaps here).
bool Living(const QString& pid)
{
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The process name may itself contain ") ", so the last one is searched for. If there is none,
    // -1 + 2 gives 1, which the check for at least 2 turns down.
    const qsizetype state = text.lastIndexOf(") ") + 2;
    return state >= 2 && state < text.size() && text[state] != 'Z';
}

struct HookCase {
    const char* name;
    const char* script; // run by sh -c; "$0" is a file for "SHELL_PID CHILD_PID"
    const char* said;   // "": no notice
};

class HookGroup : public ::testing::TestWithParam<HookCase> {};

// A shell hook's child is ended with the hook, however the hook ends: what
// it started is never left running after Vesk is done with the command.
TEST_P(HookGroup, LeavesNoProcessBehind)
{
    QTemporaryDir dir;
    const QString pids = dir.filePath("pids");
    AlarmCommand command({"sh", "-c", GetParam().script, pids}, {1s, 1s});
    Troubles troubles(command);
    command.Run(HighStarts(), kContext);
    // The wait is well above the 1 s until SIGTERM plus the 1 s until SIGKILL, so the slowest case
    // fits in.
    ASSERT_TRUE(WaitFor([&] { return command.Running() == 0; }, 10000));
    EXPECT_EQ(troubles.said.join('\n').toStdString(), GetParam().said);
    QFile file(pids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the hook wrote no process ids";
    // echo ends its line with a newline, which stays on the second id after the split; that is why
    // each id is trimmed before it becomes a /proc path.
    const QStringList started = QString::fromLatin1(file.readAll()).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(started.size(), 2);
    for (const QString& pid : started)
        EXPECT_FALSE(Living(pid.trimmed())) << "process " << pid.toStdString() << " of the hook is left";
}

// In the scripts $$ is the shell's id and $! that of its background child. A shell that exits at
// once still counts as running while its child lives, hence the same notice in the second case. An
// ignored SIGTERM is inherited by sleep, so the third case needs SIGKILL. In the last one the
// child is gone after 0.1 s, within the limit, and nothing is said.
INSTANTIATE_TEST_SUITE_P(Hooks, HookGroup, ::testing::Values(
    HookCase{"shellWaitingForItsChild", "sleep 60 & echo $$ $! >\"$0\"; wait",
             "Alarm command sh was still running after 1 s and was ended with its process group (SIGTERM)"},
    HookCase{"childLeftBehindByTheShell", "sleep 60 & echo $$ $! >\"$0\"",
             "Alarm command sh was still running after 1 s and was ended with its process group (SIGTERM)"},
    HookCase{"childIgnoringSigterm", "trap '' TERM; sleep 60 & echo $$ $! >\"$0\"; wait",
             "Alarm command sh was still running after 1 s and was ended with its process group (SIGTERM, then "
             "SIGKILL after 1 s)"},
    HookCase{"childEndingInTime", "sleep 0.1 & echo $$ $! >\"$0\"", ""}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
