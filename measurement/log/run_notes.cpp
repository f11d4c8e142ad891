#include "measurement/log/run_notes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vesk {

std::string NotesPathFor(const std::string& logPath)
{
    return logPath + ".notes";
}

bool AppendNote(const std::string& logPath, const RunNote& note, std::string* error)
{
    std::string text = note.text;
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    std::ostringstream line;
    line.precision(2);
    line << std::fixed << note.seconds << '\t' << note.instant << '\t' << text << "\r\n";
    std::ofstream out(NotesPathFor(logPath), std::ios::binary | std::ios::app);
    out << line.str() << std::flush;
    if (!out)
        *error = "cannot write " + NotesPathFor(logPath);
    return static_cast<bool>(out);
}

std::vector<RunNote> ReadNotes(const std::string& logPath)
{
    std::vector<RunNote> notes;
    std::ifstream in(NotesPathFor(logPath), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        RunNote note;
        if (tab2 == std::string::npos ||
            std::from_chars(line.data(), line.data() + tab1, note.seconds).ptr != line.data() + tab1 ||
            !std::isfinite(note.seconds))
            continue;
        note.instant = line.substr(tab1 + 1, tab2 - tab1 - 1);
        note.text = line.substr(tab2 + 1);
        notes.push_back(std::move(note));
    }
    std::stable_sort(notes.begin(), notes.end(), [](const RunNote& a, const RunNote& b) { return a.seconds < b.seconds; });
    return notes;
}

} // namespace vesk
