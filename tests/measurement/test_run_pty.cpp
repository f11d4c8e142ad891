// Whole runs against the simulated instrument.
#include "data_log.h"
#include "sim_fixture.h"

#include <QRegularExpression>

using namespace vesk;
using namespace vesk::test;

class RunOnPty : public SimLineTest {
protected:
    std::unique_ptr<SampleHistory> history = std::make_unique<SampleHistory>();
    FakeWindow window;
    MeasurementRun view{run, *history, link, clock, {window, window, window}};
    std::string logPath = PathOf("log.txt");

    void StartRun(int interval, int time, int portIndex = 0)
    {
        window.answer = SetupSettings{portIndex, interval, time, logPath, 0.5};
        view.OnMeasurementStart();
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            view.OnTimer(1);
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

TEST_F(RunOnPty, IntervalLongerThanTheRunSendsNoSampleCommand)
{
    StartRun(1000, 10);
    Tick(11);
    const std::string expected = "*RST\r:OUTP ON\r:OUTP OFF\r";
    EXPECT_EQ(Received(expected), expected);
    EXPECT_EQ(ReadWholeFile(logPath), "");
}

TEST_F(RunOnPty, MissingOrHeldPortIsReportedAndLeavesAnEmptyLog)
{
    ports.BindDevice(2, PathOf("no-such-tty"));
    QtSerialDevice holder;
    std::string why;
    ASSERT_TRUE(holder.Open(sim.devicePath(), &why)) << why;

    for (const int portIndex : {1, 0}) {
        StartRun(1, 10, portIndex);
        EXPECT_EQ(window.messages.back(), "Can't open serial port");
        EXPECT_EQ(run.running, 0);
        EXPECT_EQ(run.portHandle, nullptr);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(logPath)));
        EXPECT_EQ(ReadWholeFile(logPath), "");
        EXPECT_NE(link.LastOpenError().find(portIndex == 1 ? "no-such-tty" : sim.devicePath()),
                  std::string::npos) << link.LastOpenError();
    }
    EXPECT_EQ(window.messages.size(), 2u);
}

TEST_F(RunOnPty, HangUpMidRunFailsTheLaterSamplesWithoutLoggingThem)
{
    sim.setFault(sim::Fault::HangUp); // after three answers
    StartRun(1, 10);
    Tick(3);
    EXPECT_EQ(run.sampleCount, 3);
    const auto start = ProcessClockMs();
    Tick(2);
    EXPECT_LT(ProcessClockMs() - start, 5000) << "a dead line must not cost 20 s per sample";
    EXPECT_EQ(run.lastSampleFailed, 1);
    EXPECT_EQ(run.sampleCount, 3);
    const std::string log = ReadWholeFile(logPath);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}
