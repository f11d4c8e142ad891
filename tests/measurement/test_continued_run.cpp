// A run cut short and continued in its log, on a scripted line in fake
// time with real files: the times go on from the original Start, the
// record keeps the whole run, and a Start that cannot continue changes no
// file.
#include "measurement/line/wire_trace.h"
#include "measurement/log/log_line.h"
#include "measurement/words/continue_words.h"
#include "measurement/log/log_lock.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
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

// A Start that would continue but cannot leaves the log, the record and the
// port alone, and says why: a log missing or shorter than its record names
// both numbers.
TEST_F(ContinuedRunTest, RefusedStartsChangeNoFile)
{
    enum class Trouble { ClockBehind, LiveWriter, LogShort, LogMissing };
    struct Row {
        const char* name;
        Trouble trouble;
        std::string message;
    };
    const Row rows[] = {
        {"clockBehind", Trouble::ClockBehind, "is behind the run's recorded start (started.local "},
        {"liveWriter", Trouble::LiveWriter, "is being written by process " + std::to_string(::getpid())},
        {"logShort", Trouble::LogShort,
         "the log holds 2 lines, but its record says 4 lines were written to it: nothing was changed"},
        {"logMissing", Trouble::LogMissing,
         "the log is missing, but its record says 4 lines were written to it: nothing was changed"},
    };
    LogLock other; // another process writing the log
    RunAndDie(9);
    // The record as a later write of it would have it: the four lines counted.
    QJsonObject counted = QJsonDocument::fromJson(QByteArray::fromStdString(recordAtDeath)).object();
    QJsonObject counts = counted["counts"].toObject();
    counts["linesWritten"] = 4;
    counted["counts"] = counts;
    const std::string record = QJsonDocument(counted).toJson().toStdString();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::int64_t wallAtZero = clock.wallAtZero;
        std::string refused, error;
        std::string log = logAtDeath;
        WriteFile(recordPath, record);
        if (row.trouble == Trouble::ClockBehind)
            clock.wallAtZero -= 60000;
        else if (row.trouble == Trouble::LiveWriter)
            ASSERT_TRUE(other.Take(logPath, &refused, &error)) << error;
        else if (row.trouble == Trouble::LogShort)
            log = FormatLogLine(2, 1500) + FormatLogLine(4, 1500);
        if (row.trouble == Trouble::LogMissing)
            ASSERT_EQ(std::remove(logPath.c_str()), 0);
        else
            WriteFile(logPath, log);
        const std::string wire = device.written;
        EXPECT_EQ(Resume(), 1);
        ASSERT_TRUE(measurement->FailedStart());
        EXPECT_NE(measurement->FailedStart()->reason.find(row.message), std::string::npos)
            << measurement->FailedStart()->reason;
        EXPECT_EQ(QFile::exists(QString::fromStdString(logPath)), row.trouble != Trouble::LogMissing);
        EXPECT_EQ(ReadWholeFile(logPath), row.trouble == Trouble::LogMissing ? "" : log);
        EXPECT_EQ(ReadWholeFile(recordPath), record);
        EXPECT_EQ(device.written, wire) << "the port stays closed";
        clock.wallAtZero = wallAtZero;
        other.Release();
    }
}

