// Notes beside a log: each one a whole line however many writers append at
// once, read back by time, and never an error to read when they are absent.
#include "measurement/log/run_notes.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

namespace {

class RunNotes : public TempDirTest {};

TEST_F(RunNotes, WrittenNotesReadBackByTimeWithTheirTextMadeOneLine)
{
    // The later note is written first on purpose: the file keeps the order of appending, and only
    // reading sorts by time.
    const std::string log = PathOf("run.txt");
    std::string error;
    // CR and LF become one space each, which is why two spaces stand between "opened" and "again"
    // in the bytes below; the spaces at both ends go.
    ASSERT_TRUE(AppendNote(log, {20.5, "2026-12-18T01:00:20.500Z", "  lid\topened\r\nagain "}, &error)) << error;
    ASSERT_TRUE(AppendNote(log, {3, "2026-12-18T01:00:03.000Z", "sample heated"}, &error)) << error;

    // Read as raw bytes, so that the CR LF and the three decimals of the time are checked as they
    // are stored.
    std::ifstream in(NotesPathFor(log), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "20.500\t2026-12-18T01:00:20.500Z\tlid opened  again\r\n"
                     "3.000\t2026-12-18T01:00:03.000Z\tsample heated\r\n");

    const std::vector<RunNote> notes = ReadNotes(log);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].seconds, 3);
    EXPECT_EQ(notes[0].text, "sample heated");
    EXPECT_EQ(notes[1].instant, "2026-12-18T01:00:20.500Z");
}

TEST(RunNotesParse, LinesThatAreNotNotesArePassedOver)
{
    // Four of the eight lines are dropped: garbage without tabs, x1 and nan as times, and the
    // empty line. Kept are a note with empty text and a last line without a line end. The text is
    // all that follows the second tab, so a further tab stays in it.
    const std::vector<RunNote> notes = ParseNotes("5\tT5\tfive\n"
                                                  "garbage\r\n"
                                                  "x1\tT\tbad seconds\n"
                                                  "nan\tT\tnot a time\n"
                                                  "1.5\tT1\t\n"
                                                  "2\tT2\twith\ttab kept\n"
                                                  "\n"
                                                  "1.5\tT1b\tsame time, later line");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].instant, "T1");
    EXPECT_EQ(notes[1].instant, "T1b"); // equal times keep the file's order
    EXPECT_EQ(notes[2].text, "with\ttab kept");
    EXPECT_EQ(notes[3].text, "five");
}

TEST(RunNotesText, ControlCharactersBecomeSpacesAndTheEndsAreTrimmed)
{
    EXPECT_EQ(NoteText("a\tb\nc"), "a b c");
    // Text of nothing but blanks and control characters ends up empty, not as a single space.
    EXPECT_EQ(NoteText(" \t\r\n "), "");
    // Bytes above 0x7f are parts of UTF-8 characters and must pass unchanged. The literal is split
    // before C because C would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(NoteText("Probe 25 \xc2\xb0" "C"), "Probe 25 \xc2\xb0" "C");
}

TEST_F(RunNotes, MissingOrUnreadableNotesAreNone)
{
    EXPECT_TRUE(ReadNotes(PathOf("none.txt")).empty());
    // A directory in the place of the notes file makes opening it for writing fail even for root,
    // which removed permissions would not.
    ASSERT_EQ(::mkdir(NotesPathFor(PathOf("folder.txt")).c_str(), 0700), 0);
    EXPECT_TRUE(ReadNotes(PathOf("folder.txt")).empty());
    std::string error;
    EXPECT_FALSE(AppendNote(PathOf("folder.txt"), {1, "T", "x"}, &error));
    EXPECT_FALSE(error.empty());
}

// Two processes append at once, each many notes: every line read back is
// one whole note of one of them, and none is lost.
TEST_F(RunNotes, TwoWritersAtOnceGiveWholeLines)
{
    const std::string log = PathOf("shared.txt");
    constexpr int kEach = 300;
    const std::string padding(200, 'x'); // long lines make a torn one likelier
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        // Real processes, not threads: the appends meet only in the file, with no lock or buffer
        // in shared memory to keep them apart.
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            // A failed expectation in the child would not reach the parent's results, so the
            // outcome travels in the exit status. AppendNote stands before ok in the condition, so
            // the loop goes on after a failure.
            bool ok = true;
            for (int i = 0; i < kEach; ++i)
                ok = AppendNote(log, {double(i), "T", std::to_string(w) + ":" + std::to_string(i) + padding}, nullptr) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the file is read, or the counts below would depend on
    // timing.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ifstream in(NotesPathFor(log), std::ios::binary);
    std::set<std::string> seen;
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        // getline takes off the LF and leaves the CR, which the parser accepts as part of the line
        // end.
        const std::vector<RunNote> note = ParseNotes(line);
        ASSERT_EQ(note.size(), 1u) << line;
        // A text no longer than the padding gives "" here and fails, which also keeps substr from
        // a negative start.
        ASSERT_EQ(note[0].text.size() > padding.size() ? note[0].text.substr(note[0].text.size() - padding.size()) : "",
                  padding) << line;
        seen.insert(note[0].text);
    }
    // The line count shows lost or extra lines, the set shows repeated ones: 600 lines with 600
    // different texts leave room for neither.
    EXPECT_EQ(lines, 2 * kEach);
    EXPECT_EQ(seen.size(), std::size_t(2 * kEach));
}

} // namespace
