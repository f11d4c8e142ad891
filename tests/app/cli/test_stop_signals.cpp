// Every stop is a Stop: SIGHUP (a dropped SSH session), SIGTERM (a logout,
// a shutdown) and SIGINT end a run with or without a window as Measurement
// > Stop does. The real program against the simulated instrument on a
// pseudo-terminal; the window under the offscreen platform.
#include "measurement/log/log_line.h"
#include "tests/support/row_name.h"
#include "tools/sim_instrument.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

namespace vesk {
namespace {

struct SignalCase {
    const char* name;
    int signal;
    bool window;
    const char* said; // on standard error
};

class StopSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    void Start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        QStringList args;
        if (GetParam().window) {
            // A demo run writes its log into the temporary folder: this test's.
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("TMPDIR", dir.path());
            args = {"--demo-run", "0", "--port", "COM1=" + QString::fromStdString(sim.DevicePath())};
        } else {
            args = {"--no-window", "--output", dir.filePath("run.txt"), "--interval", "1", "--time", "100",
                    "--port", "COM2=" + QString::fromStdString(sim.DevicePath())};
        }
        vesk.setProcessEnvironment(env);
        vesk.start(QStringLiteral(VESK_PATH), args);
        ASSERT_TRUE(vesk.waitForStarted(5000)) << vesk.errorString().toStdString();
    }

    // The run's log: the demo names its own.
    QString FindLog() const
    {
        if (!GetParam().window)
            return dir.filePath("run.txt");
        const QStringList logs = QDir(dir.path()).entryList({"vesk-demo-*.txt"}, QDir::Files);
        return logs.isEmpty() ? QString() : dir.filePath(logs.front());
    }

    QJsonObject Record(const QString& log) const
    {
        QFile file(log + ".json");
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // Polls until the condition holds, for at most 20 s.
    template <class Condition>
    bool Eventually(Condition condition)
    {
        const QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    QProcess vesk;
};

// The log's name turns into a folder mid-run, so that lines are held; the
// signal then ends the run: the source is switched off, the record ends
// "signal" and names the file beside the log that the held lines went to.
TEST_P(StopSignal, EndsTheRunAsStopDoes)
{
    const SignalCase& c = GetParam();
    Start();
    ASSERT_TRUE(Eventually([&] {
        QFile log(FindLog());
        return log.exists() && log.size() > 0;
    })) << "no line logged";
    const QString log = FindLog();
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QDir().mkdir(log));
    ASSERT_TRUE(Eventually([&] { return Record(log)["counts"].toObject()["linesHeld"].toInt() > 0; }))
        << "no line held";

    ::kill(static_cast<pid_t>(vesk.processId()), c.signal);
    ASSERT_TRUE(vesk.waitForFinished(30000));
    EXPECT_EQ(vesk.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    const std::string err = vesk.readAllStandardError().toStdString();
    EXPECT_NE(err.find(c.said), std::string::npos) << err;

    const std::string wire = sim.Transcript();
    EXPECT_EQ(wire.substr(wire.rfind(":OUTP")), ":OUTP OFF\r") << "the source is off last";
    const QJsonObject record = Record(log);
    EXPECT_EQ(record["end"].toObject()["reason"].toString(), "signal");
    const QJsonObject counts = record["counts"].toObject();
    EXPECT_EQ(counts["linesHeld"].toInt(), 0);
    EXPECT_EQ(counts["savedTo"].toString(), log + ".held");
    QFile held(log + ".held");
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    std::istringstream lines(held.readAll().toStdString());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        double time = 0, value = 0;
        EXPECT_TRUE(ParseLogLine(line, time, value)) << line;
    }
    EXPECT_EQ(count, counts["linesSaved"].toInt());
    EXPECT_GE(count, 1);
    EXPECT_FALSE(QFile::exists(log + ".lock")) << "the lock went with the run";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(
    SignalCase{"hangUpWithoutWindow", SIGHUP, false, "stopped by SIGHUP: "},
    SignalCase{"terminateWithoutWindow", SIGTERM, false, "stopped by SIGTERM: "},
    SignalCase{"interruptWithoutWindow", SIGINT, false, "stopped by SIGINT: "},
    SignalCase{"hangUpInTheWindow", SIGHUP, true, "stopped by SIGHUP; "},
    SignalCase{"terminateInTheWindow", SIGTERM, true, "stopped by SIGTERM; "},
    SignalCase{"interruptInTheWindow", SIGINT, true, "stopped by SIGINT; "}),
    test::RowName{});

} // namespace
} // namespace vesk
