// The run record: rewritten when the run's state changes, and never in the
// way of the run. How it is replaced whole: test_whole_file_writer.cpp.
#include "measurement/log/file_log_storage.h"
#include "measurement/log/log_line.h"
#include "measurement/log/output_file.h"
#include "measurement/record/run_record.h"
#include "measurement/words/run_notices.h"
#include "measurement/words/run_progress.h"
#include "tests/measurement/fake_log_storage.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <sys/mount.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

namespace {

QJsonObject Parsed(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

} // namespace

class RunRecordTest : public TempDirTest, protected ScriptedLine {
protected:
    FakeWindow window;
    FakeLogStorage recordDisk;         // where the record goes
    FakeLogStorage* storage = nullptr; // none: the log is a real file
    DeviceFactsSource deviceFacts;     // none: the system's serial ports
    std::unique_ptr<MeasurementRun> measurement;
    std::string logPath = PathOf("log.txt");
    std::string recordPath = logPath + ".json";
    FakeTicker ticker{clock};

    void StartRun(int interval, int time)
    {
        measurement = std::make_unique<MeasurementRun>(run, *history, link, clock,
                                                       MeasurementRun::Collaborators{window, window, window},
                                                       storage, &recordDisk, deviceFacts);
        window.answer = SetupSettings{0, interval, time, logPath, 1.25};
        measurement->OnMeasurementStart();
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            ticker.Next();
            measurement->OnTimer(1);
        }
    }
    QJsonObject Record() { return Parsed(recordDisk.files[recordPath]); }
    // Each rewrite of the record is one write of its temporary file.
    int Rewrites() const { return static_cast<int>(recordDisk.writes.size()); }
};

// One disconnection and a stretch of garbage in a 20 s run; the record is
// rewritten when something changes, and only then.
TEST_F(RunRecordTest, IsRewrittenWhenTheLineOrTheSamplesChangeAndAtTheEnd)
{
    StartRun(1, 20);
    ASSERT_EQ(run.running, 1);
    EXPECT_EQ(Rewrites(), 1);
    EXPECT_EQ(Record()["end"].toObject()["reason"].toString().toStdString(), "running");

    Tick(3); // good samples
    EXPECT_EQ(Rewrites(), 1);

    device.Unplug();
    Tick(1); // the hang-up
    EXPECT_EQ(Rewrites(), 2);
    const QJsonArray down = Record()["disconnections"].toArray();
    ASSERT_EQ(down.size(), 1);
    EXPECT_TRUE(down[0].toObject()["to_s"].isNull()) << "still down";
    Tick(3); // reopening fails
    EXPECT_EQ(Rewrites(), 2);
    EXPECT_EQ(Record()["counts"].toObject()["lastFailure"].toString().toStdString(), "cut-off");

    device.openFails = OpenOutcome::Opened;
    Tick(1); // back, with a good sample
    EXPECT_EQ(Rewrites(), 3);
    EXPECT_FALSE(Record()["disconnections"].toArray()[0].toObject()["to_s"].isNull());

    const std::vector<std::string> good = device.replies;
    device.replies = {"garbage\r"};
    Tick(1); // the first failed sample after good ones
    EXPECT_EQ(Rewrites(), 4);
    EXPECT_EQ(Record()["counts"].toObject()["lastFailure"].toString().toStdString(), "no-reply");
    Tick(1);
    EXPECT_EQ(Rewrites(), 4) << "a second failed sample in a row changes nothing";
    device.replies = good;
    Tick(1);
    EXPECT_EQ(Rewrites(), 5) << "good again";

    Tick(20 - 11 + 1);
    ASSERT_EQ(run.running, 0);
    EXPECT_EQ(Rewrites(), 6);
    const QJsonObject record = Record();
    const QJsonObject counts = record["counts"].toObject();
    EXPECT_EQ(record["end"].toObject()["reason"].toString().toStdString(), "time-up");
    EXPECT_EQ(counts["samplesTaken"].toInteger(), static_cast<qint64>(measurement->Account().samplesTaken));
    EXPECT_EQ(counts["linesWritten"].toInteger(), static_cast<qint64>(measurement->Account().lines.written));
    EXPECT_EQ(counts["samplesFailed"].toInteger(), 6) << "1 cut off, 3 while down, 2 garbage";
    EXPECT_EQ(counts["lastFailure"].toString().toStdString(), "no-reply");
    const std::vector<Outage> outages = measurement->Account().outages;
    ASSERT_EQ(outages.size(), 1u);
    ASSERT_TRUE(outages[0].to.has_value());
    const QJsonObject outage = record["disconnections"].toArray()[0].toObject();
    EXPECT_NEAR(outage["from_s"].toDouble(), outages[0].from, 0.0005) << "to the ms";
    EXPECT_NEAR(outage["to_s"].toDouble(), *outages[0].to, 0.0005) << "to the ms";
}

