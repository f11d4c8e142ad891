// Log lines that no file took are kept unless the user discards them: the
// box's default saves, Discard names the count, closing the window and the
// next Start ask too, and a Save that fails asks again with the reason.
#include "app/command_ids.h"
#include "app/held_lines_box.h"
#include "measurement/log/log_line.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <utility>

using namespace vesk;
using namespace vesk::test;

namespace {

// The real box, answered by a key or a click once it is up.
struct BoxCase {
    const char* name;
    std::size_t count;
    const char* discardText;
    Qt::Key key;          // pressed in the box; Qt::Key_unknown: click Discard
    HeldLinesChoice choice;
};

class HeldLinesBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(HeldLinesBox, SaveIsTheDefaultAndDiscardNamesTheCount)
{
    const BoxCase& c = GetParam();
    QWidget parent;
    QStringList buttons;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QPushButton* discard = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (button->text() == c.discardText)
                discard = qobject_cast<QPushButton*>(button);
        }
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(box, c.key);
        else if (discard)
            discard->click();
        else
            box->reject(); // the test fails below, without a box left open
    });
    EXPECT_EQ(AskAboutHeldLines(&parent, "2 log lines could not be written", c.count), c.choice);
    EXPECT_TRUE(buttons.contains(c.discardText)) << buttons.join(", ").toStdString();
    EXPECT_EQ(buttons.size(), 3) << "Save, Discard and Cancel: " << buttons.join(", ").toStdString();
    EXPECT_EQ(defaultButton, "Save");
}

INSTANTIATE_TEST_SUITE_P(Answers, HeldLinesBox, ::testing::Values(
    BoxCase{"enterSaves", 12, "Discard 12 Lines", Qt::Key_Return, HeldLinesChoice::Save},
    BoxCase{"escapeCancels", 12, "Discard 12 Lines", Qt::Key_Escape, HeldLinesChoice::Cancel},
    BoxCase{"discardForOneLine", 1, "Discard 1 Line", Qt::Key_unknown, HeldLinesChoice::Discard}),
    vesk::test::RowName());

// A run whose log folder is gone holds its lines; the box is answered from
// a script, and the file chooser from a list of files.
class HeldLines : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        view->askHeldLines = [this](const QString& text, std::size_t count) {
            asked.push_back({text, count});
            if (whileAsked)
                std::exchange(whileAsked, nullptr)();
            if (answers.empty()) {
                ADD_FAILURE() << "asked once more than scripted: " << text.toStdString();
                return HeldLinesChoice::Discard;
            }
            const HeldLinesChoice answer = answers.front();
            answers.pop_front();
            return answer;
        };
        view->chooseHeldLinesFile = [this] {
            if (files.empty())
                return QString();
            const QString file = files.front();
            files.pop_front();
            return file;
        };
    }
    // A run of 100 s into day/run.txt: one line written, then `held` held.
    void RunHolding(int held)
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir("day"));
        view->PresetNextSettings(SetupSettings{0, 1, 100, log.toStdString(), 0});
        frame->Action(cmd::MeasurementStart)->trigger();
        ASSERT_EQ(run.running, 1);
        view->OnTimer(1);
        ASSERT_TRUE(QDir(dir.filePath("day")).removeRecursively());
        for (int i = 0; i < held; ++i)
            view->OnTimer(1);
        ASSERT_EQ(view->Run().Log().HeldCount(), std::size_t(held));
    }
    // The log lines of samples first..last, as the log has them.
    std::string LinesOf(int first, int last) const
    {
        std::string lines;
        for (int i = first; i <= last; ++i)
            lines += FormatLogLine(history->time[i], history->channel[0][i]);
        return lines;
    }

    struct Question {
        QString text;
        std::size_t count;
    };
    std::vector<Question> asked;
    std::deque<HeldLinesChoice> answers;
    std::deque<QString> files;
    std::function<void()> whileAsked; // once, while the box is up
    QTemporaryDir dir;
    const QString log = dir.filePath("day/run.txt");
    const QString rest = dir.filePath("rest.txt");
};

TEST_F(HeldLines, ClosingDuringARunAsksAndCancelKeepsTheWindowAndTheRun)
{
    RunHolding(3);
    answers = {HeldLinesChoice::Cancel};
    frame->close();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].count, 3u);
    EXPECT_EQ(asked[0].text, "3 log lines could not be written to " + log + ": No such file or directory");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(run.running, 1) << "the run goes on";

    view->OnTimer(1);
    answers = {HeldLinesChoice::Discard};
    frame->close();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].count, 4u) << "the lines held since";
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(run.running, 0);
    EXPECT_FALSE(QFile::exists(rest));
}

