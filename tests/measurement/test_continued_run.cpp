// A run cut short and continued in its log, on a scripted line in fake
// time with real files: the times go on from the original Start, the
// record keeps the whole run, and a Start that cannot continue changes no
// file.
#include "measurement/log/log_line.h"
#include "measurement/log/log_lock.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace vesk;
using namespace vesk::test;

namespace {

std::vector<double> LogTimes(const std::string& log)
{
    std::vector<double> times;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        double time = 0, value = 0;
        EXPECT_TRUE(ParseLogLine(line, time, value)) << line;
        times.push_back(time);
    }
    return times;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ContinuedRunTest : public TempDirTest, protected ScriptedLine {
protected:
    FakeWindow window;
    std::unique_ptr<MeasurementRun> measurement;
    std::unique_ptr<FakeTicker> ticker;
    std::string logPath = PathOf("run.txt");
    std::string recordPath = logPath + ".json";
    std::string logAtDeath, recordAtDeath;
    std::int64_t wallAtDeath = 0; // ms

    // Every 2 s for 30 s on COM1; the process dies after `ticks` ticks, its
    // log ending in `torn`, its record as last written, dated when it died.
    void RunAndDie(int ticks, const std::string& torn = {}, const RunLimits& limits = {})
    {
        Start(SetupSettings{0, 2, 30, logPath, 1.25});
        ASSERT_EQ(run.running, 1);
        measurement->Watch().SetLimits(limits);
        Tick(ticks);
        logAtDeath = ReadWholeFile(logPath) + torn;
        recordAtDeath = ReadWholeFile(recordPath);
        wallAtDeath = clock.WallMs();
        measurement.reset(); // stops and rewrites the record: put back as the death left them
        WriteFile(logPath, logAtDeath);
        WriteFile(recordPath, recordAtDeath);
        const timespec when{wallAtDeath / 1000, (wallAtDeath % 1000) * 1000000};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, recordPath.c_str(), times, 0), 0);
    }
    // Another start, given other values than the first: a continued run
    // must not take them.
    int Resume()
    {
        return Start(SetupSettings{2, 1, 1000, logPath, -3.0, true});
    }
    int Start(const SetupSettings& settings)
    {
        measurement = std::make_unique<MeasurementRun>(run, *history, link, clock,
                                                       MeasurementRun::Collaborators{window, window, window});
        ticker = std::make_unique<FakeTicker>(clock); // a new process's timer
        window.answer = settings;
        return measurement->StartMeasurement();
    }
    void Tick(int n)
    {
        for (int i = 0; i < n && run.running; ++i) {
            ticker->Next();
            measurement->OnTimer(1);
        }
    }
    QJsonObject Record() const
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(ReadWholeFile(recordPath))).object();
    }
};

TEST_F(ContinuedRunTest, GoesOnFromTheOriginalStartAndEndsWhenItWould)
{
    RunAndDie(9, "10.00\ts\t15"); // samples at 2, 4, 6 and 8 s; a line torn in its write
    const QJsonObject before = QJsonDocument::fromJson(QByteArray::fromStdString(recordAtDeath)).object();
    clock.now += 7000; // the outage
    WriteFile(LockPathFor(logPath), "999999\n"); // a dead writer's lock file, freed by the system

    ASSERT_EQ(Resume(), 0) << (window.messages.empty() ? "" : window.messages.back());
    ASSERT_TRUE(measurement->ContinuedFrom());
    EXPECT_TRUE(measurement->ContinuedFrom()->cutTornLine);
    EXPECT_EQ(ReadWholeFile(logPath), logAtDeath.substr(0, logAtDeath.size() - 10)) << "the torn line is cut off";
    EXPECT_EQ(run.sampleInterval, 2) << "the recorded settings, not the given ones";
    EXPECT_EQ(run.measurementTime, 30);
    EXPECT_EQ(run.portNumber, 1);
    EXPECT_EQ(Record()["settings"].toObject()["outputVoltage_V"].toDouble(), 1.25);
    Tick(40);
    ASSERT_EQ(run.running, 0);

    const std::vector<double> times = LogTimes(ReadWholeFile(logPath));
    ASSERT_GE(times.size(), 8u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_LT(times[i - 1], times[i]) << "line " << i;
        EXPECT_EQ(static_cast<int>(times[i]) % 2, 0) << "on the interval since the original Start: " << times[i];
    }
    EXPECT_LT(times[3], 9.0);
    EXPECT_GE(times[4], 16.0) << "the outage is a gap";
    EXPECT_EQ(static_cast<int>(times.back()), 30) << "the last sample is at the original Start + 30 s";

    const QJsonObject record = Record();
    EXPECT_EQ(record["started"], before["started"]);
    const QJsonArray gaps = record["interruptions"].toArray();
    ASSERT_EQ(gaps.size(), 1);
    const QDateTime started = QDateTime::fromString(before["started"].toObject()["utc"].toString(), Qt::ISODateWithMs);
    const double diedAt = (wallAtDeath - started.toMSecsSinceEpoch()) / 1000.0;
    EXPECT_NEAR(gaps[0]["from_s"].toDouble(), diedAt, 0.002) << "the record's last write, after the last line";
    EXPECT_NEAR(gaps[0]["to_s"].toDouble(), diedAt + 7.3, 0.002) << "the outage, and the port opening again";
    EXPECT_EQ(gaps[0]["ended"].toString(), "running");
    EXPECT_EQ(record["resumptions"].toArray().size(), 1);
    const QJsonObject counts = record["counts"].toObject();
    EXPECT_EQ(counts["samplesTaken"].toInt(), static_cast<int>(times.size())) << "both parts counted";
    EXPECT_EQ(counts["linesWritten"].toInt(), static_cast<int>(times.size()));
    EXPECT_EQ(counts["samplesSkipped"].toInt(), 0) << "the gap skips no samples";
    const QJsonObject end = record["end"].toObject();
    EXPECT_EQ(end["reason"].toString(), "time-up");
    EXPECT_GE(end["elapsed_s"].toDouble(), 30.0);
    EXPECT_LT(end["elapsed_s"].toDouble(), 32.0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(LockPathFor(logPath)))) << "the lock goes with the run";
}

