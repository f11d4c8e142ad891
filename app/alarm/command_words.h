#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// Splits an alarm command into its program and arguments the way a shell
// splits words, and does nothing else a shell does: no variables, no
// wildcards, no pipes or redirections. Blanks separate words; 'single
// quotes' keep everything inside; "double quotes" keep everything but a
// backslash before " or \ ; a backslash outside quotes keeps the next
// character. A user who wants a shell writes sh -c '...'. Nullopt, with the
// reason in *error, for an unterminated quote or an empty command.
std::optional<QStringList> SplitCommandWords(const QString& text, QString* error);

} // namespace vesk