// A run without an end goes on past any measurement time, until stopped; its
// record gives no measurement time, and a timed run's record gives its own.
TEST_F(RunRecordTest, RunUntilStoppedHasNoMeasurementTimeAndEndsOnlyWhenStopped)
{
    StartRun(1000, kUntilStopped);
    QJsonObject settings = Record()["settings"].toObject();
    EXPECT_TRUE(settings["measurementTime_s"].isNull());
    EXPECT_TRUE(settings["untilStopped"].toBool());
    Tick(20000);
    ASSERT_EQ(run.running, 1) << "no tick ends it";
    EXPECT_EQ(measurement->Account().samplesTaken, 20u);
    EXPECT_EQ(measurement->Account().samplesSkipped, 0u);
    measurement->StopMeasurement(RunEndReason::Signal);
    EXPECT_EQ(Record()["end"].toObject()["reason"].toString().toStdString(), "signal");

    StartRun(1, 20);
    settings = Record()["settings"].toObject();
    EXPECT_EQ(settings["measurementTime_s"].toInt(), 20);
    EXPECT_FALSE(settings["untilStopped"].toBool(true));
}

// Times since Start are differences of clock readings in ms: the record
// gives them to the ms, not as the sum left them (11.110999999999999).
TEST(RecordTimes, AreWrittenToTheMillisecond)
{
    RunRecord record;
    record.account.end = RunEndReason::TimeUp;
    record.account.endedAfter = 12.345 - 1.234;
    record.account.outages = {{1.1 + 2.2, 12.345 - 1.234}, {20.25, std::nullopt}};
    const QByteArray json = RecordJson(record);
    EXPECT_FALSE(json.contains("11.110999")) << json.toStdString();
    const QJsonObject parsed = Parsed(json.toStdString());
    EXPECT_EQ(parsed["end"].toObject()["elapsed_s"].toDouble(), 11.111);
    const QJsonArray down = parsed["disconnections"].toArray();
    ASSERT_EQ(down.size(), 2);
    EXPECT_EQ(down[0].toObject()["from_s"].toDouble(), 3.3);
    EXPECT_EQ(down[0].toObject()["to_s"].toDouble(), 11.111);
    EXPECT_EQ(down[1].toObject()["from_s"].toDouble(), 20.25);
    EXPECT_TRUE(down[1].toObject()["to_s"].isNull()) << "still down";
}

struct WritableCase {
    const char* name;
    const char* failingStep; // "" for a record that is written
};

class RecordThatCannotBeWritten : public RunRecordTest, public ::testing::WithParamInterface<WritableCase> {};

