#pragma once
// The Whole Run window: every sample of a log charted with the live chart's
// engine, following the log while a run writes it. Drag across the chart to
// look at a span, turn the wheel to zoom about the pointer, drag with the
// middle button (or Shift) or press Left and Right to move along the run,
// double-click or press Escape to see the whole run again. The time axis is
// in seconds since Start, or on the clock when the run record gives Start.
#include "app/whole_run/whole_run_log.h"
#include "app/whole_run/read_out.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;

namespace vesk {

class WholeRunCanvas;
class WholeRunResults;

class WholeRunWindow : public QWidget {
    Q_OBJECT
public:
    explicit WholeRunWindow(QWidget* parent = nullptr);
    ~WholeRunWindow() override;

    // Shows this log from its start, the whole run; an empty path shows none.
    void ShowLog(const QString& path);
    // Reads what the log gained; redraws when it changed.
    void Follow();
    // The pointer is over column x of the chart (none: it left).
    void PointAt(std::optional<int> x);
    void ZoomTo(const std::optional<TimeSpan>& span);
    void ZoomAboutColumn(int x, double factor);
    // Moves a span along the run by this many pixel columns of the chart (or
    // this share of the span); the whole run stays as it is.
    void PanByColumns(int columns);
    void PanByShare(double share);

    // Where the clock time's choice is remembered; it applies at once.
    void UseSettings(QSettings* settings);
    void ShowClockTime(bool on);
    bool ClockTimeChosen() const;
    // The clock axis drawn now: chosen, and a record gives Start.
    std::optional<ClockAxis> ClockShown() const;

    QString LogPath() const;
    const WholeRunLog* Log() const { return m_log.get(); }
    const std::optional<TimeSpan>& Zoom() const { return m_zoom; }
    const WholeRunLayout& Layout() const { return m_layout; }
    QString ReadOutText() const;
    // The text of the note whose marker the pointer is on; empty: none.
    QString NoteUnderPointer() const;
    // The chart as last drawn.
    const QImage& Canvas() const { return m_canvas; }
    WholeRunResults* Results() const { return m_results; }

    // Asks for a log to show; the file dialog unless a test puts another.
    std::function<QString()> chooseLog;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class WholeRunCanvas;
    void OpenLog();
    void Redraw();
    void PaintCanvas(QWidget* on, std::optional<std::pair<int, int>> band);
    void ShowReadOut();
    std::optional<TimeSpan> WholeSpan() const;
    LogReader::Change ReadLog();

    std::unique_ptr<WholeRunLog> m_log;
    WholeRunCache m_cache;     // the whole run's columns, kept while zoomed
    WholeRunCache m_zoomCache; // a span's
    MinMaxPyramid m_pyramid;   // the log's samples in blocks, grown as it is read
    std::optional<TimeSpan> m_zoom;
    WholeRunLayout m_layout;
    QImage m_canvas;
    bool m_stale = true; // the canvas no longer shows the log
    std::optional<int> m_pointer;
    WholeRunCanvas* m_chart = nullptr;
    QLabel* m_readOut = nullptr;
    WholeRunResults* m_results = nullptr; // the shown span's figures, export and picture
    QPushButton* m_open = nullptr;
    QCheckBox* m_clock = nullptr;
    QSettings* m_settings = nullptr;
    QTimer m_follow;
};

} // namespace vesk
