// The run without a window under a service manager: the notify messages it
// sends to a socket the test listens on, and the journal priorities of its
// lines on standard error.
#include "app/headless/notify_socket.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tools/sim_instrument.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

// The manager's end of the notify socket: a datagram socket bound to a path,
// or to an abstract name when the address starts with '@'.
class NotifyListener {
public:
    explicit NotifyListener(const std::string& address) : m_address(address)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::memcpy(at.sun_path, address.data(), address.size());
        if (address[0] == '@')
            at.sun_path[0] = '\0';
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&at), length) == 0;
    }
    ~NotifyListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Bound() const { return m_bound; }
    const std::string& Address() const { return m_address; }

    // The next message, or nothing within timeoutMs.
    std::optional<std::string> Receive(int timeoutMs)
    {
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) != 1)
            return std::nullopt;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        return n < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, static_cast<std::size_t>(n)));
    }

private:
    std::string m_address;
    int m_fd = -1;
    bool m_bound = false;
};

struct AddressCase {
    const char* name;
    const char* address; // DIR: the test's folder
    bool usable;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class NotifyAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NotifyAddress, MessageArrivesWholeOrAddressIsRefused)
{
    const AddressCase& c = GetParam();
    QTemporaryDir dir;
    std::string address = c.address;
    if (const auto at = address.find("DIR"); at != std::string::npos)
        address.replace(at, 3, dir.path().toStdString());
    NotifySocket socket(address);
    ASSERT_EQ(socket.Valid(), c.usable);
    if (!c.usable)
        return;
    NotifyListener manager(address);
    ASSERT_TRUE(manager.Bound()) << std::strerror(errno);
    socket.Notify("READY=1\nSTATUS=1 sample");
    EXPECT_EQ(manager.Receive(2000).value_or("(nothing)"), "READY=1\nSTATUS=1 sample");
}

INSTANTIATE_TEST_SUITE_P(Rows, NotifyAddress, ::testing::Values(
    AddressCase{"path", "DIR/notify", true},
    AddressCase{"abstractName", "@vesk-test-notify-address", true},
    AddressCase{"relativePath", "run/notify", false},
    AddressCase{"virtualMachineSocket", "vsock:2:1234", false},
    AddressCase{"longerThanASocketName", "/tmp/000000000000000000000000000000000000000000000000000000000000"
                                         "0000000000000000000000000000000000000000000000000000000000000000",
                false}),
    vesk::test::RowName());

