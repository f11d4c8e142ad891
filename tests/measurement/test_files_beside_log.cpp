// The files Vesk makes beside a log in a folder other people can write: a
// link, a FIFO or a file someone left at a name Vesk uses is never opened,
// emptied, followed or renamed away; the lock is refused instead, and a
// file written whole goes through a temporary file of its own.
#include "measurement/log/file_log_storage.h"
#include "measurement/log/log_family.h"
#include "measurement/log/log_lock.h"
#include "measurement/log/run_notes.h"
#include "measurement/log/whole_file_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

using namespace vesk;
using namespace vesk::test;

namespace {

enum class Planted { LinkToOther, LinkToLog, DanglingLink, HardLinkToOther, Fifo, FileWithData, StaleLock };

struct PlantedCase {
    const char* name;
    Planted planted;
};

class FilesBesideALog : public TempDirTest, public ::testing::WithParamInterface<PlantedCase> {
protected:
    void SetUp() override
    {
        std::ofstream(PathOf("run.txt")) << "1\ts\t1500\tOhm\r\n";
        std::ofstream(PathOf("precious.txt")) << "a person's data\n";
    }

    void Plant(const std::string& name)
    {
        const std::string at = PathOf(name);
        switch (GetParam().planted) {
        case Planted::LinkToOther: ASSERT_EQ(::symlink("precious.txt", at.c_str()), 0); break;
        case Planted::LinkToLog: ASSERT_EQ(::symlink("run.txt", at.c_str()), 0); break;
        case Planted::DanglingLink: ASSERT_EQ(::symlink("made-by-vesk.txt", at.c_str()), 0); break;
        case Planted::HardLinkToOther: ASSERT_EQ(::link(PathOf("precious.txt").c_str(), at.c_str()), 0); break;
        case Planted::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
        case Planted::FileWithData: std::ofstream(at) << "notes of a colleague\n"; break;
        case Planted::StaleLock: std::ofstream(at) << "999999\n"; break;
        }
    }

    // Every name in the folder with what it is: a link's target, a FIFO, or
    // a regular file's bytes.
    std::map<std::string, std::string> Folder() const
    {
        std::map<std::string, std::string> entries;
        for (const QString& entry : QDir(QString::fromStdString(PathOf(""))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            const std::string path = PathOf(entry.toStdString());
            struct stat info {};
            EXPECT_EQ(::lstat(path.c_str(), &info), 0);
            std::string what;
            if (S_ISLNK(info.st_mode)) {
                char target[256] = {};
                what = "link to " + std::string(target, static_cast<std::size_t>(std::max<ssize_t>(0, ::readlink(path.c_str(), target, sizeof target))));
            } else if (S_ISFIFO(info.st_mode)) {
                what = "fifo";
            } else {
                what = ReadWholeFile(path);
            }
            entries[entry.toStdString()] = what;
        }
        return entries;
    }
};

// Only a lock file of Vesk's own (a process id and nothing else) is taken
// over; anything else at its name is refused, named, and left as it was.
TEST_P(FilesBesideALog, TheLockIsMadeOrRefusedNeverFollowed)
{
    const std::string log = PathOf("run.txt");
    Plant("run.txt.lock");
    const auto before = Folder();
    LogLock lock;
    std::string refused, error;
    const bool taken = lock.Take(log, &refused, &error);
    if (GetParam().planted == Planted::StaleLock) {
        ASSERT_TRUE(taken) << error;
        EXPECT_EQ(ReadWholeFile(LockPathFor(log)), std::to_string(::getpid()) + "\n");
        lock.Release();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(LockPathFor(log))));
        return;
    }
    EXPECT_FALSE(taken);
    EXPECT_EQ(refused, LockPathFor(log)) << "the message names the lock file, not the log";
    EXPECT_NE(error.find("not a lock"), std::string::npos) << error;
    EXPECT_EQ(Folder(), before) << "nothing was created, emptied or followed";
}

// The record's and an export's temporary files have names of their own: a
// link or file planted at the old fixed name is never touched.
TEST_P(FilesBesideALog, FilesWrittenWholeNeverOpenWhatIsThere)
{
    FileLogStorage files;
    std::string error;
    Plant("run.txt.json.tmp");
    Plant("out.csv.tmp");
    auto expected = Folder();
    ASSERT_TRUE(WriteWholeFile(files, PathOf("run.txt.json"), "{}\n", &error, AtALink::Replace)) << error;
    ASSERT_TRUE(WriteWholeFile(files, PathOf("out.csv"), "a,b\r\n", &error)) << error;
    expected["run.txt.json"] = "{}\n";
    expected["out.csv"] = "a,b\r\n";
    EXPECT_EQ(Folder(), expected);
}

