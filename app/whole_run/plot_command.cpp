#include "app/whole_run/plot_command.h"

#include "app/whole_run/whole_run_image.h"
#include "app/whole_run/whole_run_log.h"
#include "common/number_format.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <vector>

namespace vesk {

bool PlotLogToPng(const PlotRequest& request, std::string* error)
{
    WholeRunLog log(request.log);
    if (log.Refresh() == LogReader::Change::Unreadable) {
        *error = "cannot read " + request.log + ": " + log.Reader().Error();
        return false;
    }
    const RunSamples samples = log.Samples();
    if (samples.count == 0) {
        *error = request.log + " holds no log line";
        if (log.Reader().Skipped() > 0)
            *error += " (" + Counted(log.Reader().Skipped(), "line is", "lines are") + " not log lines)";
        return false;
    }
    std::optional<TimeSpan> span;
    if (request.from || request.to)
        span = TimeSpan{request.from.value_or(samples.time[0]), request.to.value_or(samples.time[samples.count - 1])};
    QImage image(request.width, request.height, QImage::Format_RGB32);
    WholeRunCache cache;
    (void)PaintWholeRun(image, samples, span, &cache);
    // Whole or not at all: a reader never meets half a picture.
    QSaveFile file(QString::fromStdString(request.png));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = "cannot write " + request.png + ": " + file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.commit()) {
        const QString reason = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        *error = "cannot write " + request.png + ": " + reason.toStdString();
        return false;
    }
    return true;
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
    qInstallMessageHandler(KeepSeriousMessages);
    // Fonts need an application object; the offscreen platform needs no display.
    std::vector<char*> args{argc > 0 ? argv[0] : const_cast<char*>("vesk"), const_cast<char*>("-platform"),
                            const_cast<char*>("offscreen")};
    int count = static_cast<int>(args.size());
    QGuiApplication app(count, args.data());
    std::string error;
    if (!PlotLogToPng(request, &error)) {
        std::fprintf(stderr, "vesk: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace vesk
