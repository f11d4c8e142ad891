// The link's read rules on a real pseudo-terminal line. Bounds on time are
// wide on purpose: they tell the rules apart (200 ms of silence against a
// 20.1 s total limit), not the machine's speed.
#include "tests/support/sim_fixture.h"

#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

using LinkOnPty = SimLineTest;


TEST_F(LinkOnPty, ShortReplyEndsTwoHundredMsAfterItsLastByte)
{
    // With the CR the reply is 70 bytes, under the 100 that one read returns at most, so silence
    // has to end the read.
    sim.SetReply(std::string(69, '1') + "\r");
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    const auto start = ProcessClockMs();
    EXPECT_EQ(link.ReadReply(buffer).bytes, 70);
    const auto took = MsSince(start);
    EXPECT_EQ(buffer[70], '\0');
    EXPECT_EQ(std::string(buffer, 70), std::string(69, '1') + "\r");
    EXPECT_GE(took, 300); // 100 ms wait + 200 ms silence
    EXPECT_LT(took, 3000);
}

TEST_F(LinkOnPty, LongReplyIsCutAtOneHundredAndTheRestComesNext)
{
    std::string reply;
    // Neighbouring letters differ, so a byte lost or repeated at the cut shows: byte 99 is V, and
    // byte 100, the first of the second read, is W.
    for (int i = 0; i < 150; ++i)
        reply += static_cast<char>('A' + i % 26);
    sim.SetReply(reply);
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    ASSERT_EQ(link.ReadReply(buffer).bytes, 100);
    EXPECT_EQ(buffer[100], '\0');
    // Built without a length, so it relies on the zero that ReadReply puts after the bytes.
    EXPECT_EQ(std::string(buffer), reply.substr(0, 100));
    ASSERT_EQ(link.ReadReply(buffer).bytes, 50) << "the link alone drops nothing";
    EXPECT_EQ(std::string(buffer), reply.substr(100));
}

TEST_F(LinkOnPty, BytesWaitingAtOpenAreDiscarded)
{
    // Sent before the port is open. Were they kept, the read below would begin with the x bytes
    // and not with ABC.
    sim.SendRaw(std::string(40, 'x'));
    sim.SetReply("ABC\r");
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":READ?\r");
    char buffer[InstrumentLink::kReplyBufferSize];
    EXPECT_EQ(link.ReadReply(buffer).bytes, 4);
    EXPECT_STREQ(buffer, "ABC\r");
}

TEST_F(LinkOnPty, CommandsArriveByteForByteAndThePortIsExclusive)
{
    ASSERT_TRUE(link.OpenPort(1));
    link.SendCommand(":SENS:FUNC \"RES\"\r");
    EXPECT_EQ(Received(":SENS:FUNC \"RES\"\r"), ":SENS:FUNC \"RES\"\r");

    QtSerialDevice intruder;
    // This second open is in the same process, so the exclusion does not depend on the holder
    // being another program.
    EXPECT_EQ(intruder.Open(sim.DevicePath()).outcome, OpenOutcome::Busy);
    link.ClosePort();
    EXPECT_TRUE(intruder.Open(sim.DevicePath()).Ok());
}

TEST_F(LinkOnPty, HangUpEndsTheReadAtOnce)
{
    ASSERT_TRUE(link.OpenPort(1));
    sim.HangUp();
    char buffer[InstrumentLink::kReplyBufferSize];
    const auto start = ProcessClockMs();
    EXPECT_EQ(link.ReadReply(buffer).end, ReadEnd::HangUp);
    EXPECT_LT(MsSince(start), 3000); // not the 20.1 s limit
    // The test does not call ClosePort: the port is closed as a result of the read that met the
    // hang-up.
    EXPECT_EQ(run.portHandle, nullptr) << "a dead line is closed";
    EXPECT_EQ(run.disconnected, 1);
}

