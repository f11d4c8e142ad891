// The program without a window, run as a child process with no display,
// against the simulated instrument on a pseudo-terminal.
#include "measurement/line/remembered_ports.h"
#include "measurement/log/log_line.h"
#include "tests/support/row_name.h"
#include "tools/sim_instrument.h"

#include "tests/support/fakes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// The program as a user over SSH starts it: no display of any kind.
class NoWindow : public ::testing::Test {
protected:
    // The simulator has to be up before a test builds its arguments, since RunArgs asks it for its
    // device path. When this assertion fails, gtest skips the test body.
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    void Start(const QStringList& args, const QString& timeZone = {})
    {
        StartProgram(QStringLiteral(VESK_PATH), args, timeZone);
    }
    // Takes the program separately so that a test can start a shell that runs vesk in a pipeline.
    // A failed assertion leaves this method only, and the calling test goes on to its own checks.
    void StartProgram(const QString& program, const QStringList& args, const QString& timeZone = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!timeZone.isEmpty())
            env.insert("TZ", timeZone);
        // A developer's desktop sets these, and the child would inherit them. Without their
        // removal the noDisplay row would find a display and not get its refusal.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", config.path()); // never the user's remembered ports
        vesk.setProcessEnvironment(env);
        vesk.start(program, args);
        ASSERT_TRUE(vesk.waitForStarted(5000)) << vesk.errorString().toStdString();
    }
    // Waits for the end; the exit status, or -1 when it did not end normally.
    int Finish(int timeoutMs)
    {
        if (!vesk.waitForFinished(timeoutMs))
            vesk.kill();
        // Appends, because the signal tests have already read part of the output while waiting for
        // the first lines. Standard error is read here alone, so err stays empty until Finish has
        // been called.
        out += vesk.readAllStandardOutput().toStdString();
        err = vesk.readAllStandardError().toStdString();
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    // Each option and its value are neighbouring elements. Tests rely on that when they replace
    // the element after "--output" or remove "--time" together with its value.
    QStringList RunArgs(const QString& interval, const QString& time) const
    {
        return {"--no-window", "--port", "COM2=" + QString::fromStdString(sim.DevicePath()),
                "--output",    LogPath(), "--interval", interval, "--time", time};
    }
    QString LogPath() const { return dir.filePath("run.txt"); }
    // The run's record lies beside the log, under the log's name with ".json" added. Text that is
    // not a JSON object gives an empty one, whose lookups yield undefined values and not a
    // failure, so a check has to tell a missing entry from a default.
    QJsonObject Record() const
    {
        const std::string text = test::ReadWholeFile(LogPath().toStdString() + ".json");
        return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    }
    std::string Log() const { return test::ReadWholeFile(LogPath().toStdString()); }
    // Counts line ends, so a last line that was cut short is not counted.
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
    // Declared after the simulator and the directories, hence destroyed before them: QProcess
    // kills a child that still runs, and only then do its files and its terminal go away.
    QProcess vesk;
    std::string out;
    std::string err;
};

// At an interval of 3 s samples fall due at 3, 6 and 9 s; the next would be at 12 s, after the end
// at 10 s.
TEST_F(NoWindow, TenSecondsEveryThirdLogsAndPrintsThreeSamples)
{
    Start(RunArgs("3", "10"));
    ASSERT_EQ(Finish(30000), 0) << err;
    // One reset, output on, one group of commands per sample and output off. The comparison is of
    // the whole transcript, so an extra or repeated command fails it too. The result of the wait
    // is dropped because the comparison shows more.
    const std::string wire = "*RST\r:OUTP ON\r" + test::kSampleCommands + test::kSampleCommands +
                             test::kSampleCommands + ":OUTP OFF\r";
    (void)sim.WaitForTranscript(wire.size(), 3000);
    EXPECT_EQ(sim.Transcript(), wire) << "the same bytes as the window's run";
    EXPECT_EQ(LogLines(), 3);
    EXPECT_EQ(out, LogAsPrinted());
    EXPECT_NE(err.find("3 samples written, 0 failed, 0 not written, log " + LogPath().toStdString()), std::string::npos)
        << err;
}

