/*
 * Runs the real simulator program as a child process and checks both ends of its life. A good
 * start yields an existing device under /dev/pts and a live process, which is gone once the object
 * is destroyed or started again. The table of failures runs through one parameterised test, which
 * expects an error text and a process id of 0 each time.
 */
#include "app/cli/simulator_process.h"

#include <QFileInfo>
#include "tests/support/row_name.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>

namespace vesk {
namespace {

bool ProcessExists(qint64 pid)
{
    // Signal 0 delivers nothing and only checks the target. A failure other than ESRCH, such as
    // EPERM, still means that the process exists. An ended child that nobody has waited for also
    // counts as existing, so the tests need it reaped, not just killed.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

TEST(SimulatorProcessTest, ServesAPseudoTerminalAndEndsWithTheObject)
{
    qint64 pid = 0;
    {
        SimulatorProcess sim(QStringLiteral(VESK_SIM_PATH));
        QString error;
        const auto device = sim.Start(&error);
        ASSERT_TRUE(device) << error.toStdString();
        EXPECT_TRUE(device->startsWith(QLatin1String("/dev/pts/"))) << device->toStdString();
        EXPECT_TRUE(QFileInfo::exists(*device));
        // Copied out of the block because the object is gone when the last check needs the id.
        pid = sim.ProcessId();
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(ProcessExists(pid));
    }
    EXPECT_FALSE(ProcessExists(pid));
}

TEST(SimulatorProcessTest, StartsAfreshAfterAStart)
{
    SimulatorProcess sim(QStringLiteral(VESK_SIM_PATH));
    QString error;
    ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
    const qint64 first = sim.ProcessId();
    ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
    EXPECT_NE(sim.ProcessId(), first);
    EXPECT_FALSE(ProcessExists(first));
}

struct FailureCase {
    const char* name;
    QString program;
    QStringList arguments;
    const char* errorPart;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SimulatorFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Each failure is an error message within the time limit, not a hang, and
// leaves no child behind.
TEST_P(SimulatorFailureTest, ReportsAndLeavesNoChild)
{
    const FailureCase& c = GetParam();
    SimulatorProcess sim(c.program, c.arguments);
    QString error;
    // The limit is in milliseconds: 500 here is the "0.5 s" that the ProgramPrintsNothing row
    // expects, so change both together.
    EXPECT_FALSE(sim.Start(&error, 500));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
    EXPECT_EQ(sim.ProcessId(), 0);
}

const FailureCase kFailures[] = {
    {"MissingProgram", QStringLiteral("/nonexistent/vesk-sim"), {}, "cannot start /nonexistent/vesk-sim"},
    {"ProgramRefusesArguments", QStringLiteral(VESK_SIM_PATH), {"--fault", "fire"}, "bad argument '--fault'"},
    {"ProgramPrintsNothing", QStringLiteral("/bin/sleep"), {"30"}, "named no device within 0.5 s"},
    {"ProgramPrintsNoDevice", QStringLiteral("/bin/echo"), {"hello"}, "named 'hello', which is no device"},
};

INSTANTIATE_TEST_SUITE_P(Failures, SimulatorFailureTest, ::testing::ValuesIn(kFailures),
                         vesk::test::RowName());

} // namespace
} // namespace vesk
