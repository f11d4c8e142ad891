// An output is never an input: the file an output names is compared with a
// log and the files beside it by identity, whatever name, link or spelling
// leads to it, and by the name it lands on when it is not there yet.
#include "measurement/log/log_family.h"
#include "measurement/log/output_clash.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// A folder with a log, its record and notes (no lock, no held lines), an
// unrelated file and a subfolder, and links of each kind; the rows name
// files from inside it.
class ClashFolder : public TempDirTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"run.txt", "run.txt.json", "run.txt.notes", "bare.txt", "own.txt"})
            std::ofstream(PathOf(name)) << name;
        ASSERT_EQ(::mkdir(PathOf("sub").c_str(), 0700), 0);
        ASSERT_EQ(::symlink("run.txt", PathOf("link.csv").c_str()), 0);
        ASSERT_EQ(::link(PathOf("run.txt").c_str(), PathOf("hard.csv").c_str()), 0);
        ASSERT_EQ(::symlink("run.txt.lock", PathOf("dangling.csv").c_str()), 0);
        ASSERT_EQ(::symlink(".", PathOf("alias").c_str()), 0);
        ASSERT_EQ(::symlink("run.txt", PathOf("latest.txt").c_str()), 0);
        ASSERT_EQ(::symlink("run.txt.json", PathOf("record.link").c_str()), 0);
        ASSERT_EQ(::link(PathOf("own.txt").c_str(), NotesPathFor(PathOf("own.txt")).c_str()), 0);
    }
    std::string Folder() const { return PathOf(""); }
};

struct ClashRow {
    const char* name;
    std::string output; // "@" stands for the folder
    std::string log;
    std::optional<FamilyRole> role; // none: the output is free
};

void PrintTo(const ClashRow& r, std::ostream* os) { *os << r.name; }

std::string InFolder(std::string path, const std::string& folder)
{
    if (!path.empty() && path[0] == '@')
        path.replace(0, 1, folder);
    return path;
}

// What the row is owed: no clash, or the file's role beside its log (by
// any of the log's names).
void ExpectClash(const std::optional<OutputClash>& clash, const ClashRow& r, const std::string& folder)
{
    ASSERT_EQ(clash.has_value(), r.role.has_value()) << (clash ? clash->member : "no clash");
    if (!r.role)
        return;
    EXPECT_EQ(clash->role, *r.role) << clash->member;
    EXPECT_TRUE(std::filesystem::equivalent(clash->log, InFolder(r.log, folder))) << clash->log;
}

class OutputIsInputRow : public ClashFolder, public ::testing::WithParamInterface<ClashRow> {};

TEST_P(OutputIsInputRow, MatchesTheFileWhateverLeadsToIt)
{
    const ClashRow& r = GetParam();
    const CurrentFolder here(Folder());
    ExpectClash(OutputIsInput(InFolder(r.output, Folder()), InFolder(r.log, Folder())), r, Folder());
}

INSTANTIATE_TEST_SUITE_P(Spellings, OutputIsInputRow, ::testing::Values(
    ClashRow{"sameName", "run.txt", "run.txt", FamilyRole::Log},
    ClashRow{"dotSlash", "./run.txt", "run.txt", FamilyRole::Log},
    ClashRow{"throughSubfolder", "sub/../run.txt", "run.txt", FamilyRole::Log},
    ClashRow{"absoluteAgainstRelative", "@/run.txt", "run.txt", FamilyRole::Log},
    ClashRow{"symbolicLink", "link.csv", "run.txt", FamilyRole::Log},
    ClashRow{"hardLink", "hard.csv", "run.txt", FamilyRole::Log},
    ClashRow{"record", "run.txt.json", "./run.txt", FamilyRole::Record},
    ClashRow{"notes", "@/run.txt.notes", "run.txt", FamilyRole::Notes},
    ClashRow{"lockNotThereYet", "./run.txt.lock", "run.txt", FamilyRole::Lock},
    ClashRow{"heldNotThereYet", "run.txt.held", "@/run.txt", FamilyRole::Held},
    ClashRow{"danglingLinkToTheLock", "dangling.csv", "run.txt", FamilyRole::Lock},
    ClashRow{"linkedFolder", "alias/run.txt.lock", "run.txt", FamilyRole::Lock},
    ClashRow{"recordOfTheLogALinkNames", "run.txt.json", "latest.txt", FamilyRole::Record},
    ClashRow{"newName", "out.csv", "run.txt", std::nullopt},
    ClashRow{"otherFile", "bare.txt", "run.txt", std::nullopt},
    ClashRow{"logNameWithMore", "run.txt.csv", "run.txt", std::nullopt},
    ClashRow{"folderGone", "none/run.txt.lock", "none/run.txt", std::nullopt}),
    RowName());

