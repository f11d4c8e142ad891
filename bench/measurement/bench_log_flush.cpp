// What the flush to the disk costs each data-log line: 1000 lines appended
// through DataLog, each timed, once on the real file storage (fdatasync per
// line) and once on the same storage with the flush left out. A line must
// be written well inside the shortest sample interval, so the tail (p99,
// worst) matters as much as the median. The file lives under the build tree,
// on a real disk: a tmpfs would make the flush free. VESK_BENCH_DIR picks
// another folder.
#include "measurement/log/data_log.h"
#include "measurement/log/file_log_storage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/vfs.h>

using namespace vesk;

namespace {

constexpr int kLines = 1000;

// Everything a FileLogStorage does but the flush.
class NoSyncStorage final : public ILogStorage {
public:
    FileKind KindOf(const std::string& path) override { return m_file.KindOf(path); }
    std::string FinalPath(const std::string& path) override { return m_file.FinalPath(path); }
    bool Open(const std::string& path, std::string* error) override { return m_file.Open(path, error); }
    bool Size(std::uint64_t* bytes, std::string* error) override { return m_file.Size(bytes, error); }
    bool Write(std::string_view data, std::string* error) override { return m_file.Write(data, error); }
    bool Truncate(std::uint64_t bytes, std::string* error) override { return m_file.Truncate(bytes, error); }
    bool Sync(std::string*) override { return true; }
    bool Close(std::string* error) override { return m_file.Close(error); }
    bool Remove(const std::string& path, std::string* error) override { return m_file.Remove(path, error); }
    bool Rename(const std::string& from, const std::string& to, std::string* error) override
    {
        return m_file.Rename(from, to, error);
    }
    bool RenameToFreeName(const std::string& from, const std::string& to, std::string* error) override
    {
        return m_file.RenameToFreeName(from, to, error);
    }
    bool SyncFolder(const std::string& path, std::string* error) override { return m_file.SyncFolder(path, error); }
    bool OpenNew(const std::string& target, std::string* made, std::string* error) override
    {
        return m_file.OpenNew(target, made, error);
    }
    bool LockLog(const std::string& path, std::string* refused, std::string* error) override
    {
        return m_file.LockLog(path, refused, error);
    }
    void UnlockLog() override { m_file.UnlockLog(); }
    std::string LockNotice() override { return m_file.LockNotice(); }

private:
    FileLogStorage m_file;
};

// The whole process, as a user's tools would count it.
double ProcessCpuUs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A fresh folder per run, removed afterwards.
struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        const char* base = std::getenv("VESK_BENCH_DIR");
        std::string pattern = std::string(base ? base : VESK_BENCH_SCRATCH) + "/log_flush.XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            path = made;
    }
    ~ScratchDir()
    {
        std::error_code ignored; // leftovers in the build tree are harmless
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

template <typename Storage>
void BM_AppendLine(benchmark::State& state)
{
    ScratchDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    struct statfs fs {};
    statfs(dir.path.c_str(), &fs);

    Storage storage;
    DataLog log(storage);
    std::string error;
    if (!log.Create(dir.path + "/log.txt", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    std::vector<double> us;
    us.reserve(kLines);
    int i = 0;
    const double cpu0 = ProcessCpuUs();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = log.AppendLogLine(i * 0.5, 1000.0 + i);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++i;
    }
    const double cpu = ProcessCpuUs() - cpu0;
    if (log.WrittenCount() != us.size()) {
        state.SkipWithError(("lines held: " + log.HeldReason()).c_str());
        return;
    }

    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::min(us.size() - 1, std::size_t(q * double(us.size())))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    state.counters["cpu_us_per_line"] = cpu / double(us.size());
    char fsType[32]; // 0xef53: ext2/3/4, 0x1021994: tmpfs
    std::snprintf(fsType, sizeof fsType, "fs 0x%lx", static_cast<unsigned long>(fs.f_type));
    state.SetLabel(fsType);
}

BENCHMARK(BM_AppendLine<FileLogStorage>)->Name("AppendLine/fdatasync")->Iterations(kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendLine<NoSyncStorage>)->Name("AppendLine/no_sync")->Iterations(kLines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
