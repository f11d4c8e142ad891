#pragma once
#include "measurement/words/run_progress.h"

#include <QStringList>

class ElidedLabel;
class QLabel;
class QStatusBar;

namespace vesk {

class MeasurementRun;

// The status bar's account of the run, beside the message pane: while it
// runs, the samples taken, the log's full path (shortened in the middle)
// and the time left; once it has ended, how many lines reached which file.
class RunPane {
public:
    explicit RunPane(QStatusBar* bar);

    // noticeShown: the message pane has a notice, which needs the room more
    // than the path does.
    void Show(const MeasurementRun& run, RunEnd end, bool noticeShown);
    // The whole texts of the parts shown, left to right.
    QStringList Texts() const;

private:
    QLabel* m_samples;
    ElidedLabel* m_path;
    QLabel* m_timeLeft;
};

} // namespace vesk
