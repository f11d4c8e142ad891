/*
 * Draws a log's chart into an image kept between paints and turns mouse, wheel and keys into the
 * time span shown. A change that alters the picture goes through Redraw(), which marks the image
 * stale and asks for a paint; PaintCanvas() then draws it afresh and stores the layout. Gestures
 * and the read-out turn pixel columns into times with that layout, so they work on the chart as
 * last drawn. A timer calls Follow(), which reads what the log gained and redraws when there is
 * something new to show.
 */
#include "app/whole_run_window.h"

#include "app/whole_run/whole_run_image.h"
#include "app/whole_run_results.h"
#include "chart/chart_zoom.h"
#include "common/number_format.h"
#include "common/printable_name.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace vesk {

namespace {

// Half a tick: a line written at a tick shows before the next one.
constexpr int kFollowMs = 500;
// One notch of the wheel shows this share of the span.
constexpr double kWheelZoom = 0.8;
// An arrow key moves a span by this share of it.
constexpr double kKeyPan = 0.1;
constexpr const char* kClockKey = "WholeRun/ClockTime";
// A note's text shows while the pointer is this many columns from its line.
constexpr int kNoteReach = 3;

} // namespace

// The chart's surface: paints the window's canvas and turns the pointer's
// moves into the window's zoom and read-out.
class WholeRunCanvas : public QWidget {
public:
    explicit WholeRunCanvas(WholeRunWindow* window) : QWidget(window), m_window(window)
    {
        // Qt then reports moves with no button held too; without it the read-out would follow the
        // pointer only during a drag.
        setMouseTracking(true);
        // PaintCanvas() covers the whole widget with an opaque image, so Qt need not fill the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 150);
        setCursor(Qt::CrossCursor);
        setObjectName(QStringLiteral("chart"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        std::optional<std::pair<int, int>> band;
        if (m_dragFrom && m_dragTo)
            band = std::pair{*m_dragFrom, *m_dragTo};
        m_window->PaintCanvas(this, band);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int x = event->position().toPoint().x();
        // Asked before the plain left button, so a Shift drag pans and never marks a span as well.
        const bool pan = event->button() == Qt::MiddleButton ||
                         (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier));
        if (pan)
            m_panAt = x;
        else if (event->button() == Qt::LeftButton)
            m_dragFrom = m_dragTo = x;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int x = event->position().toPoint().x();
        if (m_panAt) {
            // The time under the pointer goes with it.
            m_window->PanByColumns(*m_panAt - x);
            // Each move pans by the step since the last one. A pointer going from column 100 to
            // 110 gives -10, a move to earlier times, which shifts the curve to the right along
            // with the pointer.
            m_panAt = x;
        } else if (m_dragFrom) {
            m_dragTo = x;
            // A repaint without Redraw(): the kept image is still good, and only the band over it
            // changes.
            update();
        }
        m_window->PointAt(x);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release of whichever button ends a pan, and it returns here so that it cannot also
        // count as the end of a span drag.
        if (m_panAt) {
            m_panAt.reset();
            return;
        }
        if (event->button() != Qt::LeftButton || !m_dragFrom)
            return;
        const int from = *m_dragFrom;
        // Both ends are cleared before the zoom, so the next paint shows no band.
        m_dragFrom.reset();
        m_dragTo.reset();
        if (const auto span = SpanOfDrag(m_window->Layout(), from, event->position().toPoint().x()))
            m_window->ZoomTo(span);
        // When SpanOfDrag() gives no span the zoom stays as it was, and this repaint is what takes
        // the band off the chart.
        update();
    }
    // Qt sends this in place of the second press, so no new drag starts and the release that
    // follows finds nothing to do.
    void mouseDoubleClickEvent(QMouseEvent*) override { m_window->ZoomTo(std::nullopt); }
    void wheelEvent(QWheelEvent* event) override
    {
        // A usual wheel notch counts 120; finer devices give fractions, which work as well. Two
        // notches forward make the factor 0.8 * 0.8 = 0.64, one notch back 1 / 0.8 = 1.25.
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0)
            m_window->ZoomAboutColumn(event->position().toPoint().x(), std::pow(kWheelZoom, notches));
    }
    void leaveEvent(QEvent*) override { m_window->PointAt(std::nullopt); }

private:
    WholeRunWindow* m_window;
    // Set together when a left drag starts: the column it began at and the one it has reached.
    // Both are empty outside a drag.
    std::optional<int> m_dragFrom, m_dragTo;
    std::optional<int> m_panAt; // the column a pan has come to
};

