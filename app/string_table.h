#pragma once
#include <QString>

namespace vesk {

// The shell's own texts by number. A command without a text gives an empty string.
QString LoadString(int id);

// The part of a command's text shown in the status bar (before the newline).
QString StatusPrompt(int commandId);

namespace str {
enum : int {
    DocTemplate = 128,
    AppName = 57344,
    Ready = 57345,
    Untitled = 61443,
};
} // namespace str

} // namespace vesk
