/*
 * Draws a run's chart into an image, either alone or under a line of heading. For a picture with a
 * heading, a white image is taken or made, the heading goes into its top band, and the chart is
 * painted into the rows below through a second image over the same memory. Text sizes follow from
 * the image's size. A lack of memory shows as a null image, which has to be tested before anything
 * is painted.
 */
#include "app/whole_run/whole_run_image.h"

#include "chart/font_face.h"
#include "chart/image_dc.h"
#include "chart/selected_object.h"
#include "common/large_pages.h"

#include <cmath>
#include <limits>
#include <utility>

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

// At text scale 1 this is 15 + 8 = 23 rows; a picture no taller than its band comes back without
// an image.
int HeadingHeight(int width, int height)
{
    return HeadingCell(width, height) + 8;
}

QImage LargePageImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    // Rows of whole 32-bit words, as QImage lays out its own.
    const qsizetype bits = QImage::toPixelFormat(format).bitsPerPixel();
    // Rounds up to whole words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2 words, so 8
    // bytes.
    const qsizetype row = ((static_cast<qsizetype>(size.width()) * bits + 31) / 32) * 4;
    // Dividing tests for overflow without causing it; the height is above zero because empty sizes
    // have returned already.
    if (row > std::numeric_limits<qsizetype>::max() / size.height())
        return {};
    const auto bytes = static_cast<std::size_t>(row * size.height());
    auto* data = static_cast<uchar*>(AllocateLargePages(bytes));
    if (data == nullptr)
        return {};
    // QImage does not own memory handed to it, and its cleanup function gets a single pointer.
    // Address and length therefore travel together, and both are released when the last image
    // sharing the pixels goes.
    struct Storage {
        void* data;
        std::size_t bytes;
    };
    auto* storage = new Storage{data, bytes};
    return QImage(
        data, size.width(), size.height(), row, format,
        [](void* info) {
            auto* s = static_cast<Storage*>(info);
            FreeLargePages(s->data, s->bytes);
            delete s;
        },
        storage);
}

QImage BlankPlotImage(QSize size)
{
    QImage image = LargePageImage(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    return image;
}

PlotPicture DrawPlotPicture(QSize size, const RunSamples& samples, const std::optional<TimeSpan>& span,
                            const std::optional<ClockAxis>& clock, const QString& heading, QImage blank)
{
    PlotPicture picture;
    const int band = HeadingHeight(size.width(), size.height());
    if (size.height() <= band)
        return picture; // no room for a chart: as when there is no memory for one
    // A blank of another size or format, or none at all, is passed over for a new one.
    picture.image = blank.size() == size && blank.format() == QImage::Format_RGB32 ? std::move(blank)
                                                                                   : BlankPlotImage(size);
    if (picture.image.isNull())
        return picture;
    {
        // The scope ends the drawing of the heading before the chart is painted into the same
        // pixels. Locals go in reverse order, so the selection ends before its font and its DC.
        CImageDC dc(&picture.image);
        CFont font(StrokeFont(HeadingCell(size.width(), size.height()), 0, FF_SWISS, "Swiss"));
        const SelectedObject selected(dc, font);
        dc.SetBkMode(TRANSPARENT);
        RECT line{0, 2, size.width(), band};
        const QByteArray text = heading.toUtf8();
        dc.DrawText(text.constData(), -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The chart is drawn straight into the rows under the band, after the
    // heading, as if drawn apart and laid over them: one image the less to
    // fill and copy.
    QImage chart(picture.image.scanLine(band), size.width(), size.height() - band, picture.image.bytesPerLine(),
                 QImage::Format_RGB32);
    // The chart image only borrows rows of picture.image, which must keep its buffer until the
    // painting is done.
    WholeRunCache cache;
    picture.layout = PaintWholeRun(chart, samples, span, &cache, clock, true);
    return picture;
}

// The font must be described just as DrawPlotPicture describes it, or the face made ready is not
// the one the heading uses.
void PrepareHeadingFont(QSize size)
{
    (void)FontFace::For(StrokeFont(HeadingCell(size.width(), size.height()), 0, FF_SWISS, "Swiss")).Shape("0");
}

} // namespace vesk
