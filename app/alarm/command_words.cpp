/*
 * Cuts a command line into words in one pass from left to right. SplitCommandWords skips blanks
 * and gives each word to ScanWord, which leaves quoted stretches to ScanQuoted; each tells its
 * caller where to go on. error must point to a string, since a fault is written to it without a
 * check.
 */
#include "app/alarm/command_words.h"

namespace vesk {
namespace {

// One word and the text after it; `quoted` keeps an empty '' as a word.
struct WordScan {
    QString word;
    bool any = false;
    qsizetype next = 0;
};

// On entry *pos is at the opening quote, on success just past the closing one. On failure *pos is
// unchanged, but *word may already hold part of the text.
bool ScanQuoted(const QString& text, QChar quote, qsizetype* pos, QString* word)
{
    for (qsizetype i = *pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == quote) {
            *pos = i + 1;
            return true;
        }
        if (quote == QLatin1Char('"') && c == QLatin1Char('\\') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('"') || text[i + 1] == QLatin1Char('\\')))
            ++i;
        *word += text[i];
    }
    return false;
}

std::optional<WordScan> ScanWord(const QString& text, qsizetype pos, QString* error)
{
    WordScan scan;
    while (pos < text.size() && !text[pos].isSpace()) {
        const QChar c = text[pos];
        scan.any = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (!ScanQuoted(text, c, &pos, &scan.word)) {
                *error = QStringLiteral("the command has an unterminated %1").arg(c);
                return std::nullopt;
            }
            // A closing quote does not end the word: a'b c'd is the single word ab cd.
            continue;
        }
        // A backslash at the very end has no character to keep and stands for itself.
        if (c == QLatin1Char('\\') && pos + 1 < text.size())
            ++pos;
        scan.word += text[pos++];
    }
    scan.next = pos;
    return scan;
}

} // namespace

std::optional<QStringList> SplitCommandWords(const QString& text, QString* error)
{
    QStringList words;
    for (qsizetype pos = 0; pos < text.size();) {
        if (text[pos].isSpace()) {
            ++pos;
            continue;
        }
        const std::optional<WordScan> scan = ScanWord(text, pos, error);
        if (!scan)
            return std::nullopt;
        if (scan->any)
            words << scan->word;
        pos = scan->next;
    }
    if (words.isEmpty()) {
        *error = QStringLiteral("the command is empty");
        return std::nullopt;
    }
    return words;
}

} // namespace vesk
