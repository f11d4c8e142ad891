#include "data_log.h"

#include "fakes.h"
#include "temp_dir.h"

#include <clocale>
#include <cstdio>

using namespace vesk;
using vesk::test::ReadWholeFile;

struct LineCase { const char* name; double time; double value; const char* line; };

class LogLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLine, HasTheFixedFormat)
{
    EXPECT_EQ(FormatLogLine(GetParam().time, GetParam().value), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Samples, LogLine, ::testing::Values(
    LineCase{"typical", 12.3456, 1500, "12.35\ts\t1500\tOhm\r\n"},
    LineCase{"wholeSeconds", 7, 1234.5, "7.00\ts\t1234.5\tOhm\r\n"},
    LineCase{"mega", 3.004, 2.5e6, "3.00\ts\t2.5e+006\tOhm\r\n"},
    LineCase{"tiny", 1, 1e-5, "1.00\ts\t1e-005\tOhm\r\n"},
    LineCase{"huge", 1, 9.91e40, "1.00\ts\t9.91e+040\tOhm\r\n"},
    LineCase{"negative", -0.5, -1500, "-0.50\ts\t-1500\tOhm\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

using DataLog = vesk::test::TempDirTest;

TEST_F(DataLog, CreateEmptiesAnExistingFileAndAppendAddsLines)
{
    const auto path = PathOf("run.txt");
    AppendLogLine(path, 1, 1); // a missing file is created by the append
    ASSERT_TRUE(CreateLogFile(path));
    EXPECT_EQ(ReadWholeFile(path), "");
    AppendLogLine(path, 1, 1500);
    AppendLogLine(path, 2, 1501);
    EXPECT_EQ(ReadWholeFile(path), "1.00\ts\t1500\tOhm\r\n2.00\ts\t1501\tOhm\r\n");
}

TEST_F(DataLog, CannotCreateWithoutNameOrDirectory)
{
    EXPECT_FALSE(CreateLogFile(""));
    EXPECT_FALSE(CreateLogFile(PathOf("missing/run.txt")));
    AppendLogLine(PathOf("missing/run.txt"), 1, 1); // silently lost, no crash
}

TEST_F(DataLog, WritesAFullStopInACommaLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    const auto path = PathOf("run.txt");
    AppendLogLine(path, 12.3456, 1234.5);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(ReadWholeFile(path), "12.35\ts\t1234.5\tOhm\r\n");
}