namespace {

// Runs body in a child process and returns the byte it reports, or -1 when
// the child could not run it. The child only opens a port and reports.
int InChild(const std::function<char()>& body, const std::function<void()>& whileRunning = {})
{
    // The first pipe carries the child's byte to the parent; the second keeps the child alive
    // until the parent closes its writing end.
    int report[2];
    int release[2];
    if (::pipe(report) != 0 || ::pipe(release) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::close(release[1]);
        const char result = body();
        (void)!::write(report[1], &result, 1);
        // Nothing is written to this pipe; the read returns at end of file once the parent closes
        // its end. That works only because the child closed its own copy of the writing end above.
        char done;
        (void)!::read(release[0], &done, 1); // hold what was opened until released
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(release[0]);
    char result = -1;
    // If the child dies before reporting, the read returns 0, because the parent has closed its
    // own copy of the writing end, and the caller gets -1.
    const bool reported = pid > 0 && ::read(report[0], &result, 1) == 1;
    if (reported && whileRunning)
        whileRunning();
    ::close(release[1]);
    ::close(report[0]);
    // Once this returns the child has ended, so it no longer holds the device when the caller goes
    // on.
    if (pid > 0)
        (void)::waitpid(pid, nullptr, 0);
    return reported ? result : -1;
}

// Opens the device and keeps it open until the child ends.
char OpenAndHold(const std::string& device)
{
    // Static, so the port object outlives this return while the child waits to be released.
    static QtSerialDevice port;
    return static_cast<char>(port.Open(device).outcome);
}

} // namespace

TEST_F(LinkOnPty, OpenOutcomesAreTyped)
{
    ports.BindDevice(2, PathOf("no-such-tty"));
    EXPECT_FALSE(link.OpenPort(2));
    EXPECT_EQ(link.LastOpen().outcome, OpenOutcome::NotFound);
    EXPECT_FALSE(link.LastOpen().systemText.empty());

    // Held by another process.
    const int busy = InChild([&] { return OpenAndHold(sim.DevicePath()); },
                             [&] { EXPECT_FALSE(link.OpenPort(1)); });
    // Shows that the child really held the device; without it the Busy below would prove little.
    EXPECT_EQ(busy, static_cast<int>(OpenOutcome::Opened));
    EXPECT_EQ(link.LastOpen().outcome, OpenOutcome::Busy);

    // The same device under a second name is the same device.
    const QString alias = QString::fromStdString(PathOf("by-id-alias"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim.DevicePath()), alias));
    ports.BindDevice(3, alias.toStdString());
    ASSERT_TRUE(link.OpenPort(3));
    EXPECT_EQ(link.LastDevice(), sim.DevicePath());
    QtSerialDevice second;
    EXPECT_EQ(second.Open(sim.DevicePath()).outcome, OpenOutcome::Busy);
    // Must come first, or the child would find the device busy. The roles then swap: the child
    // holds the real path and the link tries the alias.
    link.ClosePort();
    const int byTarget = InChild([&] { return OpenAndHold(sim.DevicePath()); },
                                 [&] { EXPECT_FALSE(link.OpenPort(3)); });
    EXPECT_EQ(byTarget, static_cast<int>(OpenOutcome::Opened));
    EXPECT_EQ(link.LastOpen().outcome, OpenOutcome::Busy) << "the alias names a busy device";
}

TEST_F(LinkOnPty, UnprivilegedUserIsToldOfPermission)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as an unprivileged user";
    const std::string tty = sim.DevicePath();
    ASSERT_EQ(::chmod(tty.c_str(), 0600), 0);
    const int outcome = InChild([&] {
        // The group goes first, since a process that has given up root may no longer change it.
        // Doing this in the child leaves the test process as root.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) // nobody
            return static_cast<char>(-2);
        return OpenAndHold(tty);
    });
    ASSERT_NE(outcome, -2) << "could not become nobody";
    EXPECT_EQ(outcome, static_cast<int>(OpenOutcome::NoPermission));
}