TEST_F(NoWindow, SigtermStopsTheRunAsStopDoes)
{
    // The 100 s are far more than the test needs, so that the signal ends the run and not its
    // time.
    Start(RunArgs("1", "100"));
    // Waits until two lines have been printed, so the signal arrives in the middle of a run that
    // is sampling. The 10 s limit applies to each wait for more output, not to the loop as a
    // whole; if output stops, the loop ends and the count of log lines below fails.
    while (std::count(out.begin(), out.end(), '\n') < 2 && vesk.waitForReadyRead(10000))
        out += vesk.readAllStandardOutput().toStdString();
    vesk.terminate(); // SIGTERM
    ASSERT_EQ(Finish(10000), 0) << err;
    const std::string wire = sim.Transcript();
    const std::string off = ":OUTP OFF\r";
    // Stops the test if the transcript is shorter than the command: the subtraction in the next
    // line would wrap around and substr would throw.
    ASSERT_GE(wire.size(), off.size());
    // How many samples were taken before the signal is not known, so only the tail is checked:
    // output must be switched off last.
    EXPECT_EQ(wire.substr(wire.size() - off.size()), off);
    EXPECT_GE(LogLines(), 2);
    EXPECT_EQ(out, LogAsPrinted()) << "whole lines, each also printed";
    const QJsonObject end = Record()["end"].toObject();
    EXPECT_EQ(end["reason"].toString().toStdString(), "signal");
    // toInt gives 0 for a missing entry, which is also the status expected, so the entry's
    // presence as a number is checked first.
    EXPECT_TRUE(Record()["exitStatus"].isDouble());
    EXPECT_EQ(Record()["exitStatus"].toInt(), 0);
}

// A run without an end goes on until a signal ends it, and its record says
// both.
TEST_F(NoWindow, RunUntilStoppedEndsBySigterm)
{
    QStringList args = RunArgs("1", "10");
    // Removes the option and its value, as --time and --until-stopped exclude each other.
    args.remove(args.indexOf("--time"), 2);
    Start(args << "--until-stopped");
    while (std::count(out.begin(), out.end(), '\n') < 2 && vesk.waitForReadyRead(10000))
        out += vesk.readAllStandardOutput().toStdString();
    vesk.terminate(); // SIGTERM
    ASSERT_EQ(Finish(10000), 0) << err;
    EXPECT_GE(LogLines(), 2);
    EXPECT_NE(err.find(", every 1 s until stopped, log "), std::string::npos) << err;
    const QJsonObject record = Record();
    EXPECT_EQ(record["end"].toObject()["reason"].toString().toStdString(), "signal");
    EXPECT_TRUE(record["settings"].toObject()["untilStopped"].toBool());
    // The entry must be present and null; a missing one is undefined, for which isNull is false.
    EXPECT_TRUE(record["settings"].toObject()["measurementTime_s"].isNull());
}

// The simulated instrument hangs up for good after three answers: one line
// says so, not one per sample that finds the line down.
TEST_F(NoWindow, LineThatStaysDownIsOneLineOnStandardError)
{
    // With --simulate the program brings its own instrument on COM1, so the fixture's simulator
    // plays no part here.
    Start({"--no-window", "--simulate", "--sim-fault", "hang-up", "--output", LogPath(), "--time", "10"});
    EXPECT_EQ(Finish(30000), 5) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << "the start, the hang-up and the summary: " << err;
    // The leading line break pins the message to the start of a line after the first, which is the
    // start line.
    EXPECT_NE(err.find("\nvesk: Instrument disconnected from COM1 ("), std::string::npos) << err;
}

