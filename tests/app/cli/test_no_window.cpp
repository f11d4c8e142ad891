// The program without a window, run as a child process with no display,
// against the simulated instrument on a pseudo-terminal.
#include "measurement/remembered_ports.h"
#include "tests/support/row_name.h"
#include "tools/sim_instrument.h"

#include "tests/support/fakes.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vesk {
namespace {

// The program as a user over SSH starts it: no display of any kind.
class NoWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    void Start(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", config.path()); // never the user's remembered ports
        vesk.setProcessEnvironment(env);
        vesk.start(QStringLiteral(VESK_PATH), args);
        ASSERT_TRUE(vesk.waitForStarted(5000)) << vesk.errorString().toStdString();
    }
    // Waits for the end; the exit status, or -1 when it did not end normally.
    int Finish(int timeoutMs)
    {
        if (!vesk.waitForFinished(timeoutMs))
            vesk.kill();
        out += vesk.readAllStandardOutput().toStdString();
        err = vesk.readAllStandardError().toStdString();
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    QStringList RunArgs(const QString& interval, const QString& time) const
    {
        return {"--no-window", "--port", "COM2=" + QString::fromStdString(sim.DevicePath()),
                "--output",    LogPath(), "--interval", interval, "--time", time};
    }
    QString LogPath() const { return dir.filePath("run.txt"); }
    std::string Log() const { return test::ReadWholeFile(LogPath().toStdString()); }
    long LogLines() const
    {
        const std::string log = Log();
        return std::count(log.begin(), log.end(), '\n');
    }
    // The log's lines as the terminal shows them: without the CR.
    std::string LogAsPrinted() const
    {
        std::string text = Log();
        std::erase(text, '\r');
        return text;
    }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    QTemporaryDir config;
    QProcess vesk;
    std::string out;
    std::string err;
};

TEST_F(NoWindow, TenSecondsEveryThirdLogsAndPrintsThreeSamples)
{
    Start(RunArgs("3", "10"));
    ASSERT_EQ(Finish(30000), 0) << err;
    const std::string wire = "*RST\r:OUTP ON\r" + test::kSampleCommands + test::kSampleCommands +
                             test::kSampleCommands + ":OUTP OFF\r";
    (void)sim.WaitForTranscript(wire.size(), 3000);
    EXPECT_EQ(sim.Transcript(), wire) << "the same bytes as the window's run";
    EXPECT_EQ(LogLines(), 3);
    EXPECT_EQ(out, LogAsPrinted());
    EXPECT_NE(err.find("3 samples written, 0 failed, 0 held, log " + LogPath().toStdString()), std::string::npos)
        << err;
}

TEST_F(NoWindow, SigtermStopsTheRunAsStopDoes)
{
    Start(RunArgs("1", "100"));
    while (std::count(out.begin(), out.end(), '\n') < 2 && vesk.waitForReadyRead(10000))
        out += vesk.readAllStandardOutput().toStdString();
    vesk.terminate(); // SIGTERM
    ASSERT_EQ(Finish(10000), 0) << err;
    const std::string wire = sim.Transcript();
    const std::string off = ":OUTP OFF\r";
    ASSERT_GE(wire.size(), off.size());
    EXPECT_EQ(wire.substr(wire.size() - off.size()), off);
    EXPECT_GE(LogLines(), 2);
    EXPECT_EQ(out, LogAsPrinted()) << "whole lines, each also printed";
}

struct RefusalCase {
    const char* name;
    QStringList args;  // the log and a present COM2 are added unless the row says
    int status;
    const char* message;  // must occur on standard error
    bool oldLog = false;  // the log holds an earlier run
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public NoWindow, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndEndsWithItsStatus)
{
    const RefusalCase& c = GetParam();
    if (c.oldLog) {
        QFile old(LogPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("1.00\ts\t1500\tOhm\r\n") > 0);
    }
    QStringList args = c.args;
    args.replaceInStrings("LOG", LogPath());
    args.replaceInStrings("TTY", QString::fromStdString(sim.DevicePath()));
    Start(args);
    EXPECT_EQ(Finish(10000), c.status) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(sim.Transcript(), "") << "nothing reaches the instrument";
    if (c.oldLog) {
        EXPECT_EQ(Log(), "1.00\ts\t1500\tOhm\r\n") << "an earlier run is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Refusal, ::testing::Values(
    RefusalCase{"noOutput", {"--no-window"}, 2, "--no-window needs --output FILE"},
    RefusalCase{"intervalZero", {"--no-window", "--output", "LOG", "--interval", "0"}, 2,
                "--interval 0: Please enter an integer between 1 and 1000."},
    RefusalCase{"timeTooShort", {"--no-window", "--output", "LOG", "--time", "9"}, 2,
                "--time 9: Please enter an integer between 10 and 10000000."},
    RefusalCase{"timeNotANumber", {"--no-window", "--output", "LOG", "--time", "soon"}, 2,
                "--time soon: Please enter an integer."},
    RefusalCase{"unknownOption", {"--no-window", "--output", "LOG", "--fast"}, 2, "unknown option '--fast'"},
    RefusalCase{"runOptionWithoutNoWindow", {"--output", "LOG"}, 2, "--output needs --no-window"},
    RefusalCase{"noDisplay", {}, 2, "use --no-window"},
    RefusalCase{"logHoldsData", {"--no-window", "--port", "COM2=TTY", "--output", "LOG"}, 1,
                "already holds data: add --force to replace it", true},
    RefusalCase{"uncreatableLog", {"--no-window", "--port", "COM2=TTY", "--output", "/nonexistent/dir/run.txt"},
                1, "vesk: Can't create file : /nonexistent/dir/run.txt\n"
                   "vesk: Can't create file : /nonexistent/dir/run.txt: No such file or directory"},
    RefusalCase{"missingPort", {"--no-window", "--port", "COM2=/dev/vesk-no-such-tty", "--output", "LOG"}, 1,
                "vesk: Can't open serial port\nvesk: Can't open serial port COM2 (/dev/vesk-no-such-tty): "
                "no such device"}),
    vesk::test::RowName());

TEST_F(NoWindow, APortBoundInTheWindowIsUsedByName)
{
    {
        QSettings remembered(config.filePath("Vesk/Vesk.conf"), QSettings::IniFormat);
        RememberPort(remembered, 3, sim.DevicePath());
    }
    Start({"--no-window", "--port", "COM3", "--output", LogPath(), "--interval", "1000", "--time", "10"});
    ASSERT_EQ(Finish(30000), 4) << "no sample fell due" << err;
    const std::string wire = "*RST\r:OUTP ON\r:OUTP OFF\r";
    (void)sim.WaitForTranscript(wire.size(), 3000);
    EXPECT_EQ(sim.Transcript(), wire);
}

TEST_F(NoWindow, ForceReplacesALogThatHoldsData)
{
    QFile old(LogPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\r\n") > 0);
    old.close();
    Start(RunArgs("1000", "10") << "--force");
    ASSERT_EQ(Finish(30000), 4) << "no sample fell due" << err;
    EXPECT_EQ(Log(), "") << "emptied at Start; no sample fell due";
}

} // namespace
} // namespace vesk