WholeRunWindow::WholeRunWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_chart = new WholeRunCanvas(this);
    m_readOut = new QLabel(this);
    m_readOut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_open = new QPushButton(QStringLiteral("Open Log..."), this);
    m_clock = new QCheckBox(QStringLiteral("Clock time"), this);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setToolTip(QStringLiteral("The time axis in local clock time, from the run record"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_readOut, 1);
    bottom->addWidget(m_clock);
    bottom->addWidget(m_open);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart, 1);
    layout->addLayout(bottom);
    m_results = new WholeRunResults(this);
    layout->addWidget(m_results);
    connect(m_open, &QPushButton::clicked, this, &WholeRunWindow::OpenLog);
    connect(m_clock, &QCheckBox::toggled, this, &WholeRunWindow::ShowClockTime);
    chooseLog = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open Log"), QFileInfo(LogPath()).path(),
                                            QStringLiteral("Logs (*.txt);;All Files (*)"));
    };
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &WholeRunWindow::Follow);
    m_follow.start();
    resize(900, 560);
    // Comes last because it fills the title, the read-out and the results, and so needs the
    // widgets made above.
    ShowLog(QString());
}

WholeRunWindow::~WholeRunWindow() = default;

QString WholeRunWindow::LogPath() const
{
    return m_log ? QString::fromStdString(m_log->Path()) : QString();
}

void WholeRunWindow::ShowLog(const QString& path)
{
    m_log = path.isEmpty() ? nullptr : std::make_unique<WholeRunLog>(path.toStdString());
    m_results->ForLog(LogPath());
    // Both caches hold columns worked out from the log shown before; they are emptied before the
    // new log is read and drawn.
    m_cache = WholeRunCache{};
    m_zoomCache = WholeRunCache{};
    m_pyramid = MinMaxPyramid{}; // another log: its readings count afresh
    m_zoom.reset();
    // The kind of change does not matter here, since the redraw below happens in any case.
    if (m_log)
        (void)ReadLog();
    setWindowTitle(QStringLiteral("Whole Run - %1")
                       .arg(path.isEmpty() ? QStringLiteral("no log") : QFileInfo(path).fileName()));
    Redraw();
}

void WholeRunWindow::Follow()
{
    if (!m_log)
        return;
    // Copied before ReadLog() refreshes the reader, so that the error of this read can be compared
    // with the last one. The same error again draws nothing; a different one does, and so does a
    // change to the notes alone.
    const std::string errorBefore = m_log->Reader().Error();
    const LogReader::Change change = ReadLog();
    // A log that stays unreadable (between runs, say) is not drawn again.
    if ((change == LogReader::Change::None && !m_log->NotesChanged()) ||
        (change == LogReader::Change::Unreadable && m_log->Reader().Error() == errorBefore))
        return;
    if (change == LogReader::Change::Reread)
        m_zoom.reset(); // another run: its own times
    Redraw();
}

// What the log gained, taken into the pyramid at once: the next frame
// reads its blocks.
LogReader::Change WholeRunWindow::ReadLog()
{
    const LogReader::Change change = m_log->Refresh();
    // The arrays are fetched after Refresh(), which may have grown them. Reading and updating stay
    // together in this method because PaintCanvas() hands the pyramid over along with the log's
    // samples, and the two must cover the same readings.
    const LogReader& reader = m_log->Reader();
    m_pyramid.Update(reader.Times().data(), reader.Values().data(), reader.Size(), reader.Generation());
    return change;
}

