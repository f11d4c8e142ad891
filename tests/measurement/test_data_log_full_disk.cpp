// The data log on a real file system that fills up: a 16 KiB tmpfs mounted
// for each test. Mounting needs root; elsewhere the test is skipped.
#ifdef __linux__
#include "measurement/log/data_log.h"
#include "measurement/log/log_line.h"
#include "measurement/words/run_notices.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace vesk;
using vesk::test::ReadWholeFile;

namespace {
constexpr std::size_t kPage = 4096; // bytes; tmpfs hands out space a page at a time

class FullDisk : public vesk::test::TempDirTest {
protected:
    std::string mountPoint = PathOf("disk");
    std::string path = PathOf("disk/run.txt");
    bool mounted = false;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a 16 KiB tmpfs needs root";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted && ::umount2(mountPoint.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "unmounting " << mountPoint << ": " << std::strerror(errno);
    }

    // Writes a file until the disk takes no more.
    void Fill(const std::string& filler)
    {
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(kPage, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {}
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(::close(fd), 0);
    }
};

TEST_F(FullDisk, LineCutOffByTheDiskIsTakenOutAndWrittenWhenSpaceReturns)
{
    DataLog log;
    std::string error;
    ASSERT_TRUE(log.Create(path, &error)) << error;
    std::string expected;
    int n = 1;
    auto append = [&] { return log.AppendLogLine(n, 1500 + n); };
    // Lines up to just short of the end of the first page, so that the next
    // one lands partly in that page and finds no page for the rest.
    for (; expected.size() + FormatLogLine(n, 1500 + n).size() <= kPage; ++n) {
        ASSERT_TRUE(append());
        expected += FormatLogLine(n, 1500 + n);
    }
    ASSERT_LT(expected.size(), kPage);
    const std::string filler = PathOf("disk/filler");
    Fill(filler);

    std::string held;
    for (int i = 0; i < 3; ++i, ++n) {
        EXPECT_FALSE(append());
        held += FormatLogLine(n, 1500 + n);
    }
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_EQ(HeldLinesNotice(log.Lines()), "3 log lines held for " + path + ": No space left on device");

    ASSERT_EQ(::unlink(filler.c_str()), 0) << std::strerror(errno);
    EXPECT_TRUE(append());
    EXPECT_EQ(ReadWholeFile(path), expected + held + FormatLogLine(n, 1500 + n));
    EXPECT_EQ(log.HeldCount(), 0u);
}

} // namespace
#endif
