// An output is never an input: `vesk --export` and `vesk --plot` refuse a
// file that is the log they read or a file beside it, by any name or link,
// with exit status 2 and before any file is made or changed.
#include "measurement/log/log_line.h"
#include "tests/support/child_vesk.h"
#include "tests/support/outputs_that_are_inputs.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class OutputThatIsInput : public test::ChildVeskTest, public ::testing::WithParamInterface<test::InputRow> {
protected:
    void SetUp() override
    {
        inFolder = true; // the log is named from its folder: "run.txt"
        QByteArray log;
        for (int i = 0; i < 10; ++i)
            log += QByteArray::fromStdString(FormatLogLine(i, 100 + i));
        test::MakeLogAndLinks(QDir(dir.path()), log, R"({"started":{"local":"2026-12-18T02:02:03.456+01:00"}})",
                              "2.50\t2026-12-18T01:02:05.956Z\tgate\r\n");
    }
    QString Refusal(const char* option, const char* logRole) const
    {
        return "vesk: " + test::RefusalOf(GetParam(), QDir(dir.path()), option, logRole) + "\n";
    }
};

TEST_P(OutputThatIsInput, IsRefusedByExportAndPlotWithNothingWritten)
{
    const QDir folder(dir.path());
    const auto before = test::FolderBytes(folder);
    const QString output = test::OutputIn(GetParam(), folder);
    EXPECT_EQ(Run({"--export", "run.txt", "--csv", output}), 2);
    EXPECT_EQ(err, Refusal("--csv", "the log being exported").replace(dir.path(), "@"));
    EXPECT_EQ(test::FolderBytes(folder), before);
    EXPECT_EQ(Run({"--plot", "run.txt", "--png", output}), 2);
    EXPECT_EQ(err, Refusal("--png", "the log being drawn").replace(dir.path(), "@"));
    EXPECT_EQ(test::FolderBytes(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputThatIsInput, ::testing::ValuesIn(test::kOutputsThatAreInputs),
                         test::RowName());

// The same folder's other names are free: the refusal is no wider than the
// family.
TEST_F(OutputThatIsInput, AnotherNameBesideTheLogIsWritten)
{
    EXPECT_EQ(Run({"--export", "run.txt", "--csv", "run.txt.csv"}), 0) << err.toStdString();
    EXPECT_EQ(Run({"--plot", "run.txt", "--png", "run.txt.png"}), 0) << err.toStdString();
}

} // namespace
} // namespace vesk