// The record's own name: a link planted there is replaced by the record,
// its target left alone.
TEST_P(FilesBesideALog, TheRecordsNameIsNotAWayToAnotherFile)
{
    if (GetParam().planted == Planted::Fifo)
        GTEST_SKIP() << "a FIFO at a record's name is a stream the record is written into";
    FileLogStorage files;
    std::string error;
    Plant("run.txt.json");
    auto expected = Folder();
    ASSERT_TRUE(WriteWholeFile(files, PathOf("run.txt.json"), "{}\n", &error, AtALink::Replace)) << error;
    expected["run.txt.json"] = "{}\n";
    EXPECT_EQ(Folder(), expected);
}

// Notes are appended to a regular file at their name, and to nothing else.
TEST_P(FilesBesideALog, NotesGoOnlyIntoANotesFile)
{
    Plant("run.txt.notes");
    auto expected = Folder();
    std::string error;
    const RunNote note{2.5, "2026-12-18T01:02:05.956Z", "gate opened"};
    const Planted planted = GetParam().planted;
    const bool regular = planted == Planted::FileWithData || planted == Planted::StaleLock;
    EXPECT_EQ(AppendNote(PathOf("run.txt"), note, &error), regular) << error;
    if (regular)
        expected["run.txt.notes"] += "2.500\t2026-12-18T01:02:05.956Z\tgate opened\r\n";
    EXPECT_EQ(Folder(), expected);
}

INSTANTIATE_TEST_SUITE_P(Planted, FilesBesideALog, ::testing::Values(
    PlantedCase{"linkToAnotherFile", Planted::LinkToOther},
    PlantedCase{"linkToTheLog", Planted::LinkToLog},
    PlantedCase{"danglingLink", Planted::DanglingLink},
    PlantedCase{"hardLinkToAnotherFile", Planted::HardLinkToOther},
    PlantedCase{"fifo", Planted::Fifo},
    PlantedCase{"fileWithData", Planted::FileWithData},
    PlantedCase{"staleLock", Planted::StaleLock}),
    RowName{});

// One writer per file, whatever name it is given: another spelling, a
// symbolic link and a hard link all meet the lock, and so does a second
// writer after the lock file was deleted. The writer finds its lock file
// gone at its next append and makes it again.
TEST_F(TempDirTest, OneWriterWhateverTheLogsName)
{
    const std::string log = PathOf("run.txt");
    std::ofstream(log) << "1\ts\t1500\tOhm\r\n";
    ASSERT_EQ(::symlink("run.txt", PathOf("link.txt").c_str()), 0);
    ASSERT_EQ(::link(log.c_str(), PathOf("hard.txt").c_str()), 0);
    ASSERT_EQ(::mkdir(PathOf("sub").c_str(), 0700), 0);
    FileLogStorage first;
    std::string refused, error;
    ASSERT_TRUE(first.LockLog(log, &refused, &error)) << error;

    const std::string holder = "is being written by process " + std::to_string(::getpid());
    for (const std::string name : {"link.txt", "hard.txt", "sub/../run.txt"}) {
        SCOPED_TRACE(name);
        LogLock second; // as another process would: a lock of its own
        EXPECT_FALSE(second.Take(PathOf(name), &refused, &error));
        EXPECT_EQ(refused, PathOf(name));
        EXPECT_NE(error.find(holder), std::string::npos) << error;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("link.txt.lock")))) << "a refused lock leaves no file";

    ASSERT_EQ(::unlink(LockPathFor(log).c_str()), 0); // "a stale lock", deleted by hand
    LogLock second;
    EXPECT_FALSE(second.Take(log, &refused, &error));
    EXPECT_NE(error.find(holder), std::string::npos) << error;

    ASSERT_TRUE(first.Open(log, &error)) << error;
    EXPECT_NE(first.LockNotice().find("run.txt.lock was removed or replaced; the lock was taken again"),
              std::string::npos);
    EXPECT_TRUE(first.Close(&error));
    EXPECT_EQ(ReadWholeFile(LockPathFor(log)), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(first.LockNotice(), "") << "said once";
    first.UnlockLog();
    EXPECT_TRUE(second.Take(PathOf("hard.txt"), &refused, &error)) << error;
}

} // namespace