// The end of a log as a continued start finds it, in a log under and over
// the 64 KB its tail is read from: whole lines (CR LF or LF only) stay, a
// torn line or NUL padding is cut, anything else is refused, changing
// nothing. Lines written after it end in CR LF.
struct TailCase {
    const char* name;
    std::string tail; // after the lines the run wrote
    std::size_t kept; // bytes of it that stay; npos: refused
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class ContinuedTail : public ContinuedRunTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(ContinuedTail, CutsOnlyATornLineOrNulPadding)
{
    const TailCase& c = GetParam();
    RunAndDie(9); // lines at 2, 4, 6 and 8 s
    for (const int filler : {0, 5000}) { // 5000 lines: 85 KB
        SCOPED_TRACE(filler == 0 ? "under 64 KB" : "over 64 KB");
        std::string whole = logAtDeath;
        for (int i = 0; i < filler; ++i)
            whole += FormatLogLine(8, 1500);
        const std::string before = whole + c.tail;
        WriteFile(logPath, before);
        WriteFile(recordPath, recordAtDeath);
        clock.now += 3000;
        const std::string wire = device.written;
        const int started = Resume();
        if (c.kept == std::string::npos) {
            EXPECT_EQ(started, 1);
            ASSERT_TRUE(measurement->FailedStart());
            EXPECT_NE(measurement->FailedStart()->reason.find("neither a torn log line nor NUL padding"),
                      std::string::npos) << measurement->FailedStart()->reason;
            EXPECT_EQ(ReadWholeFile(logPath), before);
            EXPECT_EQ(ReadWholeFile(recordPath), recordAtDeath);
            EXPECT_EQ(device.written, wire) << "the port stays closed";
            continue;
        }
        ASSERT_EQ(started, 0) << window.messages.size();
        EXPECT_EQ(measurement->ContinuedFrom()->cutTornLine, c.kept < c.tail.size());
        Tick(4);
        measurement.reset();
        const std::string after = ReadWholeFile(logPath);
        const std::string kept = whole + c.tail.substr(0, c.kept);
        ASSERT_EQ(after.substr(0, kept.size()), kept) << "never a whole line cut";
        const std::string added = after.substr(std::min(kept.size(), after.size()));
        ASSERT_FALSE(added.empty());
        std::size_t lines = 0;
        for (std::size_t at = 0; at < added.size(); ++lines) {
            const std::size_t end = added.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << QuotedBytes(added);
            double time = 0, value = 0;
            EXPECT_TRUE(ParseLogLine(added.substr(at, end - at), time, value)) << QuotedBytes(added);
            at = end + 2;
        }
        EXPECT_EQ(static_cast<std::size_t>(std::count(added.begin(), added.end(), '\n')), lines) << "CR LF each";
    }
}

const std::string kLfLine = "8.25\ts\t1500\tOhm\n";
const std::string kTorn = "8.75\ts\t15";
INSTANTIATE_TEST_SUITE_P(Tails, ContinuedTail, ::testing::Values(
    TailCase{"crLfLines", FormatLogLine(8.25, 1500) + FormatLogLine(8.5, 1501), 34},
    TailCase{"lfOnlyLines", kLfLine + "8.50\ts\t1501\tOhm\n", 32},
    TailCase{"crLfAndLfLines", FormatLogLine(8.25, 1500) + "8.50\ts\t1501\tOhm\n", 33},
    TailCase{"oneTornLine", kTorn, 0},
    TailCase{"lfLineThenATornOne", kLfLine + kTorn, kLfLine.size()},
    TailCase{"nulBlock", std::string(4096, '\0'), 0},
    TailCase{"tornLineThenNuls", kTorn + std::string(500, '\0'), 0},
    TailCase{"textWithoutLineEnd", "sensor swapped at 8 s", std::string::npos},
    TailCase{"longerThanAnyLine", "8.75\ts\t" + std::string(40, '1'), std::string::npos}),
    vesk::test::RowName());

// A record that cannot be read, cut at every byte or with a value that
// breaks the rule of its field: the Start refuses naming the reason or the
// field, no file changes, and --force is said only as what it does.
TEST_F(ContinuedRunTest, RecordThatCannotBeReadIsNamedAndChangesNothing)
{
    RunAndDie(9);
    clock.now += 7000;
    const auto refused = [this](const std::string& record, const std::string& why) {
        // Made anew: a file emptied in place may wait for the disk.
        ASSERT_EQ(std::remove(recordPath.c_str()), 0);
        WriteFile(recordPath, record);
        const std::string wire = device.written;
        EXPECT_EQ(Resume(), 1);
        ASSERT_TRUE(measurement->FailedStart());
        EXPECT_NE(measurement->FailedStart()->reason.find(why), std::string::npos) << measurement->FailedStart()->reason;
        EXPECT_EQ(ReadWholeFile(logPath), logAtDeath);
        EXPECT_EQ(ReadWholeFile(recordPath), record);
        EXPECT_EQ(device.written, wire) << "the port stays closed";
        const std::string kept = KeptDataText(ContinuationOf(logPath, clock.WallMs()), logPath, true);
        EXPECT_NE(kept.find(why), std::string::npos) << kept;
        EXPECT_NE(kept.find("(--force replaces its 4 lines)"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("add --force"), std::string::npos) << kept;
    };
    // The last byte is the newline: without it the record is whole.
    for (std::size_t cut = 0; cut + 1 < recordAtDeath.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        refused(recordAtDeath.substr(0, cut),
                cut == 0 ? "is not a readable run record: the file is empty"
                         : "is not a readable run record: the file ends at byte " + std::to_string(cut) + " inside ");
        if (HasFailure())
            break; // one cut tells what the others would
    }

    struct Row {
        const char* key;
        const char* field;
        QJsonValue value; // undefined: left out
        std::string why;
    };
    const QString inAnHour = WithOffset(QDateTime::fromMSecsSinceEpoch(clock.WallMs() + 3600000));
    const Row rows[] = {
        {"settings", "interval_s", 0, "settings.interval_s 0: Please enter an integer between 1 and 1000."},
        {"settings", "interval_s", 1000000000,
         "settings.interval_s 1000000000: Please enter an integer between 1 and 1000."},
        {"settings", "interval_s", "5", "settings.interval_s \"5\": expected a whole number"},
        {"settings", "interval_s", 2.5, "settings.interval_s 2.5: expected a whole number"},
        {"settings", "interval_s", QJsonValue::Undefined, "settings.interval_s is missing"},
        {"settings", "measurementTime_s", 2147483647,
         "settings.measurementTime_s 2147483647: Please enter an integer between 10 and 10000000."},
        {"settings", "measurementTime_s", 9, "settings.measurementTime_s 9: Please enter an integer between 10 and"},
        {"settings", "measurementTime_s", QJsonValue::Null, "settings.measurementTime_s null: expected a whole number"},
        {"settings", "untilStopped", "yes", "settings.untilStopped \"yes\": expected true or false"},
        {"settings", "outputVoltage_V", 11, "settings.outputVoltage_V 11: Please enter a number between -10 and 10."},
        {"settings", "chartChannel", 99, "settings.chartChannel 99: Please enter an integer between 0 and 3."},
        {"settings", "chartChannel", -1, "settings.chartChannel -1: Please enter an integer between 0 and 3."},
        {"started", "local", "1900-01-01T00:00:00.000+01:00",
         "started.local \"1900-01-01T00:00:00.000+01:00\": before 2000"},
        {"started", "local", "yesterday", "started.local \"yesterday\": expected an instant"},
        {"started", "local", inAnHour,
         "is behind the run's recorded start (started.local " + WithOffset(QDateTime::fromString(inAnHour, Qt::ISODateWithMs), false).toStdString() + ")"},
        {"port", "name", "COM9", "port.name \"COM9\": not a port of the Setup dialog, COM1 to COM4"},
        {"end", "reason", "paused",
         "end.reason \"paused\": not one of running, time-up, stopped, window-closed, signal"},
        {"counts", "linesWritten", -3, "counts.linesWritten -3: expected a count, a whole number from 0 up"},
        {"counts", "linesWritten", "4", "counts.linesWritten \"4\": expected a count"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "." + row.field);
        QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(recordAtDeath)).object();
        QJsonObject part = record[row.key].toObject();
        if (row.value.isUndefined())
            part.remove(row.field);
        else
            part[row.field] = row.value;
        record[row.key] = part;
        refused(QJsonDocument(record).toJson().toStdString(), row.why);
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

