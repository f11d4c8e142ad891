#pragma once
#include <QString>

class QWidget;

namespace vesk {

// What Start does with an output file that holds a run cut short.
enum class ContinueChoice {
    Continue, // the run goes on in it, with its recorded settings
    Replace,  // the file is emptied for a new run
    No,       // back to the Setup dialog
};

// Asks modally, with a question icon and the caption "Vesk", buttons
// "Continue", "Replace" and "No"; No is the default and Escape's answer.
ContinueChoice AskContinue(QWidget* parent, const QString& text);

} // namespace vesk
