// Small files that the user names, read without being held by them: a
// FIFO, a device or a folder is refused at once with its reason, a regular
// file is read up to the cap. The run record beside a log is read so.
#include "measurement/log/output_file.h"
#include "measurement/log/small_file_read.h"
#include "measurement/record/run_record_read.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>

using namespace vesk;
using namespace vesk::test;

namespace {

// Reads on another thread, so that a read that waits for ever fails the
// test instead of holding it: after 10 s the FIFO at the path gets a byte
// and loses every writer, which ends any such wait.
class Guarded : public TempDirTest {
protected:
    template <class Read>
    auto Within(const std::string& fifo, Read read)
    {
        auto reading = std::async(std::launch::async, read);
        if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the read waited on " << fifo;
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); // never waits on Linux
            if (fd >= 0 && ::write(fd, "x", 1) != 1)
                ADD_FAILURE() << "cannot release the reader";
            if (fd >= 0)
                ::close(fd);
            CloseWriter();
        }
        return reading.get();
    }
    void MakeFifo(const std::string& path, bool withWriter)
    {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // A writer that never writes: a blocking read would wait for it.
        if (withWriter) {
            writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(writer, 0);
        }
    }
    void CloseWriter()
    {
        if (writer >= 0)
            ::close(writer);
        writer = -1;
    }
    void TearDown() override { CloseWriter(); }

    int writer = -1;
};

enum class What { File, Missing, Folder, Fifo, FifoWithWriter, Device };

struct ReadCase {
    const char* name;
    What what;
    const char* content; // of a file
    std::size_t cap;     // bytes
    bool read;
    const char* bytes;   // what was read, or the reason it was not
    bool whole = true;
};

class SmallFileRead : public Guarded, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SmallFileRead, ReadsRegularFilesUpToTheCapAndRefusesTheRest)
{
    const ReadCase& c = GetParam();
    std::string path = PathOf("run.txt.json");
    switch (c.what) {
    case What::File: std::ofstream(path, std::ios::binary) << c.content; break;
    case What::Missing: break;
    case What::Folder: ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path))); break;
    case What::Fifo: MakeFifo(path, false); break;
    case What::FifoWithWriter: MakeFifo(path, true); break;
    case What::Device: path = "/dev/zero"; break;
    }
    SmallFile file;
    std::string reason;
    ASSERT_EQ(Within(path, [&] { return ReadSmallFile(path, c.cap, &file, &reason); }), c.read) << reason;
    EXPECT_EQ(c.read ? file.bytes : reason, c.bytes);
    if (c.read) {
        EXPECT_EQ(file.whole, c.whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SmallFileRead, ::testing::Values(
    ReadCase{"Small", What::File, "{\"n\": 1}\n", 100, true, "{\"n\": 1}\n"},
    ReadCase{"Empty", What::File, "", 100, true, ""},
    ReadCase{"ExactlyTheCap", What::File, "12345", 5, true, "12345"},
    ReadCase{"BeyondTheCap", What::File, "123456", 5, true, "12345", false},
    ReadCase{"Missing", What::Missing, "", 100, false, "No such file or directory"},
    ReadCase{"Folder", What::Folder, "", 100, false, "not a regular file"},
    ReadCase{"FifoWithoutWriter", What::Fifo, "", 100, false, "not a regular file"},
    ReadCase{"FifoWithASilentWriter", What::FifoWithWriter, "", 100, false, "not a regular file"},
    ReadCase{"Device", What::Device, "", 100, false, "not a regular file"}),
    RowName{});

// The Whole Run window and --plot read the record on every new log: a FIFO
// in its place leaves the chart without clock time, and holds nothing.
using RecordRead = Guarded;

TEST_F(RecordRead, AFifoInPlaceOfTheRecordIsNoRecord)
{
    const std::string log = PathOf("run.txt");
    for (const bool withWriter : {false, true}) {
        SCOPED_TRACE(withWriter ? "with a silent writer" : "without a writer");
        MakeFifo(RecordPathFor(log), withWriter);
        const RecordedStart start = Within(RecordPathFor(log), [&] { return ReadRecordedStart(log); });
        EXPECT_FALSE(start.started.isValid());
        EXPECT_EQ(start.interval, 0);
        EXPECT_EQ(start.found, RecordFound::Unreadable);
        EXPECT_EQ(start.why, "not a regular file");
        CloseWriter();
        ASSERT_EQ(::unlink(RecordPathFor(log).c_str()), 0);
    }

    std::ofstream(RecordPathFor(log))
        << R"({"started": {"local": "2024-03-01T10:00:00.000+01:00"}, "settings": {"interval_s": 5}})";
    const RecordedStart start = ReadRecordedStart(log);
    EXPECT_EQ(start.started, QDateTime::fromString("2024-03-01T10:00:00.000+01:00", Qt::ISODateWithMs));
    EXPECT_EQ(start.interval, 5);
    EXPECT_EQ(start.found, RecordFound::Read);
}

} // namespace
