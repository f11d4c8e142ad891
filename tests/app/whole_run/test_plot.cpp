// `vesk --plot` as scripts run it: a child process without a display.
#include "app/whole_run/plot_command.h"
#include "app/whole_run/whole_run_image.h"
#include "app/whole_run/whole_run_log.h"
#include "measurement/log/log_line.h"
#include "tests/support/child_vesk.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace vesk {
namespace {

class Plot : public test::ChildVeskTest {
protected:
    QByteArray Log(int lines) const
    {
        QByteArray text;
        for (int i = 0; i < lines; ++i)
            text += QByteArray::fromStdString(FormatLogLine(i + 0.32, 1500 + 20 * std::sin(i / 3.0)));
        return text;
    }
};

struct Refusal {
    const char* name;
    QStringList args;
    int status;
    const char* message; // the whole of standard error
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class PlotRefusal : public Plot, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PlotRefusal, SaysWhyWritesNoPictureAndEndsWithItsStatus)
{
    Write("empty.txt", "");
    Write("notes.txt", "first\nsecond\n");
    Write("run.txt", Log(20));
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.txt").toLocal8Bit().constData(), 0600), 0); // no writer, ever
    const Refusal& r = GetParam();
    EXPECT_EQ(Run(r.args), r.status);
    EXPECT_EQ(err.toStdString(), r.message);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotRefusal, ::testing::Values(
    Refusal{"MissingLog", {"--plot", "@/none.txt", "--png", "@/out.png"}, 1,
            "vesk: cannot read @/none.txt: No such file or directory\n"},
    Refusal{"EmptyLog", {"--plot", "@/empty.txt", "--png", "@/out.png"}, 1, "vesk: @/empty.txt holds no log line\n"},
    Refusal{"NotALog", {"--plot", "@/notes.txt", "--png", "@/out.png"}, 1,
            "vesk: @/notes.txt holds no log line (2 lines are not log lines)\n"},
    Refusal{"AFifoWithoutWriter", {"--plot", "@/pipe.txt", "--png", "@/out.png"}, 1,
            "vesk: cannot read @/pipe.txt: not a regular file\n"},
    Refusal{"AFolder", {"--plot", "@", "--png", "@/out.png"}, 1, "vesk: cannot read @: not a regular file\n"},
    Refusal{"PictureNowhere", {"--plot", "@/run.txt", "--png", "@/no/out.png"}, 1,
            "vesk: cannot write @/no/out.png: No such file or directory\n"},
    Refusal{"NoPicture", {"--plot", "@/run.txt"}, 2, "vesk: --plot needs --png FILE: the picture to write\n"},
    Refusal{"NoLog", {"--png", "@/out.png"}, 2, "vesk: --png needs --plot LOG\n"},
    Refusal{"SizeTooSmall", {"--plot", "@/run.txt", "--png", "@/out.png", "--size", "99x500"}, 2,
            "vesk: bad --size '99x500': expected WIDTHxHEIGHT, each 100 to 10000 pixels\n"},
    Refusal{"SizeTooSmallForTheLabels", {"--plot", "@/run.txt", "--png", "@/out.png", "--size", "100x100"}, 2,
            "vesk: --size 100x100 is too small: the chart's labels would run into each other\n"},
    Refusal{"SizeNotASize", {"--plot", "@/run.txt", "--png", "@/out.png", "--size=big"}, 2,
            "vesk: bad --size 'big': expected WIDTHxHEIGHT, each 100 to 10000 pixels\n"},
    Refusal{"FromNotANumber", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "1,5"}, 2,
            "vesk: bad --from '1,5': expected a number, and nothing else\n"},
    Refusal{"FromAfterTo", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "9", "--to", "3"}, 2,
            "vesk: --from must be before --to\n"},
    Refusal{"SpanAfterTheLog", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "1000"}, 1,
            "vesk: @/run.txt: nothing to draw from 1000 s to 19.32 s\n"},
    Refusal{"WithARun", {"--plot", "@/run.txt", "--png", "@/out.png", "--no-window", "--output", "x"}, 2,
            "vesk: --plot takes only --png, --size, --from, --to and --clock\n"},
    Refusal{"WithADocument", {"--plot", "@/run.txt", "--png", "@/out.png", "@/run.txt"}, 2,
            "vesk: --plot takes only --png, --size, --from, --to and --clock\n"}),
    test::RowName());

// A picture without its heading: the chart under it.
QImage ChartPart(const QImage& picture)
{
    const int band = HeadingHeight(picture.width(), picture.height());
    return picture.copy(0, band, picture.width(), picture.height() - band);
}