// A Start that would continue but cannot leaves the log, the record and the port alone.
TEST_F(ContinuedRunTest, RefusedStartsChangeNoFile)
{
    enum class Trouble { ClockBehind, LiveWriter };
    struct Row {
        const char* name;
        Trouble trouble;
        std::string message;
    };
    const Row rows[] = {
        {"clockBehind", Trouble::ClockBehind, "is behind the log's last line"},
        {"liveWriter", Trouble::LiveWriter, "is being written by process " + std::to_string(::getpid())},
    };
    LogLock other; // another process writing the log
    RunAndDie(9);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::int64_t wallAtZero = clock.wallAtZero;
        std::string refused, error;
        if (row.trouble == Trouble::ClockBehind)
            clock.wallAtZero -= 60000;
        else
            ASSERT_TRUE(other.Take(logPath, &refused, &error)) << error;
        const std::string wire = device.written;
        EXPECT_EQ(Resume(), 1);
        ASSERT_TRUE(measurement->FailedStart());
        EXPECT_NE(measurement->FailedStart()->reason.find(row.message), std::string::npos)
            << measurement->FailedStart()->reason;
        EXPECT_EQ(ReadWholeFile(logPath), logAtDeath);
        EXPECT_EQ(ReadWholeFile(recordPath), recordAtDeath);
        EXPECT_EQ(device.written, wire) << "the port stays closed";
        clock.wallAtZero = wallAtZero;
        other.Release();
    }
}

TEST_F(ContinuedRunTest, WhoseTimeRanOutIsClosedWithoutSampling)
{
    RunAndDie(9);
    clock.now += 60000;
    const std::string wire = device.written;
    EXPECT_EQ(Resume(), MeasurementRun::kClosedTimeUp);
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(device.written, wire) << "the port is not opened";
    EXPECT_EQ(ReadWholeFile(logPath), logAtDeath);
    const QJsonObject end = Record()["end"].toObject();
    EXPECT_EQ(end["reason"].toString(), "time-up");
    EXPECT_EQ(end["elapsed_s"].toDouble(), 30.0);
    const QDateTime started =
        QDateTime::fromString(Record()["started"].toObject()["utc"].toString(), Qt::ISODateWithMs);
    EXPECT_EQ(QDateTime::fromString(end["at"].toObject()["utc"].toString(), Qt::ISODateWithMs), started.addSecs(30));
    EXPECT_EQ(Record()["counts"].toObject()["samplesTaken"].toInt(), 4);
    EXPECT_NE(TimeUpText(measurement->ContinuedFrom()->plan, logPath).find("nothing sampled"), std::string::npos);
}

// A Start that finds nothing to continue is a new run, as without resume.
TEST_F(ContinuedRunTest, OfAFinishedRunStartsANewOne)
{
    Start(SetupSettings{0, 2, 30, logPath, 1.25});
    Tick(40);
    ASSERT_EQ(Record()["end"].toObject()["reason"].toString(), "time-up");
    ASSERT_EQ(Resume(), 0);
    EXPECT_FALSE(measurement->ContinuedFrom());
    EXPECT_EQ(ReadWholeFile(logPath), "");
    EXPECT_EQ(run.sampleInterval, 1);
}

// The events of the part before an interruption stay in the record; one
// still open then ends at the last sign of life, as nobody watched after it.
TEST_F(ContinuedRunTest, KeepsTheEventsOfItsFirstPart)
{
    RunAndDie(5, {}, RunLimits{std::nullopt, 1000.0, std::nullopt}); // 1500 Ohm at 2 and 4 s
    clock.now += 7000;
    ASSERT_EQ(Resume(), 0);
    Tick(40);

    const QJsonObject record = Record();
    const QJsonArray alarms = record["alarms"].toArray();
    ASSERT_EQ(alarms.size(), 1) << "no limits were given to the second part";
    const QJsonObject event = alarms[0].toObject();
    EXPECT_EQ(event["kind"].toString(), "high");
    EXPECT_LT(event["from_s"].toDouble(), 3.0);
    EXPECT_EQ(event["to_s"], record["interruptions"].toArray()[0].toObject()["from_s"]);
    EXPECT_EQ(event["limit"].toDouble(), 1000.0);
}

} // namespace

