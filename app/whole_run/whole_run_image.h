#pragma once
// The whole-run chart as an image: what the window shows and what
// `vesk --plot` writes, pixel for pixel.
#include "chart/whole_run_chart.h"

#include <QImage>
#include <QString>

namespace vesk {

// Paints image white and draws the chart over all of it, its text sized for
// the image; with a clock the time axis is in wall-clock time. Notes are
// marked, with their texts only where asked: the window shows a note's text
// under the pointer.
WholeRunLayout PaintWholeRun(QImage& image, const RunSamples& samples, const std::optional<TimeSpan>& span,
                             WholeRunCache* cache, const std::optional<ClockAxis>& clock = std::nullopt,
                             bool noteTexts = false);

// The band that a picture of this size gives to its one line of heading.
int HeadingHeight(int width, int height);

struct PlotPicture {
    QImage image; // null when there was no memory for it
    WholeRunLayout layout;
};

// A picture for `vesk --plot`: the heading centred in its band, and below
// it the chart exactly as PaintWholeRun draws it at the size that is left,
// with the notes' texts.
// blank: a picture from BlankPlotImage of this size, made ahead; without
// one it is made here.
PlotPicture DrawPlotPicture(QSize size, const RunSamples& samples, const std::optional<TimeSpan>& span,
                            const std::optional<ClockAxis>& clock, const QString& heading, QImage blank = {});

// An image of the size and format, uninitialised, in large pages (a few
// faults instead of a thousand); null when there is no memory for it.
QImage LargePageImage(QSize size, QImage::Format format);

// A white picture of the size for DrawPlotPicture; null when there is no
// memory for it. The first touch of fresh memory is much of a picture's
// cost: made while the log is read, it is out of the way.
QImage BlankPlotImage(QSize size);

// Qt finds the system's fonts and opens a face at the first text measured;
// done ahead, on the thread that draws, while something else goes on (the
// log being read), it is out of the way of the picture.
void PrepareHeadingFont(QSize size);

} // namespace vesk
