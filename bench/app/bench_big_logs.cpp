// Files no run writes, given to every reader of logs: a sparse 100 GB file
// (all NUL bytes, no line end, no disk taken) and a 1 GB line (sparse too)
// between log lines and at the end without its LF, each through
// `vesk --stats`, `vesk --plot` and `vesk --export`:
//   bench_big_logs [--also VESK]...
// Per command and file: the exit status, the wall time and the peak memory
// of the child (getrusage), for this build and for each --also (a build
// from before a change, say). A refusal or a read in bounded memory is
// what to see; nothing is asserted.
#include "bench/support/timed_command.h"
#include "measurement/log/log_line.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vesk;
using vesk::bench::Outcome;
using vesk::bench::TimeCommand;

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// Writes text and then makes the file `size` bytes long: the rest is a
// hole, read as NUL bytes and kept on no disk.
void Sparse(const std::string& path, const std::string& text, std::uint64_t size, const std::string& after = {})
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0 ||
        ::truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    f = std::fopen(path.c_str(), "ab");
    if (f == nullptr || std::fwrite(after.data(), 1, after.size(), f) != after.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// Reads a file once through, so that the first command timed on it does not
// pay alone for bringing its pages into the cache.
void Warm(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return;
    std::vector<char> buffer(1 << 20);
    while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
    }
    (void)std::fclose(f);
}

struct Input {
    const char* name;
    std::string path;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> vesks{VESK_PATH};
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--also")
            vesks.emplace_back(argv[i + 1]);
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
    const std::string lines = FormatLogLine(0, 1500) + FormatLogLine(1, 1501);
    const std::vector<Input> inputs{
        {"sparse 100 GB", path("sparse.txt")},
        {"1 GB line", path("line.txt")},
        {"1 GB unended", path("tail.txt")},
    };
    Sparse(inputs[0].path, "", 100 * kGiB);
    Sparse(inputs[1].path, lines, kGiB, "\n" + FormatLogLine(2, 1502));
    Sparse(inputs[2].path, lines, kGiB);
    Warm(inputs[1].path);
    Warm(inputs[2].path);
    const std::string png = path("out.png");
    const std::string csv = path("out.csv");
    for (const std::string& vesk : vesks) {
        std::printf("%s\n", vesk.c_str());
        for (const Input& input : inputs) {
            const std::vector<std::vector<std::string>> commands{
                {vesk, "--stats", input.path},
                {vesk, "--plot", input.path, "--png", png},
                {vesk, "--export", input.path, "--csv", csv},
            };
            for (const auto& command : commands) {
                const Outcome o = TimeCommand(command);
                std::printf("  %-14s %-9s exit %3d  %7.3f s  peak %8.1f MB\n", input.name, command[1].c_str() + 2,
                            o.status, o.seconds, o.peakMB);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
