// Whole runs against the simulated instrument.
#include "measurement/log/data_log.h"
#include "measurement/log/log_line.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/wire_trace_capture.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

using namespace vesk;
using namespace vesk::test;

class RunOnPty : public SimLineTest {
protected:
    FakeWindow window;
    MeasurementRun measurement{run, *history, link, clock, {window, window, window}};
    std::string logPath = PathOf("log.txt");

    void StartRun(int interval, int time, int portIndex = 0)
    {
        window.answer = SetupSettings{portIndex, interval, time, logPath, 0.5};
        measurement.OnMeasurementStart();
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            measurement.OnTimer(1);
    }
};

TEST_F(RunOnPty, TenSecondsEveryThirdGivesThreeSamplesOnTheWireAndInTheLog)
{
    StartRun(3, 10);
    ASSERT_EQ(run.running, 1);
    Tick(11);
    const std::string expected = "*RST\r:OUTP ON\r" + kSampleCommands + kSampleCommands +
                                 kSampleCommands + ":OUTP OFF\r";
    EXPECT_EQ(Received(expected), expected);

    const QString log = QString::fromStdString(ReadWholeFile(logPath));
    const QRegularExpression line(R"(^\d+\.\d\d\ts\t[0-9.]+(e[+-]\d{3})?\tOhm$)");
    const QStringList lines = log.split("\r\n");
    ASSERT_EQ(lines.size(), 4) << log.toStdString(); // three lines and the empty rest
    EXPECT_TRUE(lines[3].isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(line.match(lines[i]).hasMatch()) << lines[i].toStdString();
        EXPECT_NEAR(lines[i].section('\t', 2, 2).toDouble(), 1500, 100) << "about 1.5 kOhm";
    }
    EXPECT_EQ(run.sampleCount, 3);
    EXPECT_EQ(run.lastSampleFailed, 0);
}

// With the trace on, one sample shows its eight commands and the reply, in
// order, each stamped with the process clock when it ended.
TEST_F(RunOnPty, WireTraceShowsEachCommandAndTheReplyInOrder)
{
    WireTraceCapture trace;
    StartRun(1, 10);
    Tick(1);
    measurement.OnMeasurementStop();
    ASSERT_EQ(run.sampleCount, 1);

    const QStringList sent = {
        R"(> "*RST\r")",
        R"(> ":OUTP ON\r")",
        R"(> ":SENS:FUNC \"RES\"\r")",
        R"(> ":SENS:RES:RANG 1000\r")",
        R"(> ":SENS:RES:MODE AUTO\r")",
        R"(> ":SENS:RES:OCOM ON\r")",
        R"(> ":SOUR:FUNC CURR\r")",
        R"(> ":SYST:RSEN ON\r")",
        R"(> ":OUTP ON\r")",
        R"(> ":READ?\r")",
    };
    const QRegularExpression stamped(R"(^(\d+) ms (.*)$)");
    ASSERT_EQ(trace.lines.size(), sent.size() + 2) << trace.lines.join('\n').toStdString();
    QStringList shown;
    std::vector<qint64> times;
    for (const QString& line : trace.lines) {
        const QRegularExpressionMatch match = stamped.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        times.push_back(match.captured(1).toLongLong());
        shown << match.captured(2);
    }
    EXPECT_EQ(shown.mid(0, sent.size()), sent);
    const QString number = R"([+-]\d\.\d{6}E[+-]\d\d)";
    const QRegularExpression reply("^< \"" + number + "(," + number + R"(){4}\\r"$)");
    EXPECT_TRUE(reply.match(shown[sent.size()]).hasMatch()) << shown[sent.size()].toStdString();
    EXPECT_EQ(shown.back(), R"(> ":OUTP OFF\r")");
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // The read waits 100 ms before it starts and ends after 200 ms of silence.
    EXPECT_GE(times[sent.size()] - times[sent.size() - 1], 300);
}

TEST_F(RunOnPty, IntervalLongerThanTheRunSendsNoSampleCommand)
{
    StartRun(1000, 10);
    Tick(11);
    const std::string expected = "*RST\r:OUTP ON\r:OUTP OFF\r";
    EXPECT_EQ(Received(expected), expected);
    EXPECT_EQ(ReadWholeFile(logPath), "");
}

