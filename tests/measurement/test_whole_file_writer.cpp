// Files written whole (the run record, saved held lines, the picture of a
// run): a file on a disk is replaced whole or not at all, whatever step
// fails and wherever the program stops; a stream is written as it is.
#include "measurement/log/file_log_storage.h"
#include "measurement/log/whole_file_writer.h"
#include "tests/measurement/fake_log_storage.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

const std::string kPath = "/data/run.txt.json";
const std::string kOld = R"({"end": {"reason": "running"}})";
const std::string kNew = R"({"end": {"reason": "time-up"}, "counts": {"samplesTaken": 600}})";

QJsonObject Parsed(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

struct StepCase {
    const char* name;
    const char* call;  // the storage call that fails or stops the program
    bool stops;        // the program stops inside the call, rather than the call failing
    bool newFileIn;    // the rename was done before it
};

class WholeFileStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(WholeFileStep, LeavesTheOldFileOrTheNewOneWhole)
{
    const StepCase& c = GetParam();
    FakeLogStorage disk;
    disk.files[kPath] = kOld;
    (c.stops ? disk.stopping : disk.failing) = c.call;

    std::string error;
    bool written = false;
    try {
        written = WriteWholeFile(disk, kPath, kNew, &error);
        EXPECT_FALSE(c.stops) << "the program was to stop in " << c.call;
        EXPECT_EQ(error, "Input/output error");
        EXPECT_EQ(disk.files.size(), 1u) << "a failed write clears its temporary file";
        EXPECT_FALSE(disk.isOpen);
    } catch (const FakeLogStorage::Stopped&) {
        EXPECT_TRUE(c.stops);
    }
    EXPECT_FALSE(written);
    const std::string& left = disk.files[kPath];
    EXPECT_EQ(left, c.newFileIn ? kNew : kOld);
    EXPECT_FALSE(Parsed(left).isEmpty());

    // The program again, as after a restart: whatever the stop left beside
    // the file, the next write replaces it whole under a name of its own.
    disk.Recover();
    const std::map<std::string, std::string> leftBeside = [&] {
        auto files = disk.files;
        files.erase(kPath);
        return files;
    }();
    ASSERT_TRUE(WriteWholeFile(disk, kPath, kOld, &error)) << error;
    auto expected = leftBeside;
    expected[kPath] = kOld;
    EXPECT_EQ(disk.files, expected) << "what a stop left is never opened again";
}

INSTANTIATE_TEST_SUITE_P(EachStep, WholeFileStep, ::testing::Values(
    StepCase{"MakingFails", "OpenNew", false, false},
    StepCase{"WriteFails", "Write", false, false},
    StepCase{"FlushFails", "Sync", false, false},
    StepCase{"CloseFails", "Close", false, false},
    StepCase{"RenameFails", "Rename", false, false},
    StepCase{"FolderFlushFails", "SyncFolder", false, true},
    StepCase{"StopInWrite", "Write", true, false},
    StepCase{"StopInFlush", "Sync", true, false},
    StepCase{"StopInClose", "Close", true, false},
    StepCase{"StopInRename", "Rename", true, false},
    StepCase{"StopInFolderFlush", "SyncFolder", true, true}),
    RowName{});

TEST(WholeFile, GoesThroughATemporaryFileFlushedBeforeAndAfterTheRename)
{
    FakeLogStorage disk;
    disk.files[kPath] = kOld;
    std::string error;
    ASSERT_TRUE(WriteWholeFile(disk, kPath, kNew, &error)) << error;
    EXPECT_EQ(disk.calls,
              (std::vector<std::string>{"OpenNew", "Write", "Sync", "Close", "Rename", "SyncFolder"}));
    EXPECT_EQ(disk.openedPath, kPath + ".1.tmp");
    EXPECT_EQ(disk.files, (std::map<std::string, std::string>{{kPath, kNew}}));
}

TEST(WholeFile, AStreamIsWrittenAsItIs)
{
    FakeLogStorage stream;
    stream.kind = FileKind::Stream;
    std::string error;
    ASSERT_TRUE(WriteWholeFile(stream, "/dev/ttyUSB0", kNew, &error)) << error;
    EXPECT_EQ(stream.calls, (std::vector<std::string>{"Open", "Write", "Close"}))
        << "no temporary file, no emptying, no flush, no rename";
    EXPECT_EQ(stream.files, (std::map<std::string, std::string>{{"/dev/ttyUSB0", kNew}}));

    stream.calls.clear();
    stream.failing = "Write";
    EXPECT_FALSE(WriteWholeFile(stream, "/dev/ttyUSB0", kNew, &error));
    EXPECT_EQ(error, "Input/output error");
    EXPECT_EQ(stream.calls, (std::vector<std::string>{"Open", "Write", "Close"}));
}

class WholeFileOnDisk : public TempDirTest {
protected:
    std::vector<std::string> Folder(const std::string& name = "")
    {
        std::vector<std::string> names;
        for (const QString& entry : QDir(QString::fromStdString(PathOf(name))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            names.push_back(entry.toStdString());
        return names;
    }
    FileLogStorage files;
    std::string error;
};

TEST_F(WholeFileOnDisk, ReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = PathOf("run.txt.json");
    ASSERT_TRUE(WriteWholeFile(files, path, "{\"n\": 1}\n", &error)) << error;
    ASSERT_TRUE(WriteWholeFile(files, path, "{\"n\": 2}\n", &error)) << error;
    EXPECT_EQ(Parsed(ReadWholeFile(path))["n"].toInt(), 2);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"run.txt.json"}));

    EXPECT_FALSE(WriteWholeFile(files, PathOf("gone/run.txt.json"), "{}", &error));
    EXPECT_EQ(error, "No such file or directory");
}