// The run goes on while the box is up: a Discard that named fewer lines than
// the run ended with asks again, with their number.
TEST_F(HeldLines, DiscardDropsNoMoreLinesThanItNamed)
{
    RunHolding(2);
    whileAsked = [this] { view->OnTimer(1); };
    answers = {HeldLinesChoice::Discard, HeldLinesChoice::Discard};
    frame->close();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].count, 2u);
    EXPECT_EQ(asked[1].count, 3u);
    EXPECT_FALSE(frame->isVisible());
}

// Save on closing ends the run first, so that every line it held goes to
// the chosen file, whole and in order.
TEST_F(HeldLines, SaveOnClosingEndsTheRunAndKeepsEveryLine)
{
    RunHolding(2);
    answers = {HeldLinesChoice::Save};
    files = {rest};
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(ReadWholeFile(rest.toStdString()), LinesOf(1, 2));
    EXPECT_EQ(asked.size(), 1u);
}

// The question at the end may be put off; then closing asks it, and
// Cancel still keeps the window.
TEST_F(HeldLines, LinesKeptAtTheEndAreAskedAboutOnClosing)
{
    RunHolding(2);
    answers = {HeldLinesChoice::Cancel};
    frame->Action(cmd::MeasurementStop)->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].count, 2u);

    answers = {HeldLinesChoice::Cancel};
    frame->close();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(frame->isVisible());

    answers = {HeldLinesChoice::Save};
    files = {rest};
    frame->close();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(ReadWholeFile(rest.toStdString()), LinesOf(1, 2));
}

TEST_F(HeldLines, DiscardedLinesAreNotAskedAboutAgain)
{
    RunHolding(2);
    answers = {HeldLinesChoice::Discard};
    frame->Action(cmd::MeasurementStop)->trigger();
    EXPECT_EQ(asked.size(), 1u);
    frame->close();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(frame->isVisible());
}

// A failed Save says why in the same box and asks again, until the lines
// are saved; a file chooser left without a file asks again too.
TEST_F(HeldLines, FailedSaveSaysWhyAndAsksAgain)
{
    RunHolding(2);
    const QString nowhere = dir.filePath("none/rest.txt");
    answers = {HeldLinesChoice::Save, HeldLinesChoice::Save, HeldLinesChoice::Save};
    files = {nowhere, QString(), rest};
    frame->Action(cmd::MeasurementStop)->trigger();
    ASSERT_EQ(asked.size(), 3u);
    const QString held = "2 log lines could not be written to " + log + ": No such file or directory";
    EXPECT_EQ(asked[0].text, held);
    EXPECT_EQ(asked[1].text, "Can't save the lines to " + nowhere + ": No such file or directory\n\n" + held);
    EXPECT_EQ(asked[2].count, 2u);
    EXPECT_EQ(ReadWholeFile(rest.toStdString()), LinesOf(1, 2));
    EXPECT_TRUE(frame->PaneText(0).contains("2 saved to " + rest)) << frame->PaneText(0).toStdString();
}

// The log and the files beside it are no place for its held lines: the
// next box says so, and the log keeps its bytes.
TEST_F(HeldLines, SavingToTheLogOrBesideItIsRefused)
{
    RunHolding(2);
    const std::string kept = "kept\r\n";
    whileAsked = [&] { // the run has ended; its folder is back, with a log in it
        ASSERT_TRUE(QDir(dir.path()).mkdir("day"));
        std::ofstream(log.toStdString(), std::ios::binary) << kept;
    };
    const QString spelled = dir.filePath("day/./run.txt");
    answers = {HeldLinesChoice::Save, HeldLinesChoice::Save, HeldLinesChoice::Save};
    files = {spelled, log + ".json", rest};
    frame->Action(cmd::MeasurementStop)->trigger();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[1].text.startsWith(spelled + " is the log of this run: choose another name\n\n"))
        << asked[1].text.toStdString();
    EXPECT_TRUE(asked[2].text.startsWith(log + ".json is the run record of " + log + ": choose another name\n\n"))
        << asked[2].text.toStdString();
    EXPECT_EQ(ReadWholeFile(log.toStdString()), kept);
    EXPECT_EQ(ReadWholeFile(rest.toStdString()), LinesOf(1, 2));
}

// Start would forget them: it asks first, and Cancel starts nothing.
TEST_F(HeldLines, StartAsksFirstAndCancelStartsNothing)
{
    RunHolding(1);
    answers = {HeldLinesChoice::Cancel, HeldLinesChoice::Cancel};
    frame->Action(cmd::MeasurementStop)->trigger();
    int setupShown = 0;
    view->runSetupDialog = [&](CComPortDlg&) {
        ++setupShown;
        return CComPortDlg::IDCANCEL;
    };
    frame->Action(cmd::MeasurementStart)->trigger();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(setupShown, 0);
    EXPECT_EQ(view->Run().Log().HeldCount(), 1u) << "still held";
}

} // namespace
