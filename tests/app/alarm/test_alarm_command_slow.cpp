// A command that sleeps for 60 s: ended at 30 s and reported, while a tick
// of one second keeps its schedule.
#include "app/alarm/alarm_command.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vesk;

TEST(AlarmCommandSlow, SleeperIsEndedAfterThirtySecondsAndTicksGoOn)
{
    AlarmCommand command({"sleep", "60"});
    QStringList said;
    // Stays at -1 if no notice arrives, so it cannot pass for a time of at least 30000 ms.
    qint64 endedAt = -1;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&command, &AlarmCommand::trouble, [&](const QString& text) {
        said << text;
        endedAt = clock.elapsed();
    });
    std::vector<qint64> ticks;
    QTimer tick;
    // Qt's default coarse timer may be off by 5 percent, 50 ms here, which would use up half of
    // the 100 ms allowed between ticks.
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks.push_back(clock.elapsed()); });
    tick.start(1000);

    AlarmChange change;
    change.event = {AlarmKind::Silent, 0.0, std::nullopt, std::nullopt, 60.0};
    command.Run(change, AlarmContext{QDateTime::currentDateTime(), "/tmp/run.txt", "COM1"});
    // The cap of 45 s lies between the expected end at 30 s and the sleeper's own end at 60 s, so
    // a command that is not ended fails the test instead of finishing by itself.
    while (command.Running() > 0 && clock.elapsed() < 45000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].toStdString(),
              "Alarm command sleep was still running after 30 s and was ended with its process group (SIGTERM)");
    EXPECT_GE(endedAt, 30000);
    EXPECT_LT(endedAt, 35000);
    ASSERT_GE(ticks.size(), 29u);
    // A blocked event loop would show as one long gap, even if the number of ticks still came out
    // right.
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_LT(ticks[i] - ticks[i - 1], 1100) << "tick " << i;
}
