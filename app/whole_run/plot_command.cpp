#include "app/whole_run/plot_command.h"

#include "app/cli/exit_status.h"
#include "app/whole_run/whole_run_image.h"
#include "app/whole_run/whole_run_log.h"
#include "common/number_format.h"
#include "common/printable_name.h"
#include "measurement/log/file_log_storage.h"
#include "measurement/log/output_clash.h"
#include "measurement/log/whole_file_writer.h"
#include "measurement/record/run_record.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace vesk {

namespace {

// The chart is black on white with grey text edges. As 256 greys in a
// palette the same pixels take a quarter of the bytes, and the PNG writer
// does not try every row filter on a palette (they gain nothing there),
// which costs it more than all the rest of a picture. The palette runs from
// white to black: in the other order Qt writes a grey image, with filters.
// Any other colour: the image as it is.
QImage GreyPalette(const QImage& image)
{
    QImage grey = LargePageImage(image.size(), QImage::Format_Indexed8);
    if (grey.isNull())
        return image;
    QList<QRgb> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = qRgb(255 - i, 255 - i, 255 - i);
    grey.setColorTable(greys);
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = grey.scanLine(y);
        // Checked a row at a time, without a branch per pixel.
        QRgb notGrey = 0;
        for (int x = 0, w = image.width(); x < w; ++x) {
            const QRgb p = from[x];
            notGrey |= ((p >> 16) ^ (p >> 8)) | ((p >> 8) ^ p);
            to[x] = static_cast<uchar>(~p);
        }
        if ((notGrey & 0xff) != 0)
            return image;
    }
    return grey;
}

// Packed in memory first (tens of kilobytes): a file that refuses the bytes
// is then the file's error, not one inside the PNG writer. A new name or a
// regular file gets the picture whole or not at all; a pipe, /dev/stdout or
// a device is written as it is (WriteWholeFile).
bool WritePng(const QImage& picture, const std::string& path, std::string* error)
{
    QByteArray png;
    QBuffer buffer(&png);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80); // zlib level 1: a chart packs almost as small, several times faster
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(picture)) {
        *error = "cannot make the picture: " + writer.errorString().toStdString();
        return false;
    }
    FileLogStorage files;
    std::string reason;
    if (!WriteWholeFile(files, path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                        &reason)) {
        *error = "cannot write " + PrintableName(path) + ": " + reason;
        return false;
    }
    return true;
}

// The span asked for; false with the reason when it holds nothing.
bool SpanOfRequest(const PlotRequest& request, const RunSamples& samples, std::optional<TimeSpan>& span,
                   std::string* error)
{
    if (!request.from && !request.to)
        return true;
    span = TimeSpan{request.from.value_or(samples.time[0]), request.to.value_or(samples.time[samples.count - 1])};
    if (span->from < span->to)
        return true;
    *error = PrintableName(request.log) + ": nothing to draw from " + FormatGeneral(span->from) + " s to " +
             FormatGeneral(span->to) + " s";
    return false;
}

// The log as read already.
int DrawLogToPng(const WholeRunLog& log, const PlotRequest& request, std::string* error, std::string* notes,
                 QImage blank = {})
{
    const std::string name = PrintableName(request.log);
    if (!log.Reader().Error().empty()) {
        *error = "cannot read " + name + ": " + log.Reader().Error();
        return 1;
    }
    const RunSamples samples = log.Samples();
    if (samples.count == 0) {
        *error = name + " holds no log line";
        if (log.Reader().Skipped() > 0)
            *error += " (" + Counted(log.Reader().Skipped(), "line is", "lines are") + " not log lines)";
        return 1;
    }
    std::optional<TimeSpan> span;
    if (!SpanOfRequest(request, samples, span, error))
        return 1;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    std::optional<ClockAxis> clock;
    if (request.clock) {
        clock = log.Clock(zone);
        if (!clock)
            *notes += PrintableName(RecordTroubleText(request.log, log.Start())) + ": the time axis is in seconds since Start\n";
    }
    const PlotPicture picture = DrawPlotPicture(QSize(request.width, request.height), samples, span, clock,
                                                PlotHeading(request.log, log.Start().started, zone), std::move(blank));
    if (picture.image.isNull()) {
        *error = "not enough memory for a picture of " + std::to_string(request.width) + "x" +
                 std::to_string(request.height) + " pixels";
        return 1;
    }
    // A chart drawn over itself tells nothing: the size was a bad choice.
    if (!picture.layout.drawn || !picture.layout.labelsApart) {
        *error = "--size " + std::to_string(request.width) + "x" + std::to_string(request.height) +
                 " is too small: the chart's labels would run into each other";
        return 2;
    }
    return WritePng(GreyPalette(picture.image), request.png, error) ? 0 : 1;
}

} // namespace

QString PlotHeading(const std::string& logPath, const QDateTime& started, const QTimeZone& zone)
{
    const QString name = QFileInfo(QString::fromStdString(logPath)).fileName();
    if (!started.isValid())
        return name;
    return QStringLiteral("%1, started %2").arg(name, WithOffset(started.toTimeZone(zone), false));
}

std::string PlotClash(const PlotRequest& request, const std::string& option)
{
    return RefusedOutput(option, request.png, request.log, "the log being drawn");
}

int PlotLogToPng(const PlotRequest& request, std::string* error, std::string* notes)
{
    WholeRunLog log(request.log);
    (void)log.Refresh();
    return DrawLogToPng(log, request, error, notes);
}

namespace {

// Qt's notes on the platform's set-up (no XDG_RUNTIME_DIR over SSH, ...)
// say nothing about the picture; its failures are reported as ours.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vesk: %s\n", qPrintable(message));
}

} // namespace

int RunPlot(const PlotRequest& request, int argc, char** argv)
{
    if (const std::string refused = PlotClash(request, "--png"); !refused.empty()) {
        std::fprintf(stderr, "vesk: %s\n", refused.c_str());
        return ExitCode(ExitStatus::BadOptions);
    }
    qInstallMessageHandler(KeepSeriousMessages);
    // The log is read while Qt starts: neither needs the other, and each
    // takes about half the time of a picture of a long run.
    WholeRunLog log(request.log);
    std::thread reading([&log] { (void)log.Refresh(); });
    // Fonts need an application object; the offscreen platform needs no
    // display, and no OpenGL for drawing into an image.
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    std::vector<char*> args{argc > 0 ? argv[0] : const_cast<char*>("vesk"), const_cast<char*>("-platform"),
                            const_cast<char*>("offscreen")};
    int count = static_cast<int>(args.size());
    QGuiApplication app(count, args.data());
    // The platform is loaded; PNG is built into Qt. Without plugin folders
    // the image writer does not load every image format's plugin (and JPEG's
    // library) to ask whether one writes PNG.
    QCoreApplication::setLibraryPaths({});
    PrepareHeadingFont(QSize(request.width, request.height));
    QImage blank = BlankPlotImage(QSize(request.width, request.height));
    reading.join();
    std::string error, notes;
    const int status = DrawLogToPng(log, request, &error, &notes, std::move(blank));
    if (!notes.empty())
        std::fprintf(stderr, "vesk: %s", notes.c_str());
    if (status != 0)
        std::fprintf(stderr, "vesk: %s\n", error.c_str());
    return status;
}

} // namespace vesk