// The same run with and without a record: the same bytes on the wire and
// the same lines in the log, at the same times; only the notice differs.
TEST_P(RecordThatCannotBeWritten, IsANoticeAndChangesNothingOnTheWireOrInTheLog)
{
    const bool fails = *GetParam().failingStep != '\0';
    recordDisk.failing = GetParam().failingStep;
    StartRun(2, 6);
    const std::string notice = "Run record " + recordPath + " not written: Input/output error";
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()), fails ? notice : "");
    Tick(7);
    ASSERT_EQ(run.running, 0);

    EXPECT_EQ(device.written, "*RST\r:OUTP ON\r" + kSampleCommands + kSampleCommands + kSampleCommands + ":OUTP OFF\r");
    EXPECT_EQ(ReadWholeFile(logPath), FormatLogLine(2.3, 1500) + FormatLogLine(4.3, 1500) + FormatLogLine(6.3, 1500));
    EXPECT_EQ(RunTrouble(measurement->Account()), fails ? notice : "");
    EXPECT_EQ(recordDisk.files.count(recordPath), fails ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Writes, RecordThatCannotBeWritten,
                         ::testing::Values(WritableCase{"Written", ""}, WritableCase{"WriteFails", "Write"},
                                           WritableCase{"RenameFails", "Rename"}),
                         RowName{});

TEST_F(RunRecordTest, NoneForAStreamAndNoneForAFailedStart)
{
    FakeLogStorage stream;
    stream.kind = FileKind::Stream;
    storage = &stream;
    StartRun(1, 5);
    ASSERT_EQ(run.running, 1);
    Tick(6);
    EXPECT_EQ(Rewrites(), 0) << "a stream has no record";

    storage = nullptr;
    device.openFails = OpenOutcome::Busy;
    StartRun(1, 5);
    ASSERT_EQ(run.running, 0);
    EXPECT_EQ(Rewrites(), 0) << "a failed Start writes no record";
}