// vesk --no-window against the simulated instrument, with the environment a
// service manager gives it.
class ServiceRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }

    // notifySocket, journalStream: the variables, unset when empty.
    void Start(const QStringList& args, const std::string& notifySocket, const std::string& journalStream = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NOTIFY_SOCKET", "JOURNAL_STREAM"})
            env.remove(QString::fromLatin1(name));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config")); // never the user's remembered ports
        if (!notifySocket.empty())
            env.insert("NOTIFY_SOCKET", QString::fromStdString(notifySocket));
        if (!journalStream.empty())
            env.insert("JOURNAL_STREAM", QString::fromStdString(journalStream));
        vesk.setProcessEnvironment(env);
        vesk.setStandardErrorFile(ErrPath());
        vesk.start(QStringLiteral(VESK_PATH), args);
        ASSERT_TRUE(vesk.waitForStarted(5000)) << vesk.errorString().toStdString();
    }
    QStringList RunArgs(const std::string& device) const
    {
        return {"--no-window", "--port", "COM2=" + QString::fromStdString(device), "--output", LogPath(),
                "--interval",  "1",      "--time", "100"};
    }
    // Waits for lines on standard output; false when the program ends first.
    bool WaitForSamples(long lines)
    {
        while (std::count(out.begin(), out.end(), '\n') < lines) {
            if (!vesk.waitForReadyRead(10000))
                return false;
            out += vesk.readAllStandardOutput().toStdString();
        }
        return true;
    }
    int Finish()
    {
        if (!vesk.waitForFinished(20000))
            vesk.kill();
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    // "device:inode" of a file, as JOURNAL_STREAM names the journal's socket.
    static std::string StreamId(const QString& path)
    {
        struct stat status {};
        if (::stat(path.toLocal8Bit().constData(), &status) != 0)
            return "0:0";
        return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    }
    QString LogPath() const { return dir.filePath("run.txt"); }
    QString ErrPath() const { return dir.filePath("stderr"); }
    std::string Err() const { return test::ReadWholeFile(ErrPath().toStdString()); }
    std::string NotifyPath() const { return dir.filePath("notify").toStdString(); }

    sim::SimInstrument sim;
    QTemporaryDir dir;
    QProcess vesk;
    std::string out;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST_F(ServiceRun, ReadyOnceThePortIsOpenThenStatusAndWatchdogAtEveryTick)
{
    NotifyListener manager(NotifyPath());
    ASSERT_TRUE(manager.Bound()) << std::strerror(errno);
    Start(RunArgs(sim.DevicePath()), manager.Address());
    const std::string log = LogPath().toStdString();

    const std::string ready = manager.Receive(10000).value_or("(nothing)");
    EXPECT_EQ(ready, "READY=1\nSTATUS=0 samples, 0:01:40 left, log " + log);
    EXPECT_TRUE(QFile::exists(LogPath())) << "the log is made only after the port opened";

    std::vector<std::string> ticks;
    for (int i = 0; i < 3; ++i)
        ticks.push_back(manager.Receive(5000).value_or("(nothing)"));
    for (const std::string& tick : ticks) {
        EXPECT_TRUE(StartsWith(tick, "WATCHDOG=1\nSTATUS=")) << tick;
        EXPECT_NE(tick.find(", log " + log), std::string::npos) << tick;
    }
    EXPECT_TRUE(StartsWith(ticks.back(), "WATCHDOG=1\nSTATUS=3 samples, ")) << ticks.back();

    vesk.terminate(); // SIGTERM, as systemctl stop sends
    std::string last;
    while (last != "STOPPING=1" && StartsWith(last = manager.Receive(5000).value_or("(nothing)"), "WATCHDOG=1")) {
    }
    EXPECT_EQ(last, "STOPPING=1");
    EXPECT_EQ(Finish(), 0) << Err();
}

// systemctl status names the events of the run's limits that are open now.
TEST_F(ServiceRun, StatusNamesTheEventsOpenNow)
{
    NotifyListener manager(NotifyPath());
    ASSERT_TRUE(manager.Bound()) << std::strerror(errno);
    Start(RunArgs(sim.DevicePath()) + QStringList{"--high", "1000"}, manager.Address()); // it reads 1500
    std::string status;
    for (int i = 0; i < 10 && status.find("above the high limit") == std::string::npos; ++i)
        status = manager.Receive(5000).value_or("(nothing)");
    EXPECT_NE(status.find(", log " + LogPath().toStdString() + "; above the high limit of 1000 Ohm since "),
              std::string::npos)
        << status;
    vesk.terminate();
    EXPECT_EQ(Finish(), 0) << Err();
}

// Where there is nothing to tell, the manager hears nothing: no READY=1 from
// a Start whose port failed (the manager sees the start fail by the exit
// status), and no message at all without the variable.
struct SilentCase {
    const char* name;
    bool portMissing;
    bool notifySocketSet;
    int status;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class Silent : public ServiceRun, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(Silent, NoMessage)
{
    const SilentCase& c = GetParam();
    NotifyListener manager(NotifyPath());
    ASSERT_TRUE(manager.Bound()) << std::strerror(errno);
    Start(RunArgs(c.portMissing ? "/dev/vesk-no-such-tty" : sim.DevicePath()),
          c.notifySocketSet ? manager.Address() : std::string());
    if (!c.portMissing) {
        ASSERT_TRUE(WaitForSamples(2)) << Err();
        vesk.terminate();
    }
    EXPECT_EQ(Finish(), c.status) << Err();
    EXPECT_EQ(manager.Receive(200).value_or("(nothing)"), "(nothing)");
}

INSTANTIATE_TEST_SUITE_P(Rows, Silent, ::testing::Values(
    SilentCase{"startFailed", true, true, 1},
    SilentCase{"variableUnset", false, false, 0}),
    vesk::test::RowName());

// Standard error's lines as journald reads them: "<3>" a failed Start,
// "<4>" a disconnection, "<6>" the start and the summary; plain text when
// standard error is not the journal, even with the variable inherited.
struct JournalCase {
    const char* name;
    bool portMissing;
    bool journalIsStderr; // else JOURNAL_STREAM names another file
    std::vector<const char*> lineStarts;
};

void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }

class Journal : public ServiceRun, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(Journal, EachLineCarriesItsPriority)
{
    const JournalCase& c = GetParam();
    QFile(ErrPath()).open(QIODevice::WriteOnly); // to know its inode before the start
    QFile(dir.filePath("other")).open(QIODevice::WriteOnly);
    Start(RunArgs(c.portMissing ? "/dev/vesk-no-such-tty" : sim.DevicePath()), {},
          StreamId(c.journalIsStderr ? ErrPath() : dir.filePath("other")));
    if (!c.portMissing) {
        ASSERT_TRUE(WaitForSamples(1)) << Err();
        sim.HangUp();
        for (int i = 0; i < 100 && Err().find("disconnected") == std::string::npos; ++i)
            ::usleep(100'000);
        vesk.terminate();
    }
    (void)Finish();
    const std::string err = Err();
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(err.substr(at, end - at));
    ASSERT_EQ(lines.size(), c.lineStarts.size()) << err;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(StartsWith(lines[i], c.lineStarts[i])) << "line " << i << ": " << lines[i];
}

INSTANTIATE_TEST_SUITE_P(Rows, Journal, ::testing::Values(
    JournalCase{"failedStart", true, true,
                {"<3>vesk: Can't open serial port", "<3>vesk: Can't open serial port COM2"}},
    JournalCase{"disconnectedRun", false, true,
                {"<6>vesk: started ", "<4>vesk: Instrument disconnected from COM2", "<6>vesk: "}},
    JournalCase{"stderrElsewhere", true, false,
                {"vesk: Can't open serial port", "vesk: Can't open serial port COM2"}}),
    vesk::test::RowName());

} // namespace
} // namespace vesk
