// A run without a window whose reading is above its high limit, against the
// simulated instrument: the record's entries, the journal's lines and the
// command's environment.
#include "measurement/log/log_line.h"
#include "tools/sim_instrument.h"

#include "tests/support/fakes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// Gives device and inode as "device:inode", the form systemd uses in JOURNAL_STREAM. A path that
// cannot be examined gives "0:0".
std::string StreamId(const QString& path)
{
    struct stat status {};
    if (::stat(path.toLocal8Bit().constData(), &status) != 0)
        return "0:0";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// Members are destroyed in reverse order: first the process, then the directory it writes to, then
// the instrument it reads from.
class AlarmsWithoutWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    QString Path(const char* name) const { return dir.filePath(name); }
    std::string Read(const char* name) const { return test::ReadWholeFile(Path(name).toStdString()); }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    QProcess vesk;
};

// The simulated instrument reads about 1500 Ohm: above a high limit of
// 1000 from the first sample on, to the end.
TEST_F(AlarmsWithoutWindow, HighLimitBelowTheReading)
{
    // The file must exist before its inode can be read for JOURNAL_STREAM. QProcess later
    // truncates this same file, which keeps the inode.
    QFile(Path("stderr")).open(QIODevice::WriteOnly); // its inode names the journal
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The run must not depend on the desktop or service manager of the machine that runs the
    // tests.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NOTIFY_SOCKET"})
        env.remove(QString::fromLatin1(name));
    env.insert("XDG_CONFIG_HOME", Path("config"));
    // With its standard error matching this value the program writes for the journal, which the
    // <6> and <4> prefixes expected below show.
    env.insert("JOURNAL_STREAM", QString::fromStdString(StreamId(Path("stderr"))));
    vesk.setProcessEnvironment(env);
    vesk.setStandardErrorFile(Path("stderr"));
    vesk.setStandardOutputFile(QProcess::nullDevice());
    // The whole hook is one argument, which the program splits itself. The single quotes keep the
    // pipes and $0 for sh, and the path after them becomes that $0.
    const QString hook = "sh -c 'env | grep ^VESK_ | sort > \"$0\"' " + Path("env");
    // The 100 s of measurement time are far more than the test needs, so the run ends by the
    // signal below and not by its own clock.
    vesk.start(QStringLiteral(VESK_PATH),
               {"--no-window", "--port", "COM2=" + QString::fromStdString(sim.DevicePath()), "--output", Path("run.txt"),
                "--interval", "1", "--time", "100", "--high", "1000", "--low", "10", "--on-alarm", hook});
    ASSERT_TRUE(vesk.waitForStarted(5000));
    // Waits up to 10 s, 100 rounds of 0.1 s, for the hook's file to have content. Plain sleeps do
    // here, since the output goes to files and not through this process.
    for (int i = 0; i < 100 && Read("env").empty(); ++i)
        ::usleep(100'000);
    ::usleep(1'200'000); // another sample, still out
    // On Unix this sends SIGTERM, which the last journal line must name.
    vesk.terminate();
    ASSERT_TRUE(vesk.waitForFinished(20000));
    EXPECT_EQ(vesk.exitCode(), 0) << "limits never change the exit status";

    const std::string err = Read("stderr");
    // The pattern covers the text from start to end, and a dot does not match a newline, so an
    // extra line would fail it. One warning must therefore stand for several samples above the
    // limit.
    const QRegularExpression lines(R"(^<6>vesk: started .*\n)"
                                   R"(<4>vesk: Above the high limit of 1000 Ohm since \d\d:\d\d:\d\d: 1\d\d\d(\.\d+)? Ohm\n)"
                                   R"(<6>vesk: stopped by SIGTERM: \d+ samples written.*\n$)");
    EXPECT_TRUE(lines.match(QString::fromStdString(err)).hasMatch()) << err;

    const std::string hookEnv = Read("env");
    // The variables are sorted, so neighbours can be compared as one piece. The time is checked up
    // to the century, because the moment of the alarm differs from run to run.
    EXPECT_NE(hookEnv.find("VESK_EVENT=high\nVESK_LIMIT=1000\nVESK_LOG=" + Path("run.txt").toStdString() +
                           "\nVESK_PORT=COM2 (" + sim.DevicePath() + ")\nVESK_TIME=20"),
              std::string::npos)
        << hookEnv;

    const QJsonObject record =
        QJsonDocument::fromJson(QByteArray::fromStdString(Read("run.txt.json"))).object();
    EXPECT_EQ(record["limits"].toObject()["high_Ohm"].toDouble(), 1000.0);
    EXPECT_EQ(record["limits"].toObject()["low_Ohm"].toDouble(), 10.0);
    const QJsonArray alarms = record["alarms"].toArray();
    // At least two samples were out of range, yet they belong to one unbroken alarm and must give
    // one entry.
    ASSERT_EQ(alarms.size(), 1) << Read("run.txt.json");
    const QJsonObject high = alarms[0].toObject();
    EXPECT_EQ(high["kind"].toString(), "high");
    double first = 0.0, value = 0.0;
    // The log's first line supplies the time the alarm is compared with, since the first sample
    // need not be taken at exactly zero.
    ASSERT_TRUE(ParseLogLine(Read("run.txt").substr(0, Read("run.txt").find('\n')), first, value));
    EXPECT_NEAR(high["from_s"].toDouble(), first, 0.0051) << "the first sample, whenever a busy machine took it";
    EXPECT_TRUE(high["to_s"].isNull()) << "still out when the run ended";
    EXPECT_GT(high["worst_Ohm"].toDouble(), 1000.0);
    EXPECT_EQ(high["limit"].toDouble(), 1000.0);
}

} // namespace
} // namespace vesk