// The record says what the run's facts source knew of the device, asked
// once at Start by the true name of the device opened; a run without a
// record (its log is a stream) does not ask.
TEST_F(RunRecordTest, KeepsWhatTheFactsSourceSaysOfTheOpenedDevice)
{
    std::vector<std::string> asked;
    deviceFacts = [&asked](const std::string& opened) {
        asked.push_back(opened);
        return DeviceFacts{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "0403", "6001",
                           "FTDI", "FT232R USB UART", "A50285BI"};
    };
    QFile node(QString::fromStdString(PathOf("ttyUSB7")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(node.fileName(), QString::fromStdString(PathOf("adapter"))));
    ports.BindDevice(1, PathOf("adapter"));
    StartRun(1, 5);
    Tick(6);

    EXPECT_EQ(asked, std::vector<std::string>{QFileInfo(node).canonicalFilePath().toStdString()});
    const QJsonObject port = Record()["port"].toObject();
    EXPECT_EQ(port["byId"].toString(), "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(port["vendorId"].toString(), "0403");
    EXPECT_EQ(port["productId"].toString(), "6001");
    EXPECT_EQ(port["manufacturer"].toString(), "FTDI");
    EXPECT_EQ(port["product"].toString(), "FT232R USB UART");
    EXPECT_EQ(port["serialNumber"].toString(), "A50285BI");

    FakeLogStorage stream;
    stream.kind = FileKind::Stream;
    storage = &stream;
    StartRun(1, 5);
    ASSERT_EQ(run.running, 1);
    Tick(6); // ends before the stream goes
    EXPECT_EQ(asked.size(), 1u);
}

struct HoldsCase {
    const char* name;
    const char* log;    // nullptr: no log file
    bool record;        // a record stands beside it
    bool holds;
};

class OverwriteQuestion : public TempDirTest, public ::testing::WithParamInterface<HoldsCase> {};

TEST_P(OverwriteQuestion, CoversTheRecordBesideTheLog)
{
    const HoldsCase& c = GetParam();
    const std::string log = PathOf("run.txt");
    if (c.log) {
        QFile file(QString::fromStdString(log));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.log);
    }
    if (c.record) {
        QFile file(QString::fromStdString(RecordPathFor(log)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    EXPECT_EQ(HoldsData(log), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Files, OverwriteQuestion,
                         ::testing::Values(HoldsCase{"Nothing", nullptr, false, false},
                                           HoldsCase{"EmptyLog", "", false, false},
                                           HoldsCase{"LogWithLines", "1.00\ts\t1500\tOhm\r\n", false, true},
                                           HoldsCase{"EmptyLogWithRecord", "", true, true},
                                           HoldsCase{"RecordAlone", nullptr, true, true}),
                         RowName{});

// A real file system with room for the log's lines but not for one more
// file: a tmpfs of four inodes (its folder, the log's lock, the log, the
// record). The record's first write at Start fits; a rewrite needs a fifth
// for its temporary file and fails, as in a folder that has run out of room.
class RecordOnAFullFileSystem : public RunRecordTest {
protected:
    std::string mountPoint = PathOf("disk");
    bool mounted = false;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,nr_inodes=4") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
        logPath = mountPoint + "/log.txt";
        recordPath = logPath + ".json";
    }
    void TearDown() override
    {
        if (mounted && ::umount2(mountPoint.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "unmounting " << mountPoint << ": " << std::strerror(errno);
    }
};

TEST_F(RecordOnAFullFileSystem, ARewriteThatFailsIsANoticeAndTheRunGoesOn)
{
    FileLogStorage disk;
    measurement = std::make_unique<MeasurementRun>(run, *history, link, clock,
                                                   MeasurementRun::Collaborators{window, window, window}, nullptr,
                                                   &disk);
    window.answer = SetupSettings{0, 1, 6, logPath, 1.25};
    measurement->OnMeasurementStart();
    ASSERT_EQ(run.running, 1);
    const std::string first = ReadWholeFile(recordPath);
    EXPECT_EQ(Parsed(first)["end"].toObject()["reason"].toString().toStdString(), "running");
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()), "");

    Tick(2);
    const std::vector<std::string> good = device.replies;
    device.replies = {"garbage\r"};
    Tick(1); // a failed sample after good ones: the record is due again
    const std::string notice = "Run record " + recordPath + " not written: No space left on device";
    EXPECT_EQ(RunNotice(run, measurement->Account(), measurement->FailedStart()), "No usable reply from the instrument on COM1 (/dev/ttyS0); " + notice);
    device.replies = good;
    Tick(4);
    ASSERT_EQ(run.running, 0);

    std::string wire = "*RST\r:OUTP ON\r";
    for (int i = 0; i < 6; ++i)
        wire += kSampleCommands;
    EXPECT_EQ(device.written, wire + ":OUTP OFF\r");
    EXPECT_EQ(measurement->Account().lines.written, 5u) << "every good sample in the log";
    const std::string log = ReadWholeFile(logPath);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);
    EXPECT_EQ(ReadWholeFile(recordPath), first) << "the record of Start stays, whole";
    EXPECT_EQ(RunTrouble(measurement->Account()), "1 sample failed: no usable reply from the instrument; " + notice);
}

namespace {

// Lines held at the end and then saved elsewhere leave the log for good:
// the record says how many and where to.
TEST_F(RunRecordTest, LinesSavedAfterTheRunAreCounted)
{
    FakeLogStorage disk;
    storage = &disk;
    StartRun(1, 10);
    disk.openError = "No space left on device";
    Tick(2);
    measurement->OnMeasurementStop();
    ASSERT_EQ(measurement->Account().lines.held, 2u);
    EXPECT_EQ(Record()["counts"].toObject()["linesHeld"].toInteger(), 2);

    disk.Recover();
    std::string error;
    ASSERT_TRUE(measurement->SaveHeldLines(PathOf("rest.txt"), &error)) << error;
    const QJsonObject counts = Record()["counts"].toObject();
    EXPECT_EQ(counts["linesHeld"].toInteger(), 0);
    EXPECT_EQ(counts["linesSaved"].toInteger(), 2);
    EXPECT_EQ(counts["savedTo"].toString().toStdString(), PathOf("rest.txt"));
}

} // namespace
