// --resume: a run cut short by SIGKILL or SIGTERM, continued by a second
// process on the same log; and the Starts that refuse, each leaving the log
// and its record as they were. The program runs as a child process, without
// a display, against the simulated instrument on a pseudo-terminal.
#include "measurement/log/log_line.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tools/sim_instrument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vesk {
namespace {

class Resume : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    void Start(QProcess& vesk, const QStringList& extra) { StartTo(vesk, LogPath(), extra); }
    void StartTo(QProcess& vesk, const QString& output, const QStringList& extra)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", config.path());
        vesk.setProcessEnvironment(env);
        vesk.start(QStringLiteral(VESK_PATH), QStringList{"--no-window", "--output", output} + extra);
        ASSERT_TRUE(vesk.waitForStarted(5000)) << vesk.errorString().toStdString();
    }
    QStringList Port() const { return {"--port", "COM2=" + QString::fromStdString(sim.DevicePath())}; }
    // Waits for the end: the exit status, or -1 when it did not end normally.
    int Finish(QProcess& vesk, int timeoutMs)
    {
        if (!vesk.waitForFinished(timeoutMs))
            vesk.kill();
        err = vesk.readAllStandardError().toStdString();
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    // Waits until the log holds n lines.
    void WaitForLines(QProcess& vesk, int n)
    {
        std::string out;
        while (std::count(out.begin(), out.end(), '\n') < n && vesk.waitForReadyRead(10000))
            out += vesk.readAllStandardOutput().toStdString();
        ASSERT_GE(std::count(out.begin(), out.end(), '\n'), n);
    }
    QString LogPath() const { return dir.filePath("run.txt"); }
    std::string RecordPath() const { return LogPath().toStdString() + ".json"; }
    std::string Log() const { return test::ReadWholeFile(LogPath().toStdString()); }
    QJsonObject Record() const
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(test::ReadWholeFile(RecordPath()))).object();
    }
    // The record, edited: its run began at another instant.
    void RecordStartedAt(const QDateTime& at) const
    {
        QJsonObject record = Record();
        record["started"] = QJsonObject{{"local", at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs)},
                                        {"utc", at.toUTC().toString(Qt::ISODateWithMs)}};
        std::ofstream(RecordPath(), std::ios::trunc) << QJsonDocument(record).toJson().toStdString();
    }
    std::vector<double> Times() const
    {
        std::vector<double> times;
        std::istringstream lines(Log());
        for (std::string line; std::getline(lines, line);) {
            double time = 0, value = 0;
            EXPECT_TRUE(ParseLogLine(line, time, value)) << line;
            times.push_back(time);
        }
        return times;
    }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    QTemporaryDir config;
    std::string err;
};

struct CutCase {
    const char* name;
    void (QProcess::*cut)();
    const char* ended; // as the record has it
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutShort : public Resume, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutShort, GoesOnInItsLogAfterTheGapAndEndsOnTime)
{
    QProcess first;
    Start(first, Port() + QStringList{"--interval", "1", "--time", "12"});
    WaitForLines(first, 3);
    (first.*GetParam().cut)();
    (void)Finish(first, 10000);
    const QJsonObject before = Record();
    ASSERT_EQ(before["end"].toObject()["reason"].toString(), GetParam().ended);
    const std::size_t linesBefore = Times().size();
    // A power cut in the middle of a write leaves part of a line.
    std::ofstream(LogPath().toStdString(), std::ios::app | std::ios::binary) << "99.00\ts\t14";
    QThread::msleep(2500); // the outage

    QProcess second;
    Start(second, Port() + QStringList{"--resume"});
    ASSERT_EQ(Finish(second, 30000), 5) << "the interruption is missing data: " << err;
    EXPECT_NE(err.find("continued the run started "), std::string::npos) << err;
    EXPECT_NE(err.find("interrupted 1 time for "), std::string::npos) << err;
    EXPECT_NE(err.find("cut a torn last line off " + LogPath().toStdString()), std::string::npos) << err;

    const std::vector<double> times = Times();
    ASSERT_GT(times.size(), linesBefore);
    double widest = 0.0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_LT(times[i - 1], times[i]) << "times strictly increase, line " << i;
        widest = std::max(widest, times[i] - times[i - 1]);
    }
    EXPECT_GE(widest, 2.5) << "the outage is a gap in the times";
    EXPECT_GE(times.back(), 12.0) << "the last sample falls on the original Start + 12 s";
    EXPECT_LT(times.back(), 13.0);

    const QJsonObject record = Record();
    EXPECT_EQ(record["started"], before["started"]);
    const QJsonArray gaps = record["interruptions"].toArray();
    ASSERT_EQ(gaps.size(), 1);
    EXPECT_EQ(gaps[0]["ended"].toString(), GetParam().ended);
    EXPECT_GE(gaps[0]["to_s"].toDouble() - gaps[0]["from_s"].toDouble(), 2.5);
    EXPECT_LE(gaps[0]["from_s"].toDouble(), times[linesBefore]);
    EXPECT_EQ(record["resumptions"].toArray().size(), 1);
    EXPECT_EQ(record["counts"].toObject()["samplesTaken"].toInt(), static_cast<int>(times.size())) << "both parts";
    EXPECT_EQ(record["counts"].toObject()["linesWritten"].toInt(), static_cast<int>(times.size()));
    EXPECT_EQ(record["end"].toObject()["reason"].toString(), "time-up");
    EXPECT_LT(record["end"].toObject()["elapsed_s"].toDouble(), 14.0);
    EXPECT_FALSE(QFile::exists(LogPath() + ".lock"));
}

