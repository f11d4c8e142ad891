// A run watched for limits: the events its samples make reach its
// listeners and its record, and nothing it samples or logs changes.
#include "measurement/run/measurement_run.h"
#include "tests/measurement/fake_log_storage.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

// The instrument's first field is volts across 1 mA: 1.5 reads 1500 Ohm.
std::string Reply(const char* volts)
{
    return std::string(volts) + ",+1.000000E-03,+1.500000E+03,+4.0E+01,+0.0E+00\r";
}

// 1500, 1500, 2500, 2600, 1500, then a silent instrument for three samples
// (each read waits out its time limit on the fake clock), 1500 ...
const std::vector<std::string> kScript = {
    Reply("+1.5E+00"), Reply("+1.5E+00"), Reply("+2.5E+00"), Reply("+2.6E+00"), Reply("+1.5E+00"),
    "", "", "", Reply("+1.5E+00")};

struct WatchedRun : ScriptedLine {
    FakeWindow window;
    FakeLogStorage recordDisk;
    FakeTicker ticker{clock};
    MeasurementRun measurement{run, *history, link, clock, {window, window, window}, nullptr, &recordDisk};
    std::vector<AlarmChange> heard;

    WatchedRun(const std::string& log, const RunLimits& limits)
    {
        device.replies = kScript;
        measurement.Watch().SetLimits(limits);
        measurement.Watch().AddListener([this](const AlarmChange& change) { heard.push_back(change); });
        window.answer = SetupSettings{0, 1, 100, log, 0.5};
        measurement.OnMeasurementStart();
        while (run.running) {
            ticker.Next();
            measurement.OnTimer(1);
        }
    }
    QJsonObject Record(const std::string& log)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(recordDisk.files[log + ".json"])).object();
    }
};

class RunAlarms : public TempDirTest {};

TEST_F(RunAlarms, ReachListenersAndRecordAndChangeNothingElse)
{
    const std::string plainLog = PathOf("plain.txt"), watchedLog = PathOf("watched.txt");
    WatchedRun plain(plainLog, RunLimits{});
    WatchedRun watched(watchedLog, RunLimits{std::nullopt, 2000.0, 2});

    EXPECT_EQ(ReadWholeFile(watchedLog), ReadWholeFile(plainLog)) << "the same lines at the same times";
    EXPECT_EQ(watched.device.written, plain.device.written) << "the same commands on the wire";
    EXPECT_TRUE(plain.heard.empty());

    // High from the third sample to the fifth; silent from the fifth (the
    // last good one), found by the first silent read (20 s), to the next
    // good sample, three silent reads later.
    const std::vector<std::pair<bool, AlarmKind>> order = {
        {true, AlarmKind::High}, {false, AlarmKind::High}, {true, AlarmKind::Silent}, {false, AlarmKind::Silent}};
    ASSERT_EQ(watched.heard.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(watched.heard[i].started, order[i].first) << i;
        EXPECT_EQ(watched.heard[i].event.kind, order[i].second) << i;
    }
    EXPECT_EQ(watched.heard[0].value, 2500.0);
    EXPECT_EQ(watched.heard[1].event.worst, 2600.0);
    EXPECT_FALSE(watched.heard[2].value.has_value()) << "a failed sample has no value";

    const QJsonObject record = watched.Record(watchedLog);
    EXPECT_EQ(record["limits"].toObject()["high_Ohm"].toDouble(), 2000.0);
    EXPECT_TRUE(record["limits"].toObject()["low_Ohm"].isNull());
    EXPECT_EQ(record["limits"].toObject()["stale_s"].toInt(), 2);
    const QJsonArray alarms = record["alarms"].toArray();
    ASSERT_EQ(alarms.size(), 2);
    const QJsonObject high = alarms[0].toObject(), silent = alarms[1].toObject();
    EXPECT_EQ(high["kind"].toString(), "high");
    EXPECT_NEAR(high["from_s"].toDouble(), 3.0, 0.5);
    EXPECT_NEAR(high["to_s"].toDouble(), 5.0, 0.5);
    EXPECT_EQ(high["worst_Ohm"].toDouble(), 2600.0);
    EXPECT_EQ(silent["kind"].toString(), "silent");
    EXPECT_EQ(silent["from_s"].toDouble(), high["to_s"].toDouble()) << "since the last good sample";
    EXPECT_GT(silent["to_s"].toDouble(), 60.0);
    EXPECT_TRUE(silent["worst_Ohm"].isNull());
    EXPECT_TRUE(plain.Record(plainLog)["alarms"].toArray().isEmpty());
}

// Limits chosen in the window before Start know no interval yet: the run's
// raises a stale time shorter than two of them.
TEST(RunWatchLimits, StaleTimeIsAtLeastTwoIntervalsOfTheRun)
{
    RunWatch watch;
    watch.SetLimits({std::nullopt, 2000.0, 3});
    EXPECT_EQ(watch.Limits().staleSeconds, 3);
    watch.Begin(5);
    EXPECT_EQ(watch.Limits().staleSeconds, 10);
    EXPECT_EQ(watch.Limits().high, 2000.0);
    watch.SetLimits({std::nullopt, std::nullopt, 30});
    EXPECT_EQ(watch.Limits().staleSeconds, 30);
    watch.Begin(1);
    watch.SetLimits({std::nullopt, std::nullopt, 3});
    EXPECT_EQ(watch.Limits().staleSeconds, 3);
}

} // namespace
