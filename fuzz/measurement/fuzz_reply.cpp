// Instrument replies, as bytes from the line, through reply filtering and
// parsing on their own and through a whole run into its data log.
//
// Input: up to four replies separated by '\n'; the instrument answers the
// samples' ":READ?" with them in turn, then repeats the last one.
#include "tests/support/fakes.h"
#include "fuzz/measurement/fuzz_check.h"
#include "measurement/line/reply_parse.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vesk::fuzz::Check;

constexpr std::size_t kMaxReplies = 4;
constexpr int kMaxFilteredBytes = 250; // FilterReply looks no further
constexpr int kIntervalTicks = 1;      // a sample on every tick
constexpr int kRunTicks = 10;          // the run stops itself on tick 11

std::string g_logPath; // in a directory of its own, made once per process

std::vector<std::string> SplitReplies(std::string_view input)
{
    std::vector<std::string> replies;
    while (replies.size() + 1 < kMaxReplies) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos)
            break;
        replies.emplace_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    replies.emplace_back(input);
    return replies;
}

// The filter keeps only number characters, and the parser assigns the fields
// it counts and leaves the others alone.
void CheckParse(std::string_view input)
{
    const std::string reply(input); // NUL-terminated, as the link hands it over
    const std::string kept = vesk::FilterReply(reply.c_str());
    Check(kept.size() <= std::strlen(reply.c_str()) && kept.size() <= kMaxFilteredBytes,
          "FilterReply keeps no more than it looks at");
    Check(kept.find_first_not_of("0123456789.,;-+Ee") == std::string::npos,
          "FilterReply keeps number characters only");

    constexpr double kUntouched = -12345.25;
    double reading[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    const int fields = vesk::ParseReply(kept, reading);
    Check(fields >= 0 && fields <= 4, "ParseReply counts 0..4 fields");
    for (int k = fields; k < 4; ++k)
        Check(reading[k] == kUntouched, "ParseReply leaves fields it did not reach");
}

// One data log line: seconds with two decimals, "s", ohms in the general
// form ("inf" for a reply beyond the range of a double), "Ohm", CR LF.
bool IsLogLine(const std::string& line)
{
    static const std::regex format(
        R"(-?\d+\.\d\d\ts\t-?(\d+(\.\d+)?(e[+-]\d{3,})?|inf)\tOhm\r\n)");
    return std::regex_match(line, format);
}

// The log's lines, each with its CR LF; a tail without one counts as a line.
std::vector<std::string> LogLines(const std::string& log)
{
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < log.size();) {
        const std::size_t end = log.find("\r\n", begin);
        const std::size_t next = end == std::string::npos ? log.size() : end + 2;
        lines.push_back(log.substr(begin, next - begin));
        begin = next;
    }
    return lines;
}

// What the system knows of the scripted line's device: a fixed answer, as
// listing every serial port of the system at each Start would slow the
// fuzzer more than the run itself does.
vesk::DeviceFacts FixedFacts(const std::string&)
{
    return {QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"), QStringLiteral("0403"),
            QStringLiteral("6001"), QStringLiteral("FTDI"), QStringLiteral("FT232R USB UART"), QStringLiteral("A50285BI")};
}

void CheckRun(std::string_view input)
{
    vesk::test::ScriptedLine line;
    line.device.replies = SplitReplies(input);
    vesk::test::FakeWindow window;
    window.answer = vesk::SetupSettings{0, kIntervalTicks, kRunTicks, g_logPath, 0.0};

    {
        vesk::MeasurementRun run(line.run, *line.history, line.link, line.clock,
                                 {window, window, window}, nullptr, nullptr, FixedFacts);
        run.OnMeasurementStart();
        Check(run.State().running == 1, "the run starts on the scripted line");

        // Enough samples to use every reply, repeat the last one and read
        // what a long reply left on the line.
        const std::size_t ticks = line.device.replies.size() + 2;
        for (std::size_t t = 0; t < ticks; ++t) {
            const int before = run.State().sampleCount;
            line.clock.now += vesk::kTickMs;
            run.OnTimer(1);
            const int after = run.State().sampleCount;
            Check(after <= vesk::SampleHistory::kWindow, "history holds at most 100 samples");
            Check(after == before || after == before + 1, "a tick keeps at most one sample");
        }
    } // closing the run switches the output off and closes the port

    const std::vector<std::string> lines = LogLines(vesk::test::ReadWholeFile(g_logPath));
    for (const std::string& logLine : lines)
        Check(IsLogLine(logLine), "every log line has the data log's format");
    Check(static_cast<int>(lines.size()) == line.run.sampleCount,
          "one log line per sample kept");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where the system has it: each log line is flushed to its
    // disk, milliseconds a line on a real one, which would slow the fuzzer
    // twenty-fold.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vesk-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/vesk-fuzz-XXXXXX"));
    Check(dir.isValid(), "a temporary directory for the data log");
    g_logPath = dir.filePath("run.log").toStdString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckParse(input);
    CheckRun(input);
    return 0;
}