// The picture is the log's name over the engine's chart of the log, pixel
// for pixel, at the size and span asked for; the chart is the one the
// window draws at the size left under the name.
TEST_F(Plot, DrawsWhatTheWindowDraws)
{
    Write("run.txt", Log(300) + "not a line\r\n");
    WholeRunLog log(dir.filePath("run.txt").toStdString());
    ASSERT_EQ(log.Refresh(), LogReader::Change::Reread);
    const struct {
        QStringList extra;
        QSize size;
        std::optional<TimeSpan> span;
    } rows[] = {
        {{}, QSize(1600, 900), std::nullopt},
        {{"--size", "640x415"}, QSize(640, 415), std::nullopt},
        {{"--size", "500x300", "--from", "100", "--to", "150.5"}, QSize(500, 300), TimeSpan{100, 150.5}},
        {{"--size", "500x300", "--from=250"}, QSize(500, 300), TimeSpan{250, 299.32}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extra.join(' ').toStdString());
        ASSERT_EQ(Run(QStringList{"--plot", "@/run.txt", "--png", "@/out.png"} + row.extra), 0) << err.toStdString();
        EXPECT_EQ(err.toStdString(), "");
        const QImage expected = DrawPlotPicture(row.size, log.Samples(), row.span, std::nullopt, "run.txt").image;
        const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.size(), row.size);
        EXPECT_TRUE(picture == expected);
        QImage window(row.size.width(), row.size.height() - HeadingHeight(row.size.width(), row.size.height()),
                      QImage::Format_RGB32);
        (void)PaintWholeRun(window, log.Samples(), row.span, nullptr);
        EXPECT_TRUE(ChartPart(picture) == window);
    }
}

// --clock: the time axis on this machine's clock from the record's Start,
// the same chart as the window's with its clock time chosen, under the
// log's name and Start; without a record, seconds and a note why.
TEST_F(Plot, ClockTimeFromTheRecordOrSecondsWithANote)
{
    Write("run.txt", Log(300));
    const QStringList args{"--plot", "@/run.txt", "--png", "@/out.png", "--size", "640x415", "--clock"};
    ASSERT_EQ(Run(args), 0) << err.toStdString();
    EXPECT_EQ(err.toStdString(),
              "vesk: the run record @/run.txt.json is missing: the time axis is in seconds since Start\n");
    Write("run.txt.json", R"({"started": {"local": 1}})");
    ASSERT_EQ(Run(args), 0) << err.toStdString();
    EXPECT_EQ(err.toStdString(), "vesk: the run record @/run.txt.json is unreadable (started.local 1: expected an "
                                 "instant such as \"2026-12-15T13:05:01.123+01:00\"): the time axis is in seconds "
                                 "since Start\n");
    WholeRunLog plain(dir.filePath("run.txt").toStdString());
    (void)plain.Refresh();
    EXPECT_TRUE(QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32) ==
                DrawPlotPicture(QSize(640, 415), plain.Samples(), std::nullopt, std::nullopt, "run.txt").image);

    Write("run.txt.json", R"({"started": {"local": "2026-12-18T23:58:30.000+01:00"}, "settings": {"interval_s": 1}})");
    for (const QStringList& span : {QStringList{}, QStringList{"--from", "100", "--to", "150.5"}}) {
        SCOPED_TRACE(span.join(' ').toStdString());
        ASSERT_EQ(Run(args + span), 0) << err.toStdString();
        EXPECT_EQ(err.toStdString(), "");
        WholeRunLog log(dir.filePath("run.txt").toStdString());
        (void)log.Refresh();
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const auto clock = log.Clock(zone);
        ASSERT_TRUE(clock.has_value());
        std::optional<TimeSpan> shown;
        if (!span.isEmpty())
            shown = TimeSpan{100, 150.5};
        const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(picture == DrawPlotPicture(QSize(640, 415), log.Samples(), shown, clock,
                                               PlotHeading(log.Path(), log.Start().started, zone))
                                   .image);
        QImage window(640, 415 - HeadingHeight(640, 415), QImage::Format_RGB32);
        (void)PaintWholeRun(window, log.Samples(), shown, nullptr, clock);
        EXPECT_TRUE(ChartPart(picture) == window);
        EXPECT_FALSE(ChartPart(picture) == DrawPlotPicture(QSize(640, 415), log.Samples(), shown, std::nullopt,
                                                           "run.txt").image.copy(0, HeadingHeight(640, 415), 640,
                                                                                 window.height()))
            << "the clock's axis differs from the seconds'";
    }
}

