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
    while (!pred() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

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
    change.event = {AlarmKind::High, 12.5, std::nullopt, 2500.0, 2000.0};
    change.at = 12.5;
    change.value = 2500.0;
    return change;
}

const AlarmContext kContext{QDateTime(QDate(2026, 12, 15), QTime(13, 5, 1, 123), QTimeZone(3600)),
                            "/data/run.txt", "COM1 (/dev/ttyUSB0)"};

TEST(AlarmCommand, GetsTheEventInItsEnvironment)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("env");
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
    end.started = false;
    EXPECT_TRUE(AlarmEnvironment(end, kContext).contains("VESK_EVENT=end"));
    AlarmChange silent;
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
    AlarmCommand command(GetParam().words, 1s);
    Troubles troubles(command);
    QElapsedTimer held;
    held.start();
    command.Run(HighStarts(), kContext);
    EXPECT_LT(held.elapsed(), 500) << "the caller goes on at once";
    ASSERT_TRUE(WaitFor([&] { return command.Running() == 0; }, 5000));
    ASSERT_EQ(troubles.said.size(), 1);
    EXPECT_EQ(troubles.said[0].toStdString(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTrouble, ::testing::Values(
    TroubleCase{"missing", {"/nonexistent/notify-lab"},
                "Alarm command /nonexistent/notify-lab could not be started: execve: No such file or directory"},
    TroubleCase{"fails", {"sh", "-c", "exit 3"}, "Alarm command sh failed: exit status 3"},
    TroubleCase{"sleeper", {"sleep", "60"}, "Alarm command sleep was still running after 1 s and was ended"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
