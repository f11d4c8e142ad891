#include "measurement/log/data_log.h"
#include "measurement/log/log_line.h"
#include "measurement/words/run_notices.h"

#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <clocale>
#include <cstdio>

using namespace vesk;
using vesk::test::ReadWholeFile;

using DataLogFile = vesk::test::TempDirTest;

TEST_F(DataLogFile, CreateEmptiesAnExistingFileAndAppendAddsLines)
{
    const auto path = PathOf("run.txt");
    AppendLogLine(path, 1, 1); // a missing file is created by the append
    ASSERT_TRUE(CreateLogFile(path));
    EXPECT_EQ(ReadWholeFile(path), "");
    AppendLogLine(path, 1, 1500);
    AppendLogLine(path, 2, 1501);
    EXPECT_EQ(ReadWholeFile(path), FormatLogLine(1, 1500) + FormatLogLine(2, 1501));
}

TEST_F(DataLogFile, CannotCreateWithoutNameOrDirectory)
{
    EXPECT_FALSE(CreateLogFile(""));
    EXPECT_FALSE(CreateLogFile(PathOf("missing/run.txt")));
    AppendLogLine(PathOf("missing/run.txt"), 1, 1); // silently lost, no crash
}

TEST_F(DataLogFile, WritesAFullStopInACommaLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    const auto path = PathOf("run.txt");
    AppendLogLine(path, 12.3456, 1234.5);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(ReadWholeFile(path), "12.35\ts\t1234.5\tOhm\r\n");
}

// The directory goes away during a run (a network share drops out, a stick
// is pulled) and comes back: the lines of the gap arrive, in order.
TEST_F(DataLogFile, HeldLinesFollowWhenTheDirectoryComesBack)
{
    const QString dir = QString::fromStdString(PathOf("share"));
    const std::string path = PathOf("share/run.txt");
    ASSERT_TRUE(QDir().mkpath(dir));
    DataLog log;
    std::string error;
    ASSERT_TRUE(log.Create(path, &error)) << error;
    EXPECT_TRUE(log.AppendLogLine(1, 1501));

    ASSERT_TRUE(QDir(dir).removeRecursively());
    EXPECT_FALSE(log.AppendLogLine(2, 1502));
    EXPECT_FALSE(log.AppendLogLine(3, 1503));
    EXPECT_FALSE(log.FlushHeld());
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "2 log lines held for " + path + ": No such file or directory");

    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(log.FlushHeld()); // as at the end of a run
    EXPECT_TRUE(log.AppendLogLine(4, 1504));
    EXPECT_EQ(ReadWholeFile(path), FormatLogLine(2, 1502) + FormatLogLine(3, 1503) + FormatLogLine(4, 1504));
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "");
}

// A relative name is bound to its full path once, at Open: the log is named
// by it, and its lines stay in that file when the current folder changes.
TEST_F(DataLogFile, OpenBindsARelativeNameToItsFullPathOnce)
{
    DataLog log;
    std::string error;
    {
        const vesk::test::CurrentFolder here(PathOf(""));
        ASSERT_TRUE(log.Create("run.txt", &error)) << error;
    }
    EXPECT_EQ(log.Path(), PathOf("run.txt"));
    EXPECT_EQ(log.Lines().path, PathOf("run.txt"));
    EXPECT_TRUE(log.AppendLogLine(1, 1500));
    EXPECT_EQ(ReadWholeFile(PathOf("run.txt")), FormatLogLine(1, 1500));
}

// A device that takes every write but fails to store it: the write itself
// must report it, as a close that is not checked would not.
TEST_F(DataLogFile, LineToAFullDeviceIsHeldWithTheReason)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    DataLog log;
    log.Attach("/dev/full");
    EXPECT_FALSE(log.AppendLogLine(1, 1500));
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "1 log line held for /dev/full: No space left on device");
}
