// `vesk --plot` as scripts run it: a child process without a display.
#include "app/whole_run/whole_run_image.h"
#include "app/whole_run/whole_run_log.h"
#include "measurement/log/log_line.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace vesk {
namespace {

class Plot : public ::testing::Test {
protected:
    // Runs vesk with the arguments, "@" standing for the test's folder.
    int Run(QStringList args)
    {
        for (QString& arg : args)
            arg.replace(QLatin1Char('@'), dir.path());
        QProcess vesk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        vesk.setProcessEnvironment(env);
        vesk.start(QStringLiteral(VESK_PATH), args);
        if (!vesk.waitForFinished(30000))
            vesk.kill();
        err = QString::fromLocal8Bit(vesk.readAllStandardError()).replace(dir.path(), QStringLiteral("@"));
        return vesk.exitStatus() == QProcess::NormalExit ? vesk.exitCode() : -1;
    }
    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Log(int lines) const
    {
        QByteArray text;
        for (int i = 0; i < lines; ++i)
            text += QByteArray::fromStdString(FormatLogLine(i + 0.32, 1500 + 20 * std::sin(i / 3.0)));
        return text;
    }

    QTemporaryDir dir;
    QString err;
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
    Refusal{"SizeNotASize", {"--plot", "@/run.txt", "--png", "@/out.png", "--size=big"}, 2,
            "vesk: bad --size 'big': expected WIDTHxHEIGHT, each 100 to 10000 pixels\n"},
    Refusal{"FromNotANumber", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "1,5"}, 2,
            "vesk: bad --from '1,5': expected a number, and nothing else\n"},
    Refusal{"FromAfterTo", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "9", "--to", "3"}, 2,
            "vesk: --from must be before --to\n"},
    Refusal{"SpanAfterTheLog", {"--plot", "@/run.txt", "--png", "@/out.png", "--from", "1000"}, 1,
            "vesk: @/run.txt: nothing to draw from 1000 s to 19.32 s\n"},
    Refusal{"WithARun", {"--plot", "@/run.txt", "--png", "@/out.png", "--no-window", "--output", "x"}, 2,
            "vesk: --plot takes only --png, --size, --from and --to\n"},
    Refusal{"WithADocument", {"--plot", "@/run.txt", "--png", "@/out.png", "@/run.txt"}, 2,
            "vesk: --plot takes only --png, --size, --from and --to\n"}),
    test::RowName());

// The picture is the engine's chart of the log, pixel for pixel, at the
// size and span asked for.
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
        QImage expected(row.size, QImage::Format_RGB32);
        (void)PaintWholeRun(expected, log.Samples(), row.span, nullptr);
        const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.size(), row.size);
        EXPECT_TRUE(picture == expected);
    }
}

// A FIFO where the run record would be (run.txt.json) is no record: the
// picture comes without clock time and at once, whether or not something
// holds the FIFO open. Run gives up on a vesk that waits and fails the row.
TEST_F(Plot, AFifoInPlaceOfTheRecordHoldsNothing)
{
    Write("run.txt", Log(30));
    WholeRunLog log(dir.filePath("run.txt").toStdString());
    ASSERT_EQ(log.Refresh(), LogReader::Change::Reread); // before the FIFO: no record
    QImage expected(300, 200, QImage::Format_RGB32);
    (void)PaintWholeRun(expected, log.Samples(), std::nullopt, nullptr);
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
    QImage expected(300, 200, QImage::Format_RGB32);
    (void)PaintWholeRun(expected, log.Samples(), std::nullopt, nullptr);
    EXPECT_TRUE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32) == expected);

    EXPECT_EQ(Run({"--plot", "@/run.txt", "--png", "/dev/full"}), 1);
    EXPECT_EQ(err.toStdString(), "vesk: cannot write /dev/full: No space left on device\n");
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
}

} // namespace
} // namespace vesk
