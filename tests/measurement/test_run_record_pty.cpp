// The run record of whole runs against the simulated instrument, read back
// from its file with Qt's JSON parser, for each way a run ends here.
#include "common/app_identity.h"
#include "measurement/line/device_path.h"
#include "tests/support/row_name.h"
#include "tests/support/sim_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

using namespace vesk;
using namespace vesk::test;

namespace {

// A parse error is reported with the path but does not stop the test: the object returned is then
// empty, and the checks on its fields fail in turn.
QJsonObject ReadRecord(const std::string& path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(ReadWholeFile(path)), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path;
    return document.object();
}

// The text carries its own zone, a Z or an offset, and the parser keeps it, so the local and the
// UTC form can be compared as instants. A value that is not a string reads as empty text and gives
// an invalid time.
QDateTime Instant(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

struct EndCase {
    const char* name;
    RunEndReason end;
    int ticks;   // before the end (time up: the run's 6 s and the one after)
    bool hangUp; // the line drops at the fourth sample, and one more tick finds it gone
};

class RecordOnPty : public SimLineTest, public ::testing::WithParamInterface<EndCase> {
protected:
    FakeWindow window;
    // Built from window, which therefore has to be declared above it. No storage is passed in, so
    // the log and the record are real files that ReadRecord can open.
    MeasurementRun measurement{run, *history, link, clock, {window, window, window}};
    std::string logPath = PathOf("log.txt");
    std::string recordPath = logPath + ".json";

    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            measurement.OnTimer(1);
    }
    // What the record says of the run, against the run itself.
    void ExpectRecordOfTheRun(const QJsonObject& record, const char* end)
    {
        EXPECT_EQ(record["program"].toString(), kAppName);
        EXPECT_EQ(record["version"].toString(), kAppVersion);
        EXPECT_EQ(record["host"].toString(), QSysInfo::machineHostName());
        EXPECT_EQ(record["log"].toString().toStdString(), logPath);
        const QJsonObject port = record["port"].toObject();
        EXPECT_EQ(port["name"].toString(), "COM1");
        EXPECT_EQ(port["device"].toString().toStdString(), sim.DevicePath());
        EXPECT_EQ(port["opened"].toString().toStdString(), CanonicalDevicePath(sim.DevicePath()));
        // isNull() holds only for a JSON null. A key that is missing altogether reads as undefined
        // and fails here, so the record has to name what it does not know.
        EXPECT_TRUE(port["vendorId"].isNull()) << "a pseudo-terminal has no USB ids";
        const QJsonObject settings = record["settings"].toObject();
        EXPECT_EQ(settings["interval_s"].toInt(), 1);
        EXPECT_EQ(settings["measurementTime_s"].toInt(), 6);
        EXPECT_EQ(settings["outputVoltage_V"].toDouble(), 0.5);
        EXPECT_EQ(settings["chartChannel"].toInt(), 2);

        const QJsonObject counts = record["counts"].toObject();
        // The counts are compared with the live account, so this helper fits only moments when the
        // record has just been rewritten. After a tick that changes the account without a rewrite,
        // the file lags behind.
        const RunAccount account = measurement.Account();
        EXPECT_EQ(counts["samplesTaken"].toInteger(), static_cast<qint64>(account.samplesTaken));
        EXPECT_EQ(counts["linesWritten"].toInteger(), static_cast<qint64>(account.lines.written));
        EXPECT_EQ(counts["samplesFailed"].toInteger(), static_cast<qint64>(account.samplesFailed));
        EXPECT_EQ(counts["linesHeld"].toInteger(), 0);
        EXPECT_EQ(counts["linesDropped"].toInteger(), 0);
        const QJsonArray down = record["disconnections"].toArray();
        // The loop below indexes the array by the account's outages, so the sizes must match
        // first. A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_EQ(static_cast<std::size_t>(down.size()), account.outages.size()) << "the open one too";
        for (std::size_t i = 0; i < account.outages.size(); ++i) {
            const QJsonObject outage = down[static_cast<qsizetype>(i)].toObject();
            EXPECT_NEAR(outage["from_s"].toDouble(), account.outages[i].from, 0.0005) << "to the ms";
            if (account.outages[i].to)
                EXPECT_NEAR(outage["to_s"].toDouble(), *account.outages[i].to, 0.0005) << "to the ms";
            else
                EXPECT_TRUE(outage["to_s"].isNull()) << "still down";
        }
        const QJsonObject endObject = record["end"].toObject();
        EXPECT_EQ(endObject["reason"].toString(), end);
        // The end has a time exactly when the run is over. The std::string makes this a comparison
        // of text, not of pointers.
        EXPECT_EQ(endObject["at"].isNull(), std::string(end) == "running");
        EXPECT_TRUE(record["exitStatus"].isNull()) << "only a run without a window has one";
    }
};

TEST_P(RecordOnPty, TellsWhenWhereAndHowTheRunWentAndEnded)
{
    const EndCase& c = GetParam();
    // Set before Start, so that the fault is in place when the fourth sample comes.
    if (c.hangUp)
        sim.SetFault(sim::Fault::HangUp);
    // Channel 2, interval 1, time 6 and 0.5 V are the values ExpectRecordOfTheRun looks for;
    // change them in both places.
    measurement.m_nChannel = 2;
    window.answer = SetupSettings{0, 1, 6, logPath, 0.5};
    const QDateTime before = QDateTime::currentDateTime();
    measurement.OnMeasurementStart();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(run.running, 1);

    QJsonObject record = ReadRecord(recordPath);
    ExpectRecordOfTheRun(record, "running");
    // Both forms name one instant, the one read with the run's start time.
    const QJsonObject started = record["started"].toObject();
    const QDateTime local = Instant(started["local"]);
    const QDateTime utc = Instant(started["utc"]);
    // Times with different offsets are equal when they name the same instant; the next check is
    // the one that makes the local form carry the system's offset.
    EXPECT_EQ(local, utc);
    EXPECT_EQ(local.offsetFromUtc(), before.offsetFromUtc());
    EXPECT_TRUE(started["utc"].toString().endsWith('Z'));
    EXPECT_GE(local.msecsTo(after), 0);
    EXPECT_LE(before.msecsTo(local), 5 + before.msecsTo(after)) << "read at Start, within 5 ms";
    EXPECT_EQ(local, measurement.Account().started);

    Tick(c.ticks);
    if (c.hangUp) {
        ASSERT_EQ(run.disconnected, 1);
        record = ReadRecord(recordPath);
        ExpectRecordOfTheRun(record, "running");
        EXPECT_FALSE(record["counts"].toObject()["lastFailure"].isNull());
        Tick(1); // the device is gone: counted, and no rewrite for it
    }
    // A timed run has to end by its own ticks, so nothing stops it here and the assertion below
    // shows that it did.
    if (c.end != RunEndReason::TimeUp)
        measurement.StopMeasurement(c.end);
    ASSERT_EQ(run.running, 0);

    record = ReadRecord(recordPath);
    ExpectRecordOfTheRun(record, EndReasonName(c.end));
    const QDateTime ended = Instant(record["end"].toObject()["at"].toObject()["utc"]);
    EXPECT_LE(ended.msecsTo(QDateTime::currentDateTime()), 1000);
    // The elapsed time is rounded to the ms and the two sides are read separately, so up to 10 ms
    // between them is accepted.
    EXPECT_NEAR(record["end"].toObject()["elapsed_s"].toDouble(), local.msecsTo(ended) / 1000.0, 0.01)
        << "the end's elapsed time and wall clock agree";
    // The record is replaced by way of a temporary file; none may be left beside it after the last
    // rewrite.
    EXPECT_EQ(QFileInfo(QString::fromStdString(recordPath)).dir().entryList({"*.tmp"}), QStringList());
}

// With 6 s at one sample a second, the seventh tick ends the timed run. The others stay short of
// that, so only StopMeasurement can end them: the hang-up case makes 4 ticks and one more, 5 in
// all.
INSTANTIATE_TEST_SUITE_P(
    Ends, RecordOnPty,
    ::testing::Values(EndCase{"TimeUp", RunEndReason::TimeUp, 7, false},
                      EndCase{"Stopped", RunEndReason::Stopped, 3, false},
                      EndCase{"WindowClosed", RunEndReason::WindowClosed, 2, false},
                      EndCase{"HangUpOnTheWayThenStopped", RunEndReason::Stopped, 4, true}),
    RowName{});