// `vesk --no-window ... | head -n 1`: when the reader of standard output
// has gone, the run goes on to its end and its log keeps every sample.
TEST_F(NoWindow, RunOutlivesTheReaderOfItsOutput)
{
    // "$0" is vesk, "$@" its arguments; the status is vesk's, not head's.
    StartProgram(QStringLiteral("/bin/bash"),
                 QStringList{"-c", "\"$0\" \"$@\" | head -n 1; exit \"${PIPESTATUS[0]}\"", QStringLiteral(VESK_PATH)} +
                     RunArgs("1", "10"));
    // A shell reports an end by signal as 128 plus its number, and SIGPIPE is 13, hence 141.
    // PIPESTATUS[0] is the status of vesk; the pipeline's own would be that of head.
    EXPECT_EQ(Finish(30000), 0) << "141 is an end by SIGPIPE; " << err;
    // head passes on one line and leaves, so of the ten lines in the log the reader has seen just
    // the first.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(LogLines(), 10);
}

// The first line on standard error says when (with the UTC offset of the
// user's time zone), on what, how often, for how long and where to.
TEST_F(NoWindow, StartLineTellsWhenWhereAndHowTheRunGoes)
{
    Start(RunArgs("5", "10"), "Europe/Berlin");
    ASSERT_EQ(Finish(30000), 0) << err;
    const std::string first = err.substr(0, err.find('\n'));
    // The device and log paths are escaped because a character such as the dot in run.txt has a
    // meaning of its own in a pattern. The anchors make the pattern cover the whole line.
    const QRegularExpression line(
        "^vesk: started (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+01:00) on COM2 \\(" +
        QRegularExpression::escape(QString::fromStdString(sim.DevicePath())) + "\\), every 5 s for 10 s, log " +
        QRegularExpression::escape(LogPath()) + "$");
    const QRegularExpressionMatch match = line.match(QString::fromStdString(first));
    ASSERT_TRUE(match.hasMatch()) << first;
    const QString local = Record()["started"].toObject()["local"].toString();
    // The UTC offset is 6 characters long. Without it the captured time ends at the seconds and
    // can be a prefix of the record's time even if that goes on with a fraction.
    EXPECT_TRUE(local.startsWith(match.captured(1).chopped(6))) << "the record's instant, to the second: " << local.toStdString();
    EXPECT_TRUE(local.endsWith("+01:00")) << local.toStdString();
}

// A log's name that holds a line break is printed with it escaped: the
// start and the summary stay one journal line each, and the log is the
// file of that name.
TEST_F(NoWindow, ANameWithALineBreakKeepsTheStartAndSummaryOneLineEach)
{
    QStringList args = RunArgs("5", "10");
    const QString name = dir.filePath("run\nx.txt");
    args[args.indexOf("--output") + 1] = name;
    Start(args);
    ASSERT_EQ(Finish(30000), 0) << err;
    // The printed name has a backslash and the letter n where the file's name has the line break.
    const std::string printed = dir.path().toStdString() + "/run\\nx.txt";
    // The name appears in the start line and in the summary, so a break printed as it is would
    // make this 4 instead of 2.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find(", every 5 s for 10 s, log " + printed + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("2 samples written, 0 failed, 0 not written, log " + printed + "\n"), std::string::npos) << err;
    const std::string log = test::ReadWholeFile(name.toStdString());
    // Samples fall due at 5 and 10 s, the last one at the very end of the run.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "both lines in the file of that very name";
}

