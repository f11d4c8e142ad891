#include "app/whole_run/whole_run_image.h"

#include "chart/image_dc.h"

namespace vesk {

WholeRunLayout PaintWholeRun(QImage& image, const RunSamples& samples, const std::optional<TimeSpan>& span,
                             WholeRunCache* cache)
{
    image.fill(Qt::white);
    CImageDC dc(&image);
    return DrawWholeRun(&dc, WholeRunArea(image.width(), image.height()), samples, span, cache);
}

} // namespace vesk
