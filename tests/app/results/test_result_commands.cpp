// `vesk --stats` and `vesk --export` as scripts run them: the real program,
// its standard output, standard error and exit status.
#include "measurement/log/log_line.h"
#include "measurement/log/read_limit.h"
#include "tests/support/child_vesk.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace vesk {
namespace {

// Times print in UTC, the same everywhere.
class ResultCommand : public test::ChildVeskTest {
protected:
    // Two copies of one ten-line log: run.txt has a run record and a note beside it, bare.txt has
    // neither. A test picks one or the other to have the instants known or unknown.
    void SetUp() override
    {
        // The child's local zone is UTC, so time_local ends in +00:00 even though the record below
        // was started at +01:00. Without this the expected rows would depend on the machine's
        // zone.
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        QByteArray log;
        // Sample i lies at i seconds with 100 + i Ohm, so the expected values can be worked out by
        // hand: the row at 3 s reads 103.
        for (int i = 0; i < 10; ++i)
            log += QByteArray::fromStdString(FormatLogLine(i, 100 + i));
        Write("run.txt", log);
        // 02:02:03.456+01:00 is 01:02:03.456Z, which puts the sample at 2 s at 01:02:05.456Z.
        Write("run.txt.json", R"({"started":{"local":"2026-12-18T02:02:03.456+01:00"},"settings":{"interval_s":1}})");
        // The note falls between two samples, at 2.50 s, and holds both a comma and quotes, so an
        // export has to choose a row for it and quote the field.
        Write("run.txt.notes", "2.50\t2026-12-18T01:02:05.956Z\tgate, \"opened\"\r\n");
        Write("bare.txt", log);
    }
};

TEST_F(ResultCommand, ExportsToAFileOrStandardOutput)
{
    // Both ends of the span are included: from 2 to 3 gives the rows at 2.00 and at 3.00. The two
    // options are also spelled differently on purpose, one with a space and one with an equals
    // sign.
    EXPECT_EQ(Run({"--export", "@/run.txt", "--csv", "@/out.csv", "--from", "2", "--to=3"}), 0);
    // The note of 2.50 s stands in the row at 3.00 s, the first sample after it, and not in the
    // nearer-looking row before. Its quotes are doubled inside the quoted field.
    const QByteArray csv = "time_utc,time_local,elapsed_s,resistance_ohm,note\r\n"
                           "2026-12-18T01:02:05.456Z,2026-12-18T01:02:05.456+00:00,2.00,102,\r\n"
                           "2026-12-18T01:02:06.456Z,2026-12-18T01:02:06.456+00:00,3.00,103,\"gate, \"\"opened\"\"\"\r\n";
    EXPECT_EQ(Read("out.csv"), csv);
    EXPECT_EQ(err, "");
    // A finished export leaves no temporary behind either. System widens the listing to broken
    // links and special files.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::AllEntries | QDir::System), QStringList());
    EXPECT_EQ(Run({"--export", "@/run.txt", "--csv", "-", "--from", "2", "--to", "3"}), 0);
    EXPECT_EQ(out, csv);
    // Without a record: the rows all the same, their time columns empty, and one line to say so.
    EXPECT_EQ(Run({"--to", "0", "--export", "@/bare.txt", "--csv", "-"}), 0);
    // The two leading commas are the empty time columns; elapsed time and resistance need no
    // record. The exit status stays 0, so a script has to read standard error to learn of the gap.
    EXPECT_EQ(out, "time_utc,time_local,elapsed_s,resistance_ohm,note\r\n,,0.00,100,\r\n");
    EXPECT_EQ(err, "vesk: the run record @/bare.txt.json is missing: the time columns are empty\n");
    // A record cut off in the middle: these are 13 bytes and the inner object is still open, which
    // is what the message below reports.
    Write("bare.txt.json", R"({"started": {)");
    EXPECT_EQ(Run({"--to", "0", "--export", "@/bare.txt", "--csv", "-"}), 0);
    EXPECT_EQ(out, "time_utc,time_local,elapsed_s,resistance_ohm,note\r\n,,0.00,100,\r\n");
    EXPECT_EQ(err, "vesk: the run record @/bare.txt.json is unreadable (the file ends at byte 13 inside an object): "
                   "the time columns are empty\n");
}

// One row for each refusal. The arguments are given as Run takes them, with @ for the test's
// folder, and the messages use the same sign.
struct Refusal {
    const char* name;
    QStringList args;
    // 2 when the command line is wrong in itself, 1 when it is well formed but a file or the
    // chosen span lets it down.
    int status;
    const char* message; // the whole of standard error
};

// GoogleTest finds this through the namespace of Refusal and prints the row's name in its output
// instead of the raw bytes of the struct, so it has to stay in the same namespace.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ExportRefusal : public ResultCommand, public ::testing::WithParamInterface<Refusal> {};

// A refusal leaves the file that was there as it was, and no temporary.
TEST_P(ExportRefusal, SaysWhyAndLeavesTheOutputAsItWas)
{
    // The output exists beforehand, so a command that emptied it before finding its mistake would
    // be caught by the comparison at the end.
    Write("out.csv", "earlier\r\n");
    // Serves two rows: as an output that is itself a folder, and as the parent of a folder "no"
    // that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const Refusal& r = GetParam();
    EXPECT_EQ(Run(r.args), r.status);
    EXPECT_EQ(err.toStdString(), r.message);
    EXPECT_EQ(Read("out.csv"), "earlier\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::AllEntries | QDir::System), QStringList());
}

// The first eight rows fail on the command line alone, with status 2. The last four get as far as
// the files, with status 1: the log ends at 9 s, for example, so a span from 20 s is valid but
// empty.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ExportRefusal,
    ::testing::Values(
        Refusal{"NoLog", {"--export"}, 2, "vesk: option --export needs a value\n"},
        Refusal{"EmptyLog", {"--export", "", "--csv", "@/out.csv"}, 2, "vesk: --export needs a log file\n"},
        Refusal{"NoCsv",
                {"--export", "@/run.txt"},
                2,
                "vesk: --export needs --csv FILE: the CSV file to write (- for standard output)\n"},
        Refusal{"CsvAlone", {"--csv", "@/out.csv"}, 2, "vesk: --csv needs --export LOG\n"},
        Refusal{"FromNotBeforeTo",
                {"--export", "@/run.txt", "--csv", "@/out.csv", "--from", "5", "--to", "5"},
                2,
                "vesk: --from must be before --to\n"},
        Refusal{"BadNumber",
                {"--export", "@/run.txt", "--csv", "@/out.csv", "--from", "2abc"},
                2,
                "vesk: bad --from '2abc': expected a number, and nothing else\n"},
        Refusal{"PlotOption",
                {"--export", "@/run.txt", "--csv", "@/out.csv", "--size", "200x200"},
                2,
                "vesk: --export takes only --csv, --from and --to\n"},
        Refusal{"BothAtOnce",
                {"--export", "@/run.txt", "--csv", "@/out.csv", "--stats", "@/run.txt"},
                2,
                "vesk: --stats and --export exclude each other: one at a time\n"},
        Refusal{"MissingLog",
                {"--export", "@/none.txt", "--csv", "@/out.csv"},
                1,
                "vesk: cannot read @/none.txt: No such file or directory\n"},
        Refusal{"NothingInSpan",
                {"--export", "@/run.txt", "--csv", "@/out.csv", "--from", "20"},
                1,
                "vesk: @/run.txt: nothing to export from 20 s\n"},
        Refusal{"UnwritableOut",
                {"--export", "@/run.txt", "--csv", "@/folder/no/out.csv"},
                1,
                "vesk: cannot write @/folder/no/out.csv: No such file or directory\n"},
        Refusal{"OutIsAFolder",
                {"--export", "@/run.txt", "--csv", "@/folder"},
                1,
                "vesk: cannot write @/folder: Is a directory\n"}),
    test::RowName());

TEST_F(ResultCommand, StatsAsTextAndJson)
{
    // No sample lies at 8.5 s, so the span ends with the one at 8 s: eight samples, 101 to 108
    // Ohm.
    EXPECT_EQ(Run({"--stats", "@/run.txt", "--from", "1", "--to", "8.5"}), 0);
    EXPECT_EQ(err, "");
    // The squared distances from the mean of 104.5 add up to 42; divided by n - 1 = 7 that is 6,
    // whose root is 2.44949. Dividing by n would give 2.29129. The drift is 1 Ohm each second,
    // hence 3600 Ohm/h.
    EXPECT_EQ(out.toStdString(), "8 samples, 0 without a value\n"
                                 "First: 1.00 s (2026-12-18T01:02:04.456Z)\n"
                                 "Last: 8.00 s (2026-12-18T01:02:11.456Z)\n"
                                 "Gaps: 0\n"
                                 "Minimum: 101 Ohm at 1.00 s (2026-12-18T01:02:04.456Z)\n"
                                 "Maximum: 108 Ohm at 8.00 s (2026-12-18T01:02:11.456Z)\n"
                                 "Mean: 104.5 Ohm\n"
                                 "Standard deviation: 2.44949 Ohm\n"
                                 "Drift: 3600 Ohm/h\n");
    // All ten samples this time, 100 to 109 Ohm. Their mean is 104.5 as well, so the sample count
    // and the maximum at 9 s are what tell this span from the one above.
    EXPECT_EQ(Run({"--stats", "@/bare.txt", "--json"}), 0);
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(o["samples"].toInt(), 10);
    EXPECT_EQ(o["mean_ohm"].toDouble(), 104.5);
    EXPECT_EQ(o["max_s"].toDouble(), 9);
    EXPECT_TRUE(o["start_utc"].isNull() && o["max_utc"].isNull()); // no record: seconds only
    // An empty span is a failure of the data, status 1; the option that does not belong to
    // --stats, below, is one of usage, status 2.
    EXPECT_EQ(Run({"--stats", "@/run.txt", "--from", "20"}), 1);
    EXPECT_EQ(err, "vesk: @/run.txt: no sample from 20 s\n");
    EXPECT_EQ(Run({"--stats", "@/run.txt", "--csv", "-"}), 2);
    EXPECT_EQ(err, "vesk: --stats takes only --from, --to and --json\n");
    EXPECT_EQ(Run({"--json"}), 2);
    EXPECT_EQ(err, "vesk: --json needs --stats LOG\n");
}

// A file larger than the memory could hold its samples in (sparse: it
// costs no disk) is refused by every command at once, exit status 1, and
// nothing is written.
TEST_F(ResultCommand, AFileTooLargeForTheMemoryIsRefusedByEveryCommand)
{
    Write("big.txt", QByteArray::fromStdString(FormatLogLine(0, 1)));
    // The larger of 100 GiB and one byte over the limit, so the file is too large whatever memory
    // the machine has.
    const std::uint64_t size = std::max<std::uint64_t>(std::uint64_t{100} << 30, LargestFileToRead() + 1);
    // Lengthening the file this way leaves a hole after the first line. A file system that cannot
    // hold such a size stops the test here, before the commands run on a small file.
    ASSERT_EQ(::truncate(dir.filePath("big.txt").toLocal8Bit().constData(), static_cast<off_t>(size)), 0);
    const QStringList commands[] = {{"--stats", "@/big.txt"},
                                    {"--plot", "@/big.txt", "--png", "@/out.png"},
                                    {"--export", "@/big.txt", "--csv", "@/out.csv"}};
    for (const QStringList& args : commands) {
        EXPECT_EQ(Run(args), 1) << args.first().toStdString();
        EXPECT_EQ(err.toStdString(), "vesk: cannot read @/big.txt: " + TooLargeText(size) + "\n");
    }
    // The whole folder is compared, so an output or a temporary under any listed name would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"bare.txt", "big.txt", "run.txt", "run.txt.json", "run.txt.notes"}));
}

// A name that holds a line break is printed with it escaped: the message
// stays one line, as a journal reads it.
TEST_F(ResultCommand, ANameWithALineBreakStaysOneLineInEveryMessage)
{
    // The arguments hold a real line break, the messages a backslash and an n. The rows cover a
    // log that cannot be read, an output that cannot be written and a run record that is missing.
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{"--stats", "@/no\nsuch.txt"}, "vesk: cannot read @/no\\nsuch.txt: No such file or directory\n"},
        {{"--export", "@/no\nsuch.txt", "--csv", "-"}, "vesk: cannot read @/no\\nsuch.txt: No such file or directory\n"},
        {{"--plot", "@/no\nsuch.txt", "--png", "@/out.png"},
         "vesk: cannot read @/no\\nsuch.txt: No such file or directory\n"},
        {{"--plot", "@/run.txt", "--png", "@/no\ndir/out.png"},
         "vesk: cannot write @/no\\ndir/out.png: No such file or directory\n"},
        {{"--note", "@/no\nsuch.txt", "text"},
         "vesk: the run record @/no\\nsuch.txt.json is missing: the note's time since Start is unknown\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Run(row.args), 1) << row.args.join(' ').toStdString();
        EXPECT_EQ(err.toStdString(), row.message);
    }
}

} // namespace
} // namespace vesk
