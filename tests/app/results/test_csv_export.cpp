// A log turned into CSV rows: one row per log line, its texts unchanged,
// its instants from the record's start, and each note on its row.
#include "app/results/csv_export.h"

#include "measurement/log/line_splitter.h"
#include "measurement/log/log_line.h"
#include "measurement/log/log_reader.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

class CsvExportTest : public ::testing::Test {
protected:
    void SetUp() override { path = dir.filePath(QStringLiteral("run.txt")).toStdString(); }

    void WriteLog(const QByteArray& text)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The CSV in lines, without their CR LF; the pieces are joined as a file would be.
    QStringList Export(const CsvExport& request, CsvOutcome* outcome = nullptr)
    {
        std::string csv;
        const CsvOutcome o = ExportCsv(path, request, [&csv](std::string_view piece) {
            csv += piece;
            return true;
        });
        if (outcome)
            *outcome = o;
        EXPECT_TRUE(csv.empty() || csv.ends_with("\r\n"));
        QStringList lines = QString::fromStdString(csv).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    std::string path;
};

// Every log line a row, with the numbers as logged (not as a double would
// print them), whatever else the file holds; a line still being written is left out.
TEST_F(CsvExportTest, EveryLogLineIsOneRowWithItsOwnTexts)
{
    QByteArray log;
    for (int i = 0; i < 2500; ++i) // more than one piece of reading and writing
        log += QByteArray::fromStdString(FormatLogLine(i + 0.07, 1500 + std::sin(i) * 1e-3));
    log += "not a log line\r\n";
    log += "2600.00\ts\tnan\tOhm\r\n";
    log += "2600.50\ts\t1.5e+003\tOhm\r\n";
    log += "2601.00\ts\t15";
    WriteLog(log);
    CsvOutcome outcome;
    const QStringList rows = Export(CsvExport{}, &outcome);
    ASSERT_EQ(rows.size(), 2503);
    EXPECT_EQ(outcome.rows, 2502u);
    EXPECT_EQ(outcome.lines, 2502u);
    EXPECT_EQ(rows[0], "time_utc,time_local,elapsed_s,resistance_ohm,note");
    const QStringList logLines = QString::fromLatin1(log).split(QStringLiteral("\r\n"));
    for (int i = 0; i < 2500; ++i) {
        const QStringList fields = logLines[i].split(QLatin1Char('\t'));
        ASSERT_EQ(rows[i + 1], QStringLiteral(",,%1,%2,").arg(fields[0], fields[2])) << i;
    }
    EXPECT_EQ(rows[2501], ",,2600.00,nan,");
    EXPECT_EQ(rows[2502], ",,2600.50,1.5e+003,");
}

TEST_F(CsvExportTest, TimeColumnsAreTheStartPlusTheSecondsToTheMillisecond)
{
    WriteLog("0.00\ts\t1\tOhm\r\n1.25\ts\t2\tOhm\r\n86400.01\ts\t3\tOhm\r\n1000000.99\ts\t4\tOhm\r\n");
    CsvExport request;
    request.started = QDateTime::fromString(QStringLiteral("2026-12-18T02:02:03.456+01:00"), Qt::ISODateWithMs);
    request.zone = QTimeZone(QByteArrayLiteral("America/New_York"));
    const QStringList rows = Export(request);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1], "2026-12-18T01:02:03.456Z,2026-12-17T20:02:03.456-05:00,0.00,1,");
    EXPECT_EQ(rows[2], "2026-12-18T01:02:04.706Z,2026-12-17T20:02:04.706-05:00,1.25,2,");
    EXPECT_EQ(rows[3], "2026-12-19T01:02:03.466Z,2026-12-18T20:02:03.466-05:00,86400.01,3,");
    EXPECT_EQ(rows[4], "2026-12-29T14:48:44.446Z,2026-12-29T09:48:44.446-05:00,1000000.99,4,");
}

// A note goes on the first sample at or after it, the last sample taking
// those after the end; the span keeps rows, not notes of other rows.
TEST_F(CsvExportTest, NotesGoOnTheFirstSampleAtOrAfterThem)
{
    WriteLog("0.00\ts\t1\tOhm\r\n1.00\ts\t2\tOhm\r\n2.00\ts\t3\tOhm\r\n5.00\ts\t4\tOhm\r\n");
    CsvExport request;
    request.notes = {{-3, "", "before Start"}, {0.5, "", "gate, \"opened\""}, {1, "", "at one"},
                     {1.5, "", "x"},           {2.5, "", "y"},                {9, "", "after the end"}};
    const QStringList all = Export(request);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[1], ",,0.00,1,before Start");
    EXPECT_EQ(all[2], ",,1.00,2,\"gate, \"\"opened\"\"; at one\"");
    EXPECT_EQ(all[3], ",,2.00,3,x");
    EXPECT_EQ(all[4], ",,5.00,4,y; after the end");
    request.from = 1.5;
    request.to = 4;
    EXPECT_EQ(Export(request), QStringList({"time_utc,time_local,elapsed_s,resistance_ohm,note", ",,2.00,3,x"}));
}

// The export and the chart's reader split lines alike: a log line longer
// than the one cap (a value with 4096 leading zeros) is left out by both,
// and what is left has a row for each sample the chart has.
TEST_F(CsvExportTest, ALinePastTheCapIsLeftOutAsTheChartLeavesIt)
{
    const std::string longValue = std::string(kMaxLineBytes, '0') + "15";
    WriteLog(QByteArray::fromStdString(FormatLogLine(0, 1) + "1.00\ts\t" + longValue + "\tOhm\r\n" +
                                       FormatLogLine(2, 3)));
    double t = 0, v = 0;
    ASSERT_TRUE(ParseLogLine("1.00\ts\t" + longValue + "\tOhm", t, v)) << "a log line but for its length";
    const QStringList rows = Export(CsvExport{});
    EXPECT_EQ(rows, QStringList({"time_utc,time_local,elapsed_s,resistance_ohm,note", ",,0.00,1,", ",,2.00,3,"}));
    LogReader reader(path);
    ASSERT_EQ(reader.Poll(), LogReader::Change::Reread);
    EXPECT_EQ(reader.Size(), static_cast<std::size_t>(rows.size() - 1));
}

// A note that a spreadsheet would run opens as text; one that it reads as
// written stays so.
TEST_F(CsvExportTest, NotesThatWouldBeFormulasOpenAsText)
{
    WriteLog("0.00\ts\t1\tOhm\r\n1.00\ts\t2\tOhm\r\n");
    CsvExport request;
    request.notes = {{0, "", "=HYPERLINK(\"http://example.com\",\"click\")"}, {1, "", "-5 V bias"}};
    EXPECT_EQ(Export(request), QStringList({"time_utc,time_local,elapsed_s,resistance_ohm,note",
                                            ",,0.00,1,\"'=HYPERLINK(\"\"http://example.com\"\",\"\"click\"\")\"",
                                            ",,1.00,2,-5 V bias"}));
}

TEST_F(CsvExportTest, NothingInTheSpanOrNoFileWritesNothing)
{
    WriteLog("0.00\ts\t1\tOhm\r\n1.00\ts\t2\tOhm\r\n");
    CsvExport request;
    request.from = 0.2;
    request.to = 0.8;
    CsvOutcome outcome;
    EXPECT_TRUE(Export(request, &outcome).isEmpty());
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.lines, 2u);
    path = dir.filePath(QStringLiteral("missing.txt")).toStdString();
    EXPECT_TRUE(Export(CsvExport{}, &outcome).isEmpty());
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.error, "No such file or directory");
}

} // namespace
} // namespace vesk