// A file behind a link is replaced behind it, and keeps who may read it.
TEST_F(WholeFileOnDisk, FollowsLinksAndKeepsPermissions)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathOf("pictures"))));
    const std::string target = PathOf("pictures/run.png");
    ASSERT_TRUE(WriteWholeFile(files, target, "old", &error)) << error;
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("pictures/run.png", PathOf("latest.png").c_str()), 0);

    ASSERT_TRUE(WriteWholeFile(files, PathOf("latest.png"), "new", &error)) << error;
    struct stat info {};
    ASSERT_EQ(::lstat(PathOf("latest.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(ReadWholeFile(target), "new");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Folder("pictures"), (std::vector<std::string>{"run.png"}));
}

// The one place that tells a stream from a file: the writer above, the data
// log and the run's record all ask it.
TEST_F(WholeFileOnDisk, KindOfTellsStreamsFromFilesOnADisk)
{
    std::ofstream(PathOf("run.txt")) << "data";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathOf("folder"))));
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", PathOf("link-to-pipe").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = PathOf("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string path;
        FileKind kind;
    } rows[] = {{PathOf("run.txt"), FileKind::Regular},    {PathOf("missing.txt"), FileKind::Missing},
                {PathOf("folder"), FileKind::Regular},     {PathOf("pipe"), FileKind::Stream},
                {PathOf("link-to-pipe"), FileKind::Stream}, {socketPath, FileKind::Stream},
                {"/dev/null", FileKind::Stream}};
    for (const auto& row : rows)
        EXPECT_EQ(files.KindOf(row.path), row.kind) << row.path;
    ::close(sock);

    // A disk's own device (a node made here, never opened) is no file on a
    // disk: replacing it whole would put a file in its place.
    if (::mknod(PathOf("disk").c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0)
        GTEST_SKIP() << "making a device node needs root";
    EXPECT_EQ(files.KindOf(PathOf("disk")), FileKind::Stream);
}

// A FIFO or a device takes the bytes in place; a rename would put a file
// where it was.
TEST_F(WholeFileOnDisk, WritesIntoAFifoAndADeviceInPlace)
{
    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteWholeFile(files, fifo, "through the pipe", &error)) << error;
    char got[64] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Folder(), (std::vector<std::string>{"pipe"}));

    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full here";
    EXPECT_FALSE(WriteWholeFile(files, "/dev/full", "lost", &error));
    EXPECT_EQ(error, "No space left on device");
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

} // namespace