// Each file the family names is caught: a file added to the family and
// forgotten by the check would fail here.
TEST_F(ClashFolder, EveryFileOfTheFamilyIsAnInput)
{
    for (const std::string& member : LogFamily(PathOf("run.txt")))
        EXPECT_TRUE(OutputIsInput(member, PathOf("run.txt"))) << member;
}

class RunOutputRow : public ClashFolder, public ::testing::WithParamInterface<ClashRow> {};

TEST_P(RunOutputRow, IsNoFileOfALogThatIsThere)
{
    const ClashRow& r = GetParam();
    const CurrentFolder here(Folder());
    ExpectClash(RunOutputClash(r.output), r, Folder());
}

INSTANTIATE_TEST_SUITE_P(Outputs, RunOutputRow, ::testing::Values(
    ClashRow{"recordOfAnotherLog", "run.txt.json", "run.txt", FamilyRole::Record},
    ClashRow{"lockOfAnotherLog", "./run.txt.lock", "run.txt", FamilyRole::Lock},
    ClashRow{"heldLinesOfAnotherLog", "run.txt.held", "run.txt", FamilyRole::Held},
    ClashRow{"linkToAnotherLogsRecord", "record.link", "run.txt", FamilyRole::Record},
    ClashRow{"ownNotesAHardLink", "own.txt", "own.txt", FamilyRole::Notes},
    ClashRow{"stemIsAFolder", "sub.json", "", std::nullopt},
    ClashRow{"stemNotThere", "gone.txt.json", "", std::nullopt},
    ClashRow{"aLogReplaced", "run.txt", "", std::nullopt},
    ClashRow{"newLog", "new.txt", "", std::nullopt}),
    RowName());

struct SentenceRow {
    const char* name;
    const char* option;
    const char* output;
    OutputClash clash;
    const char* sentence;
};

void PrintTo(const SentenceRow& r, std::ostream* os) { *os << r.name; }

class ClashSentenceRow : public ::testing::TestWithParam<SentenceRow> {};

// The file that is written over is named too when the output names it
// another way than the log does.
TEST_P(ClashSentenceRow, NamesBoth)
{
    const SentenceRow& r = GetParam();
    EXPECT_EQ(ClashSentence(r.option, r.output, r.clash, "the log being exported"), r.sentence);
}

INSTANTIATE_TEST_SUITE_P(Sentences, ClashSentenceRow, ::testing::Values(
    SentenceRow{"theLog", "--csv", "run.txt", {FamilyRole::Log, "run.txt", "run.txt"},
                "--csv run.txt is the log being exported: choose another name"},
    SentenceRow{"itsRecordSpelledAnotherWay", "--csv", "./run.txt.json", {FamilyRole::Record, "run.txt.json", "run.txt"},
                "--csv ./run.txt.json is the run record of run.txt: choose another name"},
    SentenceRow{"aLinkToItsNotes", "--csv", "out.csv", {FamilyRole::Notes, "run.txt.notes", "run.txt"},
                "--csv out.csv is run.txt.notes, the notes of run.txt: choose another name"},
    SentenceRow{"inTheWindow", "", "/data/run.txt.lock", {FamilyRole::Lock, "/data/run.txt.lock", "/data/run.txt"},
                "/data/run.txt.lock is the lock of /data/run.txt: choose another name"}),
    RowName());

} // namespace
