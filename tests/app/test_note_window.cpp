// Measurement > Add Note...: offered during a run only, and the note lands
// in the run's notes at the run's time; Cancel and a blank text add none.
#include "app/command_ids.h"
#include "measurement/log/run_notes.h"
#include "tests/app/frame_fixture.h"

#include <QTemporaryDir>

namespace vesk::test {
namespace {

class NoteWindow : public FrameTest {
protected:
    QTemporaryDir dir;
    std::string log = dir.filePath("log.txt").toStdString();
};

TEST_F(NoteWindow, AddsTheTypedNoteToTheRunsNotesDuringARun)
{
    QStringList answers = {"", "  ", "sample heated"};
    frame->askNote = [&answers]() -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt; // Cancel
        return answers.takeFirst();
    };
    EXPECT_FALSE(Updated(cmd::MeasurementAddNote)->isEnabled());

    view->PresetNextSettings(SetupSettings{0, 1, 100, log, 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    view->OnTimer(1);
    EXPECT_TRUE(Updated(cmd::MeasurementAddNote)->isEnabled());
    for (int i = 0; i < 4; ++i)
        frame->Action(cmd::MeasurementAddNote)->trigger();

    const std::vector<RunNote> notes = ReadNotes(log);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "sample heated");
    const QDateTime started = view->Run().Account().started;
    const QDateTime at = QDateTime::fromString(QString::fromStdString(notes[0].instant), Qt::ISODateWithMs);
    EXPECT_EQ(notes[0].seconds, started.msecsTo(at) / 1000.0);
    EXPECT_GE(notes[0].seconds, 0);

    frame->Action(cmd::MeasurementStop)->trigger();
    EXPECT_FALSE(Updated(cmd::MeasurementAddNote)->isEnabled());
}

} // namespace
} // namespace vesk::test
