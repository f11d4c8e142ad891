// `vesk --note LOG TEXT`: read from the command line, and timed by the run
// record's start on the wall clock; without a record there is no time to
// give it, and nothing is written.
#include "app/cli/command_line.h"
#include "app/cli/note_command.h"
#include "measurement/log/output_file.h"
#include "measurement/log/run_notes.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QFileInfo>

namespace vesk {
namespace {

// Checks the note command in two stages: ParseCommandLine must turn the arguments into a log and a
// text or an exact error message, and RunNoteCommand must then store the note beside the log. The
// command tests share a temporary folder and find the record and the notes through RecordPathFor
// and NotesPathFor, both derived from the log's path. Neither command test creates the log itself.
TEST(NoteCommandLine, TakesALogAndOneTextAlone)
{
    const struct {
        QStringList args;
        const char* error; // nullptr: taken
    } rows[] = {
        {{"--note", "run.txt", "sample heated"}, nullptr},
        {{"--note=run.txt", "-5 C: lid off"}, nullptr}, // a text may look like an option
        {{"--note", "run.txt"}, "--note needs a log file and the note's text"},
        {{"--note", "run.txt", " \t"}, "--note needs the note's text"},
        {{"--note", "", "x"}, "--note needs a log file"},
        {{"--note", "run.txt", "x", "--simulate"}, "--note takes only a log file and the note's text"},
        {{"other.txt", "--note", "run.txt", "x"}, "--note takes only a log file and the note's text"},
    };
    for (const auto& row : rows) {
        const CommandLine line = ParseCommandLine(QStringList{"vesk"} + row.args);
        // A null error marks an accepted row. Those rows must all name run.txt and end with the
        // text, because the checks below compare against that name and the last argument.
        if (!row.error) {
            ASSERT_EQ(line.action, CommandLine::Run) << line.message.toStdString();
            ASSERT_TRUE(line.note);
            EXPECT_EQ(line.note->log, "run.txt");
            EXPECT_EQ(line.note->text, row.args.last().toStdString());
        } else {
            EXPECT_EQ(line.action, CommandLine::Error) << row.args.join(' ').toStdString();
            EXPECT_EQ(line.message.toStdString(), row.error);
        }
    }
}

class NoteCommand : public test::TempDirTest {};

TEST_F(NoteCommand, TimesTheNoteByTheRecordedStart)
{
    const std::string log = PathOf("run.txt");
    QFile record(QString::fromStdString(RecordPathFor(log)));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(R"({"started": {"local": "2026-12-18T02:00:00.000+01:00", "utc": "2026-12-18T01:00:00.000Z"},
                     "settings": {"interval_s": 1}})");
    // Closing flushes the buffered JSON to disk, so the command reads a whole record.
    record.close();
    // One hour and 1250 ms after the recorded 01:00:00Z start, hence 3601.25 s below. A quarter
    // second is exact in binary, so the doubles can be compared for equality.
    const QDateTime now = QDateTime::fromString("2026-12-18T02:00:00.000Z", Qt::ISODateWithMs).addMSecs(1250);

    EXPECT_EQ(RunNoteCommand({log, "sample\theated"}, now, stderr), 0);
    const std::vector<RunNote> notes = ReadNotes(log);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].seconds, 3601.25);
    EXPECT_EQ(notes[0].instant, "2026-12-18T02:00:01.250Z");
    EXPECT_EQ(notes[0].text, "sample heated");
}

// A record missing, or one cut short, is said to be so.
TEST_F(NoteCommand, WithoutARecordNothingIsWritten)
{
    const std::string log = PathOf("bare.txt");
    // The null case must come first: both passes share one log path, and the record written by the
    // second pass stays on disk. Its text is 13 bytes long, which is the byte 13 in the expected
    // message.
    for (const char* record : {static_cast<const char*>(nullptr), "{\"started\": {"}) {
        if (record) {
            QFile file(QString::fromStdString(RecordPathFor(log)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(record) > 0);
        }
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunNoteCommand({log, "x"}, QDateTime::currentDateTimeUtc(), err), 1);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(NotesPathFor(log))));
        // The command left the stream positioned after its message, so reading needs to go back to
        // the start.
        std::rewind(err);
        char text[300] = {};
        // One byte less than the zeroed buffer is read, which keeps a terminating null for the
        // string built from it.
        EXPECT_GT(std::fread(text, 1, sizeof text - 1, err), 0u);
        EXPECT_EQ(std::string(text),
                  "vesk: the run record " + RecordPathFor(log) +
                      (record ? " is unreadable (the file ends at byte 13 inside an object)" : " is missing") +
                      ": the note's time since Start is unknown\n");
        std::fclose(err);
    }
}

} // namespace
} // namespace vesk