// Notes beside the log are marked at their times, with their texts: the
// picture is the chart drawn with them, and a line of the notes' colour
// stands at the note's column where the picture without notes has none.
TEST_F(Plot, MarksNotesAtTheirTimesWithTheirTexts)
{
    Write("run.txt", Log(300));
    ASSERT_EQ(Run({"--plot", "@/run.txt", "--png", "@/plain.png", "--size", "640x415"}), 0) << err.toStdString();
    Write("run.txt.notes", "100.000\t2026-12-18T01:02:03.000Z\tsample heated\r\n");
    ASSERT_EQ(Run({"--plot", "@/run.txt", "--png", "@/out.png", "--size", "640x415"}), 0) << err.toStdString();
    WholeRunLog log(dir.filePath("run.txt").toStdString());
    (void)log.Refresh();
    ASSERT_EQ(log.Notes().size(), 1u);
    const PlotPicture expected = DrawPlotPicture(QSize(640, 415), log.Samples(), std::nullopt, std::nullopt, "run.txt");
    const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
    const QImage plain = QImage(dir.filePath("plain.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(picture == expected.image);
    const WholeRunLayout& l = expected.layout;
    const int x = static_cast<int>((100 - l.xMin) * l.xScale + l.xOrg);
    const int band = HeadingHeight(640, 415);
    const QRgb note = qRgb(kNoteColour & 0xFF, (kNoteColour >> 8) & 0xFF, kNoteColour >> 16);
    EXPECT_EQ(picture.pixel(x, band + l.frame.top + 7), note) << "the line at 100 s";
    EXPECT_EQ(picture.pixel(x, band + (l.frame.top + l.frame.bottom) / 2 + 1) == note ||
                  picture.pixel(x, band + (l.frame.top + l.frame.bottom) / 2 + 4) == note,
              true)
        << "dashed down the chart";
    const QRect text(x + 6, band + l.frame.top, 120, 16);
    EXPECT_FALSE(picture.copy(text) == plain.copy(text)) << "the note's text beside its flag";
    int noteColoured = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int col = 0; col < plain.width(); ++col)
            noteColoured += plain.pixel(col, y) == note ? 1 : 0;
    EXPECT_EQ(noteColoured, 0);
}

TEST(PlotHeadingTest, NamesTheLogAndItsStartOnTheClock)
{
    const QDateTime started = QDateTime::fromString("2026-12-18T22:58:30.000Z", Qt::ISODateWithMs);
    EXPECT_EQ(PlotHeading("/data/run.txt", started, QTimeZone("Europe/Berlin")).toStdString(),
              "run.txt, started 2026-12-18T23:58:30+01:00");
    EXPECT_EQ(PlotHeading("/data/run.txt", QDateTime(), QTimeZone("Europe/Berlin")).toStdString(), "run.txt");
}

// A FIFO where the run record would be (run.txt.json) is no record: the
// picture comes without clock time and at once, whether or not something
// holds the FIFO open. Run gives up on a vesk that waits and fails the row.
TEST_F(Plot, AFifoInPlaceOfTheRecordHoldsNothing)
{
    Write("run.txt", Log(30));
    WholeRunLog log(dir.filePath("run.txt").toStdString());
    ASSERT_EQ(log.Refresh(), LogReader::Change::Reread); // before the FIFO: no record
    const QImage expected = DrawPlotPicture(QSize(300, 200), log.Samples(), std::nullopt, std::nullopt, "run.txt").image;
    const QByteArray record = dir.filePath("run.txt.json").toLocal8Bit();
    ASSERT_EQ(::mkfifo(record.constData(), 0600), 0);
    for (const bool withWriter : {false, true}) {
        SCOPED_TRACE(withWriter ? "a writer that never writes" : "no writer");
        const int writer = withWriter ? ::open(record.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(writer >= 0, withWriter);
        const int status = Run({"--plot", "@/run.txt", "--png", "@/out.png", "--size", "300x200"});
        if (writer >= 0)
            ::close(writer);
        ASSERT_EQ(status, 0) << err.toStdString();
        EXPECT_EQ(err.toStdString(), "");
        EXPECT_TRUE(QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32) == expected);
        ASSERT_TRUE(QFile::remove(dir.filePath("out.png")));
    }
}

// A pipe or a device is written as it is: a picture renamed over it would
// put a file in its place (as root, in place of /dev/full). A FIFO first, so
// that a regression fails there and leaves /dev/full alone.
TEST_F(Plot, WritesIntoPipesAndDevicesInsteadOfReplacingThem)
{
    Write("run.txt", Log(30));
    const QByteArray fifo = dir.filePath("pipe.png").toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK); // the picture fits the pipe's buffer
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Run({"--plot", "@/run.txt", "--png", "@/pipe.png", "--size", "300x200"}), 0) << err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    ASSERT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
    QByteArray png(1 << 16, '\0');
    const ssize_t got = ::read(reader, png.data(), png.size());
    ::close(reader);
    ASSERT_GT(got, 0);
    png.resize(got);
    WholeRunLog log(dir.filePath("run.txt").toStdString());
    (void)log.Refresh();
    const QImage expected = DrawPlotPicture(QSize(300, 200), log.Samples(), std::nullopt, std::nullopt, "run.txt").image;
    EXPECT_TRUE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32) == expected);

    EXPECT_EQ(Run({"--plot", "@/run.txt", "--png", "/dev/full"}), 1);
    EXPECT_EQ(err.toStdString(), "vesk: cannot write /dev/full: No space left on device\n");
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
}

} // namespace
} // namespace vesk