void WholeRunWindow::OpenLog()
{
    if (const QString path = chooseLog(); !path.isEmpty())
        ShowLog(path);
}

// Paints nothing itself, so several calls in a row can end in a single drawing. The read-out is
// set at once for what does not depend on the new layout, and again by PaintCanvas() once that
// layout exists.
void WholeRunWindow::Redraw()
{
    m_stale = true;
    m_chart->update();
    ShowReadOut();
    m_results->RefreshSoon();
}

void WholeRunWindow::ZoomTo(const std::optional<TimeSpan>& span)
{
    m_zoom = span;
    Redraw();
}

// Takes the first and last time as the ends, which relies on the times being in ascending order.
// The size is checked first because an empty log has no front or back.
std::optional<TimeSpan> WholeRunWindow::WholeSpan() const
{
    if (!m_log || m_log->Reader().Size() == 0)
        return std::nullopt;
    const auto& t = m_log->Reader().Times();
    return TimeSpan{t.front(), t.back()};
}

void WholeRunWindow::ZoomAboutColumn(int x, double factor)
{
    const auto whole = WholeSpan();
    if (!whole || !m_layout.drawn)
        return;
    // The drawn axis is the starting span only while the whole run is shown. Otherwise m_zoom is
    // used: if two wheel events come before a paint, the second builds on the first, while the
    // layout still describes the chart before both.
    const TimeSpan shown{m_layout.xMin, m_layout.xMax};
    ZoomTo(ZoomAbout(m_zoom.value_or(shown), TimeAtPixel(m_layout, x), factor, *whole));
}

// Dividing by xScale turns columns into time, and dividing by the span's length makes that a
// share. At 2 columns per second, 30 columns are 15 s, or 0.25 of a 60 s span.
void WholeRunWindow::PanByColumns(int columns)
{
    if (m_zoom && m_layout.drawn && m_layout.xScale > 0)
        PanByShare(columns / m_layout.xScale / (m_zoom->to - m_zoom->from));
}

void WholeRunWindow::PanByShare(double share)
{
    const auto whole = WholeSpan();
    if (!m_zoom || !whole || share == 0)
        return;
    ZoomTo(PanBy(*m_zoom, share * (m_zoom->to - m_zoom->from), *whole));
}

void WholeRunWindow::UseSettings(QSettings* settings)
{
    // Kept as a plain pointer and not owned: it must outlive its use here or be replaced. It is
    // set before the box, whose toggled signal leads to ShowClockTime() and writes the value back.
    m_settings = settings;
    if (settings)
        m_clock->setChecked(settings->value(QLatin1String(kClockKey), false).toBool());
}

// Serves as the box's slot and as a call from elsewhere. The nested call ends because Qt emits
// toggled only when the state really changes.
void WholeRunWindow::ShowClockTime(bool on)
{
    m_clock->setChecked(on); // from a caller other than the box; toggles back here once
    if (m_settings)
        m_settings->setValue(QLatin1String(kClockKey), on);
    Redraw();
}

bool WholeRunWindow::ClockTimeChosen() const
{
    return m_clock->isChecked();
}

std::optional<ClockAxis> WholeRunWindow::ClockShown() const
{
    if (!m_clock->isChecked() || !m_log)
        return std::nullopt;
    return m_log->Clock(QTimeZone::systemTimeZone());
}