INSTANTIATE_TEST_SUITE_P(Ends, CutShort, ::testing::Values(
    CutCase{"killed", &QProcess::kill, "running"},
    CutCase{"terminated", &QProcess::terminate, "signal"}),
    vesk::test::RowName());

// Each refusal leaves the log and its record byte for byte as they were.
TEST_F(Resume, RefusalsChangeNoFile)
{
    QProcess first;
    Start(first, Port() + QStringList{"--interval", "3", "--time", "100"});
    WaitForLines(first, 1);
    const auto refused = [this](const QStringList& args, int status, const std::string& message) {
        const std::string log = Log(), record = test::ReadWholeFile(RecordPath());
        QProcess again;
        Start(again, args);
        EXPECT_EQ(Finish(again, 10000), status) << err;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_EQ(Log(), log);
        EXPECT_EQ(test::ReadWholeFile(RecordPath()), record);
    };
    // Stopped, so that it writes nothing while the second one tries.
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    refused(Port() + QStringList{"--resume"}, 1, "is being written by process " + std::to_string(first.processId()));
    refused(Port() + QStringList{"--force"}, 1, "is being written by process");
    first.kill();
    (void)Finish(first, 10000);

    refused(Port() + QStringList{"--resume", "--interval", "5"}, 2,
            "--interval 5 differs from the run being continued, recorded with 3");
    refused(QStringList{"--resume", "--port", "COM3"}, 2,
            "--port COM3 differs from the run being continued, recorded with COM2");
    // Without --resume the run cut short is kept, and --force is no advice.
    const std::string log = Log();
    const auto lines = std::count(log.begin(), log.end(), '\n');
    const std::string force = "(--force replaces its " + std::to_string(lines) + (lines == 1 ? " line)" : " lines)");
    refused(Port(), 1, " holds a run that was cut short: --resume continues it " + force);

    // The log moved away: nothing is made in its place.
    ASSERT_TRUE(QFile::rename(LogPath(), LogPath() + ".moved"));
    refused(Port() + QStringList{"--resume"}, 1, "the log is missing, but its record says ");
    EXPECT_FALSE(QFile::exists(LogPath()));
    ASSERT_TRUE(QFile::rename(LogPath() + ".moved", LogPath()));

    // A record cut short: named with its reason, and the run is not said
    // to be anything --force should replace.
    const std::string whole = test::ReadWholeFile(RecordPath());
    std::ofstream(RecordPath(), std::ios::trunc) << whole.substr(0, 100);
    refused(Port() + QStringList{"--resume"}, 1,
            RecordPath() + " is not a readable run record: the file ends at byte 100 inside ");
    EXPECT_NE(err.find("cannot be continued " + force + ": "), std::string::npos) << err;
    EXPECT_EQ(err.find("add --force"), std::string::npos) << err;
    std::ofstream(RecordPath(), std::ios::trunc) << whole;

    // The wall clock behind the record: it says the run began in an hour.
    RecordStartedAt(QDateTime::currentDateTime().addSecs(3600));
    refused(Port() + QStringList{"--resume"}, 1, "is behind the run's recorded start (started.local ");

    // A finished run is not continued, and is kept without --force; the
    // status is one the service units do not restart on.
    QJsonObject record = Record();
    record["end"] =
        QJsonObject{{"reason", "stopped"}, {"at", QJsonObject{{"local", "2026-12-15T13:07:01.000+01:00"}}}};
    std::ofstream(RecordPath(), std::ios::trunc) << QJsonDocument(record).toJson().toStdString();
    refused(Port() + QStringList{"--resume"}, 6,
            LogPath().toStdString() + " holds a finished run: it was stopped (Measurement > Stop) at "
            "2026-12-15T13:07:01+01:00. There is nothing to continue: a new run needs a new --output name, or "
            "--force replaces its 1 line");
    EXPECT_EQ(sim.ReadCount(), 1) << "only the first run's sample reached the instrument";
}

