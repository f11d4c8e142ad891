// Start asks before it empties a log that holds data; No goes back to the
// Setup dialog with everything as just entered.
#include "measurement/log/log_line.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/support/row_name.h"
#include "app/command_ids.h"
#include "tests/app/frame_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

const std::string kOldRun = FormatLogLine(12, 1500);
constexpr char kOldRecord[] = "{\"end\": {\"reason\": \"time-up\"}}\n";

struct OverwriteCase {
    const char* name;
    const char* before; // the file's bytes before Start; nullptr: no such file
    bool asked;
    bool yes;           // the answer, when asked
    bool runs;
    const char* record = nullptr; // the run record beside it before Start
};

class OverwriteQuestion : public FrameTest, public ::testing::WithParamInterface<OverwriteCase> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        view->askReplace = [this](const QString& fullPath) {
            questions << fullPath;
            return GetParam().yes;
        };
        view->runSetupDialog = [this](CComPortDlg& dlg) {
            dlg.show();
            return ++showings == 1 ? FillIn(dlg) : NoteAndCancel(dlg);
        };
    }
    QString Text(CComPortDlg& dlg, const char* edit) { return dlg.findChild<QLineEdit*>(edit)->text(); }
    int FillIn(CComPortDlg& dlg)
    {
        dlg.findChild<QComboBox*>("portCombo")->setCurrentIndex(1);
        dlg.findChild<QLineEdit*>("intervalEdit")->setText("5");
        dlg.findChild<QLineEdit*>("measTimeEdit")->setText("60");
        dlg.findChild<QLineEdit*>("voltageEdit")->setText("-2.5");
        dlg.findChild<QLineEdit*>("fileEdit")->setText(path);
        dlg.findChild<QPushButton*>("okButton")->click();
        dlg.hide();
        return CComPortDlg::IDOK;
    }
    int NoteAndCancel(CComPortDlg& dlg)
    {
        shownAgain = {dlg.findChild<QComboBox*>("portCombo")->currentText(), Text(dlg, "intervalEdit"),
                      Text(dlg, "measTimeEdit"), Text(dlg, "voltageEdit"), Text(dlg, "fileEdit")};
        dlg.hide();
        return CComPortDlg::IDCANCEL;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("run.txt");
    QStringList questions;
    QStringList shownAgain;
    int showings = 0;
};

TEST_P(OverwriteQuestion, AsksOnlyForDataAndNoKeepsFileAndValues)
{
    const OverwriteCase& c = GetParam();
    if (c.before) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.before), qint64(std::strlen(c.before)));
        file.close();
    }
    const std::string recordPath = path.toStdString() + ".json";
    if (c.record) {
        QFile file(QString::fromStdString(recordPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.record), qint64(std::strlen(c.record)));
    }
    frame->Action(cmd::MeasurementStart)->trigger();

    EXPECT_EQ(questions, c.asked ? QStringList{QFileInfo(path).absoluteFilePath()} : QStringList{});
    EXPECT_EQ(run.running, c.runs ? 1 : 0);
    if (c.runs) {
        EXPECT_EQ(showings, 1);
        EXPECT_EQ(run.portNumber, 2);
        EXPECT_EQ(ReadWholeFile(path.toStdString()), "") << "Start empties the file";
        EXPECT_NE(ReadWholeFile(recordPath).find("\"running\""), std::string::npos) << "and writes the new record";
        return;
    }
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(shownAgain, (QStringList{"COM2", "5", "60", "-2.5", path}));
    EXPECT_EQ(ReadWholeFile(path.toStdString()), c.before) << "the earlier run is kept";
    if (c.record) {
        EXPECT_EQ(ReadWholeFile(recordPath), c.record) << "and its record";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OverwriteQuestion, ::testing::Values(
    OverwriteCase{"emptyFile", "", false, false, true},
    OverwriteCase{"dataReplacedOnYes", kOldRun.c_str(), true, true, true},
    OverwriteCase{"dataKeptOnNo", kOldRun.c_str(), true, false, false},
    OverwriteCase{"missingFile", nullptr, false, false, true},
    OverwriteCase{"emptyLogWithRecordKeptOnNo", "", true, false, false, kOldRecord},
    OverwriteCase{"emptyLogWithRecordReplacedOnYes", "", true, true, true, kOldRecord},
    OverwriteCase{"dataAndRecordKeptOnNo", kOldRun.c_str(), true, false, false, kOldRecord}),
    vesk::test::RowName());

} // namespace