struct RefusalCase {
    const char* name;
    QStringList args;  // the log and a present COM2 are added unless the row says
    int status;
    const char* message;  // must occur on standard error; "LOG" stands for the log
    bool oldLog = false;  // the log holds an earlier run
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to a fixture that already derives from ::testing::Test. TestWithParam would
// bring in that base a second time.
class Refusal : public NoWindow, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndEndsWithItsStatus)
{
    const RefusalCase& c = GetParam();
    // The file object lives in this block only, so its destructor has written and closed the log
    // before the child looks at it.
    if (c.oldLog) {
        QFile old(LogPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(QByteArray::fromStdString(FormatLogLine(1, 1500))) > 0);
    }
    QStringList args = c.args;
    // Replaces within an element as well, so "LOG.notes" becomes a neighbour of the log and, in
    // the next line, "COM2=TTY" a binding to the simulator. Case counts: the lower-case tty of
    // /dev/vesk-no-such-tty is left as it is.
    args.replaceInStrings("LOG", LogPath());
    args.replaceInStrings("TTY", QString::fromStdString(sim.DevicePath()));
    Start(args);
    EXPECT_EQ(Finish(10000), c.status) << err;
    const std::string message = QString::fromLatin1(c.message).replace("LOG", LogPath()).toStdString();
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(sim.Transcript(), "") << "nothing reaches the instrument";
    // One row with an old log also passes --force, but its port cannot be opened. The old data
    // must survive that as well, so a log may be emptied only once the port is known to open.
    if (c.oldLog) {
        EXPECT_EQ(Log(), FormatLogLine(1, 1500)) << "an earlier run is kept";
    } else {
        EXPECT_FALSE(QFile::exists(LogPath())) << "a Start that failed leaves no file behind";
    }
}

// Status 2 stands for a command line that is refused, 1 for a Start that fails on what it finds: a
// log with data, a log that can't be created, a port that is missing. Limits are tried at their
// edge: --stale must be at least two intervals, so with --interval 5 the least is 10 and 9 is
// refused, and --low 2000 is refused because it equals --high.
INSTANTIATE_TEST_SUITE_P(Rows, Refusal, ::testing::Values(
    RefusalCase{"noOutput", {"--no-window"}, 2, "--no-window needs --output FILE"},
    RefusalCase{"intervalZero", {"--no-window", "--output", "LOG", "--interval", "0"}, 2,
                "--interval 0: Please enter an integer between 1 and 1000."},
    RefusalCase{"timeTooShort", {"--no-window", "--output", "LOG", "--time", "9"}, 2,
                "--time 9: Please enter an integer between 10 and 10000000."},
    RefusalCase{"timeNotANumber", {"--no-window", "--output", "LOG", "--time", "soon"}, 2,
                "bad --time 'soon': expected a whole number, and nothing else"},
    RefusalCase{"highNotANumber", {"--no-window", "--output", "LOG", "--high", "lots"}, 2,
                "bad --high 'lots': expected a number, and nothing else"},
    RefusalCase{"lowNotBelowHigh", {"--no-window", "--output", "LOG", "--low", "2000", "--high", "2000"}, 2,
                "--low 2000: The low limit must be below the high limit."},
    RefusalCase{"staleBelowTwoIntervals", {"--no-window", "--output", "LOG", "--interval", "5", "--stale", "9"}, 2,
                "--stale 9: Please enter an integer between 10 and 10000000."},
    RefusalCase{"alarmCommandUnterminated", {"--no-window", "--output", "LOG", "--on-alarm", "sh -c 'x"}, 2,
                "--on-alarm: the command has an unterminated '"},
    RefusalCase{"limitWithoutNoWindow", {"--high", "2000"}, 2, "--high needs --no-window"},
    RefusalCase{"unknownOption", {"--no-window", "--output", "LOG", "--fast"}, 2, "unknown option '--fast'"},
    RefusalCase{"runOptionWithoutNoWindow", {"--output", "LOG"}, 2, "--output needs --no-window"},
    RefusalCase{"noDisplay", {}, 2, "use --no-window"},
    RefusalCase{"logHoldsData", {"--no-window", "--port", "COM2=TTY", "--output", "LOG"}, 1,
                "already holds data: add --force to replace it", true},
    RefusalCase{"outputBesideAnotherLog", {"--no-window", "--port", "COM2=TTY", "--output", "LOG.notes"}, 2,
                "vesk: --output LOG.notes is the notes of LOG: choose another name\n", true},
    RefusalCase{"uncreatableLog", {"--no-window", "--port", "COM2=TTY", "--output", "/nonexistent/dir/run.txt"},
                1, "vesk: Can't create file : /nonexistent/dir/run.txt\n"
                   "vesk: Can't create file : /nonexistent/dir/run.txt: No such file or directory"},
    RefusalCase{"missingPort", {"--no-window", "--port", "COM2=/dev/vesk-no-such-tty", "--output", "LOG"}, 1,
                "vesk: Can't open serial port\nvesk: Can't open serial port COM2 (/dev/vesk-no-such-tty): "
                "no such device"},
    RefusalCase{"forcedLogKeptWhenThePortFails",
                {"--no-window", "--port", "COM2=/dev/vesk-no-such-tty", "--output", "LOG", "--force"}, 1,
                "vesk: Can't open serial port\n", true}),
    vesk::test::RowName());

