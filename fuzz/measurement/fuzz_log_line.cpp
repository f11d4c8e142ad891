// Log lines as the whole-run chart reads them: each line that is taken must
// hold the numbers a full parse of its fields gives, each line that a full
// parse takes must be taken, the fast paths for times and values read each
// field as std::from_chars does, a line the writer makes is read back as
// the numbers it printed, the one-pass scan reads what it takes as
// ParseLogLine does, and a file read in two pieces gives what it gives
// read at once.
//
// Input: a log file's bytes; the first byte also chooses where the file is
// cut for the read in two pieces, and the first 16 bytes are also the time
// and the value (two doubles) of a line written through the writer.
#include "measurement/log/log_line.h"
#include "measurement/log/log_reader.h"
#include "fuzz/measurement/fuzz_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using vesk::fuzz::Check;

bool Full(std::string_view text, double& out)
{
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The line's form read the slow, plain way.
bool ReferenceParse(std::string_view line, double& t, double& v)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos)
            break;
        from = tab + 1;
    }
    if (fields.size() != 4 || fields[1] != "s" || fields[3] != "Ohm")
        return false;
    if (!Full(fields[0], t) || !std::isfinite(t))
        return false;
    if (fields[2] == "-nan") {
        v = NAN;
        return true;
    }
    return Full(fields[2], v);
}

// Each field as the fast paths read it, against the full parse.
void CheckFields(std::string_view line)
{
    std::string_view timeText, valueText;
    if (!vesk::SplitLogLine(line, timeText, valueText))
        return;
    double fast = 0, full = 0;
    const bool timeTaken = vesk::ReadLogTime(timeText, fast);
    Check(timeTaken == Full(timeText, full), "a time is taken when a full parse takes it");
    Check(!timeTaken || Same(fast, full), "a time reads as a full parse reads it");
    const bool valueTaken = vesk::ReadLogValue(valueText, fast);
    Check(valueTaken == Full(valueText, full), "a value is taken when a full parse takes it");
    Check(!valueTaken || Same(fast, full), "a value reads as a full parse reads it");
}

// A line the writer makes of the input's first 16 bytes: read back, unless
// its time is not finite, as the numbers its fields print.
void CheckWrittenLine(std::string_view input)
{
    double numbers[2] = {0, 0};
    std::memcpy(numbers, input.data(), std::min(input.size(), sizeof numbers));
    const std::string written = vesk::FormatLogLine(numbers[0], numbers[1]);
    const std::string_view line = std::string_view(written).substr(0, written.size() - 1); // as read: no LF
    double t = 0, v = 0, rt = 0, rv = 0;
    const bool taken = vesk::ParseLogLine(line, t, v);
    Check(taken == std::isfinite(numbers[0]), "a written line with a finite time is read back");
    Check(ReferenceParse(line, rt, rv) == taken, "a written line has the log's form");
    Check(!taken || (t == rt && Same(v, rv)), "a written line reads back as the numbers it printed");
}

void WriteFile(const std::string& path, std::string_view bytes, const char* mode)
{
    std::FILE* f = std::fopen(path.c_str(), mode);
    Check(f != nullptr, "the scratch file opens");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckWrittenLine(input);
    for (std::size_t from = 0; from < input.size();) {
        const std::size_t nl = input.find('\n', from);
        const std::string_view line = input.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        double t = 0, v = 0, rt = 0, rv = 0;
        const bool taken = vesk::ParseLogLine(line, t, v);
        Check(taken == ReferenceParse(line, rt, rv), "a line is taken when a full parse takes it");
        Check(!taken || (Same(t, rt) && Same(v, rv)), "a taken line holds the full parse's numbers");
        CheckFields(line);
        const std::size_t scanned = vesk::ScanLogLine(input.data() + from, input.size() - from, rt, rv);
        Check(scanned == 0 || (nl != std::string_view::npos && scanned == line.size() + 1),
              "a scanned line is the whole line with its LF");
        Check(scanned == 0 || (taken && t == rt && v == rv), "a scanned line reads as ParseLogLine reads it");
        if (nl == std::string_view::npos)
            break;
        from = nl + 1;
    }

    // In a tmpfs where there is one: the files are scratch.
    static const std::string path =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) + "/fuzz_log_line." +
        std::to_string(getpid());
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    WriteFile(path, input.substr(0, cut), "wb");
    vesk::LogReader pieces(path);
    (void)pieces.Poll();
    WriteFile(path, input.substr(cut), "ab");
    (void)pieces.Poll();
    vesk::LogReader whole(path, UINT64_MAX);
    (void)whole.Poll();
    Check(pieces.Size() == whole.Size() && pieces.Skipped() == whole.Skipped(), "two reads count as one");
    for (std::size_t i = 0; i < whole.Size(); ++i)
        Check(pieces.Times()[i] == whole.Times()[i] && Same(pieces.Values()[i], whole.Values()[i]),
              "two reads give the samples of one");
    // Read by two threads at once, front and back part: the same samples.
    vesk::LogReader inTwo(path, 1);
    (void)inTwo.Poll();
    Check(inTwo.Size() == whole.Size() && inTwo.Skipped() == whole.Skipped(), "a read in two counts as one");
    for (std::size_t i = 0; i < whole.Size(); ++i)
        Check(inTwo.Times()[i] == whole.Times()[i] && Same(inTwo.Values()[i], whole.Values()[i]),
              "a read in two gives the samples of one");
    return 0;
}