void WholeRunWindow::PaintCanvas(QWidget* on, std::optional<std::pair<int, int>> band)
{
    // A paint for another reason, such as the drag band or an uncovered window, skips the drawing
    // and copies the kept image.
    if (m_stale || m_canvas.size() != on->size()) {
        if (m_canvas.size() != on->size())
            m_canvas = QImage(on->size(), QImage::Format_RGB32);
        RunSamples samples = m_log ? m_log->Samples() : RunSamples{};
        samples.pyramid = &m_pyramid;
        // A span has its own cache, so drawing it leaves the whole run's columns in place for the
        // way back.
        m_layout = PaintWholeRun(m_canvas, samples, m_zoom, m_zoom ? &m_zoomCache : &m_cache, ClockShown());
        m_stale = false;
        // The layout is new, so the column under a pointer that has not moved may now stand for
        // another time.
        ShowReadOut();
    }
    QPainter painter(on);
    painter.drawImage(0, 0, m_canvas);
    if (band) {
        // The span a release would zoom to.
        const int left = std::min(band->first, band->second);
        // Both end columns belong to the band: a drag from 50 back to 40 starts at 40 and is 11
        // wide, and a press without a move is 1 wide. It is painted on the widget and not into
        // m_canvas, so Canvas() never contains it.
        const int width = std::abs(band->second - band->first) + 1;
        painter.fillRect(QRect(left, m_layout.frame.top, width, m_layout.frame.bottom - m_layout.frame.top),
                         QColor(0, 90, 200, 60));
    }
}

void WholeRunWindow::PointAt(std::optional<int> x)
{
    // Stored first, because the note and the read-out below are both looked up from it. An empty
    // note clears the tool tip.
    m_pointer = x;
    m_chart->setToolTip(NoteUnderPointer());
    ShowReadOut();
}

void WholeRunWindow::ShowReadOut()
{
    m_readOut->setText(ReadOutText());
}

// The cases go from least to most to show: no log, a log that gave an error and no samples, a
// pointer off the data, and the reading under the pointer. An error while samples are held is not
// reported here; the text goes on describing those samples.
QString WholeRunWindow::ReadOutText() const
{
    if (!m_log)
        return QStringLiteral("No log shown: choose one with Open Log...");
    const LogReader& reader = m_log->Reader();
    if (reader.Size() == 0 && !reader.Error().empty())
        return QStringLiteral("Cannot read %1: %2")
            .arg(QString::fromStdString(PrintableName(m_log->Path())), QString::fromStdString(reader.Error()));
    if (!m_pointer || !OnDataArea(m_layout, *m_pointer) || reader.Size() == 0) {
        // Where the pointer is not on the chart: what the chart shows.
        QString text = QString::fromStdString(Counted(reader.Size(), "sample", "samples"));
        if (reader.Skipped() > 0)
            text += QString::fromStdString(", " + Counted(reader.Skipped(), "line", "lines") + " skipped");
        text += m_zoom ? QStringLiteral(" - a fixed span (double-click or Escape shows the whole run)")
                       : QStringLiteral(" - following the run");
        // The box is ticked but no clock axis could be made, so the text says why the axis still
        // counts in seconds.
        if (m_clock->isChecked() && !ClockShown())
            text += m_log->Start().found == RecordFound::Unreadable
                        ? QStringLiteral(" - run record unreadable: time in seconds since Start")
                        : QStringLiteral(" - run record missing: time in seconds since Start");
        return text;
    }
    QString line = ReadOutLine(ReadOutAt(m_log->Samples(), m_log->Start().started,
                                         TimeAtPixel(m_layout, *m_pointer), reader.Skipped()));
    if (const QString note = NoteUnderPointer(); !note.isEmpty())
        line += QStringLiteral("    note: ") + note;
    return line;
}

QString WholeRunWindow::NoteUnderPointer() const
{
    // Before a first drawing the layout has no scale to place the notes by, hence the test of
    // drawn.
    if (!m_log || !m_pointer || !m_layout.drawn)
        return QString();
    const auto& notes = m_log->Notes();
    const int i = NoteNearColumn(notes, m_layout.xMin, m_layout.xScale, m_layout.xOrg, *m_pointer, kNoteReach);
    return i < 0 ? QString() : QString::fromStdString(notes[static_cast<std::size_t>(i)].text);
}

void WholeRunWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ZoomTo(std::nullopt);
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Left asks for a tenth of the span earlier: 10 s back when 100 s to 200 s is shown. With
        // the whole run shown, PanByShare() does nothing.
        PanByShare(event->key() == Qt::Key_Left ? -kKeyPan : kKeyPan);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vesk
