#pragma once
#include <QString>
#include <cstddef>

class QWidget;

namespace vesk {

// What becomes of log lines that no file has taken.
enum class HeldLinesChoice {
    Save,    // to another file, chosen next
    Discard, // dropped for good
    Cancel,  // kept, and asked about again later (closing, the next Start)
};

// The button that drops them names how many: "Discard 12 Lines".
QString DiscardButtonText(std::size_t count);

// Asks modally, with a warning icon and the caption "Vesk": Save is the
// default button, so Enter keeps the lines; Escape cancels.
HeldLinesChoice AskAboutHeldLines(QWidget* parent, const QString& text, std::size_t count);

} // namespace vesk