// How a run ended, told to a script or a service manager by the exit status
// and in the summary's last words.
struct EndCase {
    const char* name;
    sim::Fault fault;
    const char* output; // "LOG": the test's log file
    int status;
    // LOGPATH in it stands for the path of the log, which is not known until the test runs.
    const char* summaryEnd; // the end of stderr's last line
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnd : public NoWindow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEnd, ExitStatusAndSummarySayHowTheRunEnded)
{
    const EndCase& c = GetParam();
    // The simulator already runs since SetUp, so the fault is set before the child can open the
    // port.
    sim.SetFault(c.fault);
    QStringList args = RunArgs("1", "10");
    // The conversion to std::string makes this compare text; two char pointers would compare
    // addresses.
    if (c.output != std::string("LOG"))
        args[args.indexOf("--output") + 1] = QString::fromLatin1(c.output);
    Start(args);
    EXPECT_EQ(Finish(60000), c.status) << err;
    std::string last = err;
    // Without this the search for the last line break would find the closing one and leave an
    // empty last line.
    if (!last.empty() && last.back() == '\n')
        last.pop_back();
    // When there is no line break, rfind gives npos, and npos + 1 is 0, so the whole text is the
    // last line.
    last = last.substr(last.rfind('\n') + 1);
    std::string end = c.summaryEnd;
    if (const auto at = end.find("LOGPATH"); at != std::string::npos)
        end.replace(at, 7, LogPath().toStdString());
    // The length is checked first, since the subtraction would wrap around for a last line shorter
    // than the expected end.
    EXPECT_TRUE(last.size() >= end.size() && last.compare(last.size() - end.size(), end.size(), end) == 0)
        << "last line: " << last;
    // The record is looked up beside the fixture's log, so the row that writes to /dev/full has
    // none to check here. The reason is "time-up" for the failing rows too: the run lasts its full
    // time, and the status alone tells what went wrong.
    if (c.output == std::string("LOG")) {
        EXPECT_EQ(Record()["end"].toObject()["reason"].toString().toStdString(), "time-up");
        // A missing status reads as -1, so it can't pass for the 0 of the first row.
        EXPECT_EQ(Record()["exitStatus"].toInt(-1), c.status);
    }
}

// A run of 10 s at 1 s has 10 samples, the number the summaries quote. /dev/full opens like a file
// but refuses each write for lack of space. The last row gives only the tail, because the duration
// before it varies.
INSTANTIATE_TEST_SUITE_P(Rows, RunEnd, ::testing::Values(
    EndCase{"everyLineWritten", sim::Fault::None, "LOG", 0, "0 not written, log LOGPATH"},
    EndCase{"linesNeverReachedTheFile", sim::Fault::None, "/dev/full", 3,
            "10 lines could not be written: No space left on device "
            "(every sample's line is on standard output above)"},
    EndCase{"notOneGoodSample", sim::Fault::Garbage, "LOG", 4,
            "10 samples failed: no usable reply from the instrument"},
    EndCase{"lineWentDown", sim::Fault::HangUp, "LOG", 5, " s; data is missing"}),
    vesk::test::RowName());

