#pragma once
#include "app/held_lines_box.h"

#include <QString>
#include <cstddef>
#include <functional>

namespace vesk {

class MeasurementRun;

// Log lines that no file took stay held until the user saves them to another
// file or discards them: a run that ends with some, closing the window and
// the next Start ask, and a Save that fails asks again.
class HeldLinesQuestion {
public:
    using Ask = std::function<HeldLinesChoice(const QString& text, std::size_t count)>;
    using ChooseFile = std::function<QString()>;

    // ask and chooseFile stay the caller's; they are read at each question.
    HeldLinesQuestion(MeasurementRun& run, const Ask& ask, const ChooseFile& chooseFile);

    // Lines are held that the user has neither saved nor discarded.
    bool Pending() const;
    // Asks until they are saved or discarded; false when the user cancels,
    // or when a question is already open (it decides). A run still going
    // is ended by endRun first: only then is their number final.
    bool Settle(const std::function<void()>& endRun = {});
    // A new run: what the user discarded before is gone from the log.
    void Forget() { m_discarded = false; }
    // A question is open (the box or the file chooser).
    bool Asking() const { return m_asking; }

private:
    void Answer(HeldLinesChoice choice, std::size_t count, const std::function<void()>& endRun, QString* failure);
    QString Text() const;

    MeasurementRun& m_run;
    const Ask& m_ask;
    const ChooseFile& m_chooseFile;
    bool m_discarded = false;
    bool m_asking = false;
};

} // namespace vesk
