// Measurement > Limits...: the dialog's checks, its values remembered and
// applied from the next sample during a run, and the message pane's notice.
#include "app/command_ids.h"
#include "app/limits_dialog.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/row_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

namespace vesk::test {
namespace {

// One row of the table below. The texts go into the dialog's edits by position, and field indexes
// the same list, so a refused row also names the text that should end up selected.
struct RefusalCase {
    const char* name;
    QStringList texts; // low, high, stale, command
    int field;         // the edit that keeps the focus; -1: accepted
    QString message;
};

class LimitsDialogOk : public ::testing::TestWithParam<RefusalCase> {};

// Fills the four edits, confirms, and checks the outcome. Accepted rows must close without a
// message, and refused rows must give exactly one, since the whole list of messages is compared.
TEST_P(LimitsDialogOk, RefusesWithTheSetupDialogsWords)
{
    const RefusalCase& c = GetParam();
    LimitsDialog dialog({}, 5, nullptr);
    QStringList said;
    dialog.SetMessageSink([&](const QString& text) { said << text; });
    for (int i = 0; i < 4; ++i)
        dialog.Edit(i)->setText(c.texts[i]);
    // A widget in a hidden dialog cannot hold the focus, so the dialog has to be visible before
    // accept() moves it.
    dialog.show();
    dialog.accept();
    if (c.field < 0) {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(said.isEmpty());
        return;
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(said, QStringList{c.message});
    // A platform that never activates the window leaves no focus widget at all, which passes too.
    // Focus on a different edit still fails.
    EXPECT_TRUE(dialog.Edit(c.field)->hasFocus() || QApplication::focusWidget() == nullptr);
    // The whole refused entry is selected, so typing replaces it: for staleTooShort that is the
    // "9" in edit 2.
    EXPECT_EQ(dialog.Edit(c.field)->selectedText(), c.texts[c.field]);
}

// The stale values sit on either side of the bound: "10" is accepted and "9" is refused. Empty
// texts are valid in each field.
INSTANTIATE_TEST_SUITE_P(Rows, LimitsDialogOk, ::testing::Values(
    RefusalCase{"allEmpty", {"", "", "", ""}, -1, ""},
    RefusalCase{"allGiven", {"1000", "2000", "10", "notify-lab --now"}, -1, ""},
    RefusalCase{"highNotANumber", {"", "lots", "", ""}, 1, "Please enter a number."},
    RefusalCase{"lowNotBelowHigh", {"3000", "2000", "", ""}, 0, "The low limit must be below the high limit."},
    RefusalCase{"staleTooShort", {"", "", "9", ""}, 2, "Please enter an integer between 10 and 10000000."},
    RefusalCase{"commandUnterminated", {"", "", "", "sh -c 'x"}, 3,
                "The command cannot be read: the command has an unterminated '."}),
    RowName());

class LimitsWindow : public FrameTest {
protected:
    // Declared before settings, which takes its path from it. Members are destroyed in reverse
    // order, so QSettings writes its file while the directory still exists.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("vesk.conf"), QSettings::IniFormat};

    // The dialog as the user fills it in and confirms it.
    void Answer(const QStringList& texts)
    {
        // The texts are captured by value because the lambda outlives this call: it runs at the
        // next trigger of the menu item and stays until replaced. Returning the dialog's own
        // result means that texts it refuses do not count as confirmed.
        view->Alarms().runDialog = [texts](LimitsDialog& dialog) {
            for (int i = 0; i < 4; ++i)
                dialog.Edit(i)->setText(texts[i]);
            dialog.accept();
            return dialog.result();
        };
    }
    QString RunPaneToolTips() const
    {
        QString tips;
        // Joins the tooltips of all labels in the status bar, so a test need not know which label
        // carries the limits.
        for (const QLabel* label : frame->statusBar()->findChildren<QLabel*>())
            tips += label->toolTip() + "\n";
        return tips;
    }
};

TEST_F(LimitsWindow, ItemFollowsStartAndStopAfterASeparator)
{
    const QList<QAction*> items = MenuOf(cmd::MeasurementLimits)->actions();
    // Fatal on a mismatch, because the indexes up to 4 below would otherwise run past the list.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[1], frame->Action(cmd::MeasurementStop));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "Limits...");
    EXPECT_EQ(items[4]->text(), "Add Note...");
}

TEST_F(LimitsWindow, AppliedFromTheNextSampleDuringARunAndRemembered)
{
    view->Alarms().UseSettings(&settings);
    QStringList desktop;
    view->Alarms().notifyDesktop = [&desktop](const QString& text) { desktop << text; };
    // Stands in for the Setup dialog, which this test neither fills in nor stubs.
    view->PresetNextSettings(SetupSettings{0, 1, 100, dir.filePath("log.txt").toStdString(), 0});
    frame->Action(cmd::MeasurementStart)->trigger();
    view->OnTimer(1); // 1500 Ohm, no limits
    EXPECT_EQ(frame->PaneText(0).toStdString(), "Ready");

    // The simulated 1500 Ohm is above this limit, so the next sample has to raise the alarm.
    Answer({"", "1000", "", ""});
    frame->Action(cmd::MeasurementLimits)->trigger();
    EXPECT_EQ(frame->PaneText(0).toStdString(), "Ready") << "from the next sample";
    view->OnTimer(1);
    const QString pane = frame->PaneText(0);
    // The time in the middle varies between runs, so only the text before and after it is
    // compared.
    EXPECT_TRUE(pane.startsWith("Above the high limit of 1000 Ohm since ")) << pane.toStdString();
    EXPECT_TRUE(pane.endsWith(", worst 1500 Ohm")) << pane.toStdString();
    EXPECT_TRUE(RunPaneToolTips().contains("Limits: high 1000 Ohm")) << RunPaneToolTips().toStdString();
    ASSERT_EQ(view->Run().Account().alarms.size(), 1u);
    ASSERT_EQ(desktop.size(), 1) << "without a command, the desktop is told";
    EXPECT_TRUE(desktop[0].startsWith("Above the high limit of 1000 Ohm since ")) << desktop[0].toStdString();

    // With the high limit at 2000 the same 1500 Ohm is inside again. That ends the alarm and sends
    // the second desktop message.
    Answer({"", "2000", "", ""});
    frame->Action(cmd::MeasurementLimits)->trigger();
    view->OnTimer(1);
    EXPECT_TRUE(frame->PaneText(0).startsWith("Back inside the limits at ")) << frame->PaneText(0).toStdString();
    EXPECT_EQ(desktop.size(), 2);

    // Another window on the same settings starts with them.
    frame->Action(cmd::MeasurementStop)->trigger();
    CVeskView other(run, *history, link, clock);
    other.Alarms().UseSettings(&settings);
    // Both forms are checked: the text as the dialog shows it and the number that samples are
    // compared with.
    EXPECT_EQ(other.Alarms().Choice().texts.high, "2000");
    EXPECT_EQ(other.Run().Watch().Limits().high, 2000.0);
    EXPECT_EQ(settings.value("limits/high").toString(), "2000");
}

TEST_F(LimitsWindow, CancelKeepsWhatWasThere)
{
    view->Alarms().UseSettings(&settings);
    Answer({"", "1000", "", ""});
    frame->Action(cmd::MeasurementLimits)->trigger();
    // Changes the high edit but reports Rejected without calling accept(). If the edits were read
    // regardless of the result, 5 would replace 1000 in the watch or in the settings.
    view->Alarms().runDialog = [](LimitsDialog& dialog) {
        dialog.Edit(1)->setText("5");
        return int(QDialog::Rejected);
    };
    frame->Action(cmd::MeasurementLimits)->trigger();
    EXPECT_EQ(view->Run().Watch().Limits().high, 1000.0);
    EXPECT_EQ(settings.value("limits/high").toString(), "1000");
}

} // namespace
} // namespace vesk::test