// Outputs that are not files on a disk: every line reaches a FIFO's reader
// whole and in order, /dev/null takes them, and nothing but the summary
// reaches standard error (no warning about seeking on a stream).
struct StreamCase {
    const char* name;
    bool fifo; // else the given path
    // Null for a row that uses the fixture's own log or the FIFO made by the test.
    const char* path;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamOutput : public NoWindow, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamOutput, CompleteRunWithWholeLines)
{
    const StreamCase& c = GetParam();
    std::string output = c.path ? c.path : LogPath().toStdString();
    int reader = -1;
    if (c.fifo) {
        output = dir.filePath("feed").toStdString();
        ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0) << std::strerror(errno);
        // Without O_NONBLOCK this open would wait for a writer, and the writer is the child
        // started further down. Nothing is read until the child has ended, so the ten lines wait
        // in the pipe's buffer.
        reader = ::open(output.c_str(), O_RDONLY | O_NONBLOCK); // a reader before Start, as a consumer would be
        ASSERT_GE(reader, 0) << std::strerror(errno);
    }
    QStringList args = RunArgs("1", "10");
    args[args.indexOf("--output") + 1] = QString::fromStdString(output);
    Start(args);
    EXPECT_EQ(Finish(60000), 0) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 10);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "the start line and the summary alone: " << err;
    std::string expected = out;
    // Puts a CR before each line break, as the log has it. The insertion moves the break to at +
    // 1, so the search goes on from at + 2: in "a\n" the break moves from 1 to 2 and the next
    // search starts at 3. A smaller step would find the same break for ever.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
        expected.insert(at, "\r");
    if (c.fifo) {
        std::string got;
        char buffer[4096];
        // The writer has gone by now, so read gives what is buffered and then 0, which ends the
        // loop.
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        ::close(reader);
        EXPECT_EQ(got, expected) << "every line whole at the reader";
    } else if (!c.path) {
        // For /dev/null there is nothing to read back, and the count of printed lines has to do.
        EXPECT_EQ(Log(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, StreamOutput, ::testing::Values(
    StreamCase{"regularFile", false, nullptr},
    StreamCase{"devNull", false, "/dev/null"},
    StreamCase{"fifoWithAReader", true, nullptr}),
    vesk::test::RowName());

TEST_F(NoWindow, APortBoundInTheWindowIsUsedByName)
{
    {
        // The path is where the child looks with XDG_CONFIG_HOME set to this directory. The block
        // ends before Start so that the destructor of QSettings has written the file by then.
        QSettings remembered(config.filePath("Vesk/Vesk.conf"), QSettings::IniFormat);
        RememberPort(remembered, 3, sim.DevicePath());
    }
    // COM3 is given without a device, so the simulator is reached only through the remembered
    // binding. The interval of 1000 s is longer than the run of 10 s, so the run opens and closes
    // the port without a sample.
    Start({"--no-window", "--port", "COM3", "--output", LogPath(), "--interval", "1000", "--time", "10"});
    ASSERT_EQ(Finish(30000), 4) << "no sample fell due" << err;
    // Reset, on and off with no sample commands between them.
    const std::string wire = "*RST\r:OUTP ON\r:OUTP OFF\r";
    (void)sim.WaitForTranscript(wire.size(), 3000);
    EXPECT_EQ(sim.Transcript(), wire);
}

TEST_F(NoWindow, ForceReplacesALogThatHoldsData)
{
    QFile old(LogPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\r\n") > 0);
    // Closing writes the buffered text out, so the child finds a log that holds data.
    old.close();
    Start(RunArgs("1000", "10") << "--force");
    // A run without one good sample ends with 4, even when none was due; the replacement of the
    // log is not what this status tells.
    ASSERT_EQ(Finish(30000), 4) << "no sample fell due" << err;
    EXPECT_EQ(Log(), "") << "emptied at Start; no sample fell due";
}

} // namespace
} // namespace vesk
