#include "app/whole_run/whole_run_image.h"

#include "chart/image_dc.h"
#include "chart/selected_object.h"

#include <QPainter>

#include <cmath>

namespace vesk {

namespace {

// The heading's cell height at text scale 1: the chart's titles are 15.
constexpr int kHeadingCell = 15;

int HeadingCell(int width, int height)
{
    return static_cast<int>(std::lround(kHeadingCell * WholeRunTextScale(width, height)));
}

} // namespace

WholeRunLayout PaintWholeRun(QImage& image, const RunSamples& samples, const std::optional<TimeSpan>& span,
                             WholeRunCache* cache, const std::optional<ClockAxis>& clock, bool noteTexts)
{
    image.fill(Qt::white);
    CImageDC dc(&image);
    const WholeRunLook look{WholeRunTextScale(image.width(), image.height()), clock, noteTexts};
    return DrawWholeRun(&dc, WholeRunArea(image.width(), image.height()), samples, span, cache, look);
}

int HeadingHeight(int width, int height)
{
    return HeadingCell(width, height) + 8;
}

PlotPicture DrawPlotPicture(QSize size, const RunSamples& samples, const std::optional<TimeSpan>& span,
                            const std::optional<ClockAxis>& clock, const QString& heading)
{
    PlotPicture picture;
    const int band = HeadingHeight(size.width(), size.height());
    QImage chart(size.width(), size.height() - band, QImage::Format_RGB32);
    picture.image = QImage(size, QImage::Format_RGB32);
    if (chart.isNull() || picture.image.isNull()) {
        picture.image = QImage();
        return picture;
    }
    WholeRunCache cache;
    picture.layout = PaintWholeRun(chart, samples, span, &cache, clock, true);
    picture.image.fill(Qt::white);
    {
        CImageDC dc(&picture.image);
        CFont font(StrokeFont(HeadingCell(size.width(), size.height()), 0, FF_SWISS, "Swiss"));
        const SelectedObject selected(dc, font);
        dc.SetBkMode(TRANSPARENT);
        RECT line{0, 2, size.width(), band};
        const QByteArray text = heading.toUtf8();
        dc.DrawText(text.constData(), -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    QPainter painter(&picture.image);
    painter.drawImage(0, band, chart);
    return picture;
}

} // namespace vesk