// Continued after its measurement time: closed as time-up at once, with a
// line saying so, and nothing sampled.
TEST_F(Resume, AfterItsTimeIsClosedWithoutSampling)
{
    QProcess first;
    Start(first, Port() + QStringList{"--interval", "1", "--time", "100"});
    WaitForLines(first, 1);
    first.kill();
    (void)Finish(first, 10000);
    RecordStartedAt(QDateTime::currentDateTime().addSecs(-3600));
    const std::string log = Log();
    const int reads = sim.ReadCount();

    QProcess second;
    Start(second, Port() + QStringList{"--resume"});
    EXPECT_EQ(Finish(second, 10000), 5) << "data is missing: " << err;
    EXPECT_NE(err.find(" while the run was interrupted: closed as time-up, nothing sampled"), std::string::npos) << err;
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(sim.ReadCount(), reads);
    const QJsonObject end = Record()["end"].toObject();
    EXPECT_EQ(end["reason"].toString(), "time-up");
    EXPECT_EQ(end["elapsed_s"].toDouble(), 100.0);
    EXPECT_EQ(Record()["exitStatus"].toInt(-1), 5);
}

// A second writer through another name of the log, or after its lock file
// was deleted by hand, is refused naming the first; the first run's log
// stays byte for byte its own and its record counts what the log holds.
TEST_F(Resume, OneWriterWhateverTheLogsName)
{
    QProcess first;
    Start(first, Port() + QStringList{"--interval", "1", "--time", "100"});
    WaitForLines(first, 1);
    ASSERT_EQ(::symlink("run.txt", dir.filePath("link.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::link(LogPath().toLocal8Bit().constData(), dir.filePath("hard.txt").toLocal8Bit().constData()), 0);
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP); // writes nothing while the others try
    const std::string log = Log();
    const std::string holder = "is being written by process " + std::to_string(first.processId());
    const struct {
        const char* name;
        const char* output;
    } rows[] = {{"symbolicLink", "link.txt"}, {"hardLink", "hard.txt"}, {"deletedLock", "run.txt"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "deletedLock") {
            ASSERT_TRUE(QFile::remove(LogPath() + ".lock"));
        }
        QProcess second;
        StartTo(second, dir.filePath(row.output), Port() + QStringList{"--force"});
        EXPECT_EQ(Finish(second, 10000), 1) << err;
        EXPECT_NE(err.find(holder), std::string::npos) << err;
        EXPECT_EQ(Log(), log);
    }
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    WaitForLines(first, 1);
    first.terminate();
    (void)Finish(first, 10000);
    EXPECT_EQ(Log().compare(0, log.size(), log), 0) << "the first run went on where it was";
    EXPECT_EQ(Record()["counts"].toObject()["linesWritten"].toInt(), static_cast<int>(Times().size()));
    EXPECT_FALSE(QFile::exists(LogPath() + ".lock")) << "the lock it made again went with it";
}

} // namespace
} // namespace vesk