TEST_F(RunOnPty, MissingOrHeldPortIsReportedAndLeavesNoLogBehind)
{
    ports.BindDevice(2, PathOf("no-such-tty"));
    QtSerialDevice holder;
    ASSERT_TRUE(holder.Open(sim.DevicePath()).Ok());

    for (const int portIndex : {1, 0}) {
        SCOPED_TRACE(portIndex == 1 ? "COM2: no such device" : "COM1: held by another program");
        StartRun(1, 10, portIndex);
        EXPECT_EQ(window.messages.back(), "Can't open serial port");
        EXPECT_EQ(run.running, 0);
        EXPECT_EQ(run.portHandle, nullptr);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(logPath))) << "made for the Start, removed again";
        EXPECT_EQ(link.LastOpen().outcome, portIndex == 1 ? OpenOutcome::NotFound : OpenOutcome::Busy);
    }
    EXPECT_EQ(window.messages.size(), 2u);
}

namespace {

// Processor time of this whole process (user + system) [ms].
std::int64_t ProcessCpuMs()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage); // cannot fail for RUSAGE_SELF
    const auto ms = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

// The adapter is unplugged after three answers and comes back under the same
// by-id name on another node, as a re-plugged USB adapter does.
TEST_F(RunOnPty, UnpluggedAdapterComesBackAndTheRunGoesOn)
{
    const QString byId = QString::fromStdString(PathOf("usb-Keithley-if00"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.DevicePath()), byId));
    ports.BindDevice(1, byId.toStdString());
    sim.SetFault(sim::Fault::HangUp);
    StartRun(1, 100);
    Tick(4);
    ASSERT_EQ(run.sampleCount, 3);
    ASSERT_EQ(run.disconnected, 1);
    // Unplugged, the adapter's stable name goes too. Left in place it would
    // lead to a terminal number that another test's simulator may get next,
    // and a reopen here would hold that test's port.
    ASSERT_TRUE(QFile::remove(byId));

    // A second of the window's event loop with the line down, ticking fast:
    // every tick tries the device once, and nothing else runs.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { Tick(1); });
    ticker.start(100);
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    const std::int64_t cpuBefore = ProcessCpuMs();
    loop.exec();
    ticker.stop();
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 300) << "the line is down: the process should idle";
    EXPECT_EQ(run.sampleCount, 3);

    sim.Stop();
    sim.SetFault(sim::Fault::None);
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.DevicePath()), byId));
    Tick(3);
    EXPECT_EQ(run.disconnected, 0);
    ASSERT_EQ(run.sampleCount, 6);

    std::string expectedWire = "*RST\r:OUTP ON\r";
    for (int i = 0; i < 6; ++i)
        expectedWire += kSampleCommands;
    EXPECT_EQ(Received(expectedWire), expectedWire) << "no second *RST after the return";
    std::string expectedLog;
    for (int i = 0; i < 6; ++i)
        expectedLog += FormatLogLine(history->time[i], history->channel[0][i]);
    EXPECT_EQ(ReadWholeFile(logPath), expectedLog) << "exactly the good samples, with their times";
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(history->time[i], history->time[i - 1]);
}

// Each logged value is the one its own query produced: the tail of a reply
// over 100 bytes, and a reply that comes after its read ended, are dropped.
TEST_F(RunOnPty, OverLongAndLateRepliesAnswerNoLaterQuery)
{
    sim.SetReply("+1.5E+00," + std::string(91, ' ') + "+7.0E+00,+7.0E+00\r");
    StartRun(1, 10);
    Tick(2);
    sim.SetReply("+1.6E+00\r");
    sim.SendRaw("+9.0E+00\r"); // late or unasked
    Tick(1);
    ASSERT_EQ(run.sampleCount, 3);
    EXPECT_EQ(ReadWholeFile(logPath), FormatLogLine(history->time[0], 1500) +
                                          FormatLogLine(history->time[1], 1500) +
                                          FormatLogLine(history->time[2], 1600));
}
