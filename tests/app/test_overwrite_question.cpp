// Start asks before it empties a log that holds data; No goes back to the
// Setup dialog with everything as just entered.
#include "measurement/log/log_line.h"
#include "measurement/log/log_lock.h"
#include "measurement/record/run_record.h"
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/support/row_name.h"
#include "app/command_ids.h"
#include "tests/app/frame_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>

#include <fstream>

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

// Start on a file in a folder of its own: the dialog filled in once, then
// noted and cancelled when it shows again.
class StartOnFile : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        view->askReplace = [this](const QString& text) {
            questions << text;
            return replace;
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
        dlg.findChild<QLineEdit*>("fileEdit")->setText(typed);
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

    // The question for a file that holds data and no finished run.
    QStringList PlainQuestion() const
    {
        return {QFileInfo(path).absoluteFilePath() + " already holds data. Replace it?"};
    }

    // Start, with Continue as the answer should it be offered: how many times it was.
    int ContinueOffersAtStart()
    {
        int offers = 0;
        view->askContinue = [&](const QString&) {
            ++offers;
            return ContinueChoice::Continue;
        };
        frame->Action(cmd::MeasurementStart)->trigger();
        return offers;
    }
    // A run cut short 30 s after its Start: every 2 s for 120 s on COM3.
    RunRecord CutShort()
    {
        RunRecord record;
        record.settings = {2, 120, 0.5, 0};
        record.account.started = QDateTime::fromMSecsSinceEpoch(clock.WallMs() - 30000);
        record.account.port = {"COM3", "/dev/ttyS2", "/dev/ttyS2", {}};
        return record;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("run.txt");
    QString typed = path; // the dialog's output file
    QStringList questions;
    QStringList shownAgain;
    int showings = 0;
    bool replace = false; // the plain question's answer
};

class OverwriteQuestion : public StartOnFile, public ::testing::WithParamInterface<OverwriteCase> {
protected:
    void SetUp() override
    {
        StartOnFile::SetUp();
        replace = GetParam().yes;
    }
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

    EXPECT_EQ(questions, c.asked ? PlainQuestion() : QStringList{});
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

// A file of another log's family is no output: the message says whose, and
// the dialog shows again with what was typed; no file is made or changed.
TEST_F(StartOnFile, AFileBesideAnotherLogIsRefused)
{
    std::ofstream(path.toStdString(), std::ios::binary) << kOldRun;
    typed = path + ".notes";
    QStringList boxes;
    view->messageBox = [&](const QString& text, const QString&, const QString&) { boxes << text; };
    frame->Action(cmd::MeasurementStart)->trigger();
    EXPECT_EQ(boxes, QStringList{typed + " is the notes of " + path + ": choose another name"});
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(shownAgain.value(4), typed);
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"run.txt"});
    EXPECT_EQ(ReadWholeFile(path.toStdString()), kOldRun);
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

namespace {

// The file holds a run cut short 30 s after its Start: every 2 s for 120 s
// on COM3, its record still "running". The Setup dialog is filled in with
// other values (every 5 s for 60 s on COM2).
struct ContinueCase {
    const char* name;
    ContinueChoice answer;
    bool runs;
    bool continued;
};

void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class ContinueQuestion : public StartOnFile, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueQuestion, OffersContinueBesideReplaceAndNo)
{
    const ContinueCase& c = GetParam();
    const std::string log = FormatLogLine(2, 1500) + FormatLogLine(4, 1501);
    RunRecord record = CutShort();
    record.account.samplesTaken = 2;
    record.account.lines.written = 2;
    const std::string recordText = RecordJson(record).toStdString();
    const std::string recordPath = path.toStdString() + ".json";
    std::ofstream(path.toStdString(), std::ios::binary) << log;
    std::ofstream(recordPath, std::ios::binary) << recordText;
    QStringList texts;
    view->askContinue = [&](const QString& text) {
        texts << text;
        return c.answer;
    };

    frame->Action(cmd::MeasurementStart)->trigger();

    EXPECT_TRUE(questions.isEmpty()) << "not the plain overwrite question";
    ASSERT_EQ(texts.size(), 1);
    const QString ends = record.account.started.addSecs(120).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    for (const QString& part : {QStringLiteral("every 2 s"), QStringLiteral("measurement time 120 s"),
                                QStringLiteral("COM3 (/dev/ttyS2)"), ends})
        EXPECT_TRUE(texts[0].contains(part)) << texts[0].toStdString() << " lacks " << part.toStdString();
    EXPECT_EQ(run.running, c.runs ? 1 : 0);
    if (!c.runs) {
        EXPECT_EQ(showings, 2) << "No goes back to the dialog";
        EXPECT_EQ(ReadWholeFile(path.toStdString()), log);
        EXPECT_EQ(ReadWholeFile(recordPath), recordText);
        return;
    }
    EXPECT_EQ(ReadWholeFile(path.toStdString()), c.continued ? log : "");
    EXPECT_EQ(run.sampleInterval, c.continued ? 2 : 5);
    EXPECT_EQ(run.measurementTime, c.continued ? 120 : 60);
    EXPECT_EQ(run.portNumber, c.continued ? 3 : 2);
    EXPECT_EQ(run.tickCount, c.continued ? 30 : 0) << "seconds since the original Start";
    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(ReadWholeFile(recordPath))).object();
    EXPECT_EQ(written["interruptions"].toArray().size(), c.continued ? 1 : 0);
    EXPECT_EQ(written["counts"].toObject()["samplesTaken"].toInt(), c.continued ? 2 : 0);
}

// A run cut short that another process is writing again is not offered:
// the plain question comes, and a Start would be refused by the lock.
TEST_F(StartOnFile, RunWrittenByAnotherProcessIsNotOfferedToContinue)
{
    std::ofstream(path.toStdString(), std::ios::binary) << FormatLogLine(2, 1500);
    std::ofstream(path.toStdString() + ".json", std::ios::binary) << RecordJson(CutShort()).toStdString();
    LogLock other;
    std::string refused, error;
    ASSERT_TRUE(other.Take(QFileInfo(path).absoluteFilePath().toStdString(), &refused, &error)) << error;
    EXPECT_EQ(ContinueOffersAtStart(), 0);
    EXPECT_EQ(questions, PlainQuestion());
    EXPECT_EQ(run.running, 0);
}

// A finished run is not offered to continue: the question says that it is
// finished, when and why, and what Yes replaces; No keeps it.
TEST_F(StartOnFile, FinishedRunSaysSoBeforeReplacing)
{
    RunRecord record;
    record.settings = {2, 120, 0.5, 0};
    record.account.started = QDateTime(QDate(2026, 12, 15), QTime(13, 5, 1), QTimeZone(3600));
    record.account.port = {"COM3", "/dev/ttyS2", "/dev/ttyS2", {}};
    record.account.end = RunEndReason::TimeUp;
    record.account.ended = record.account.started.addSecs(120);
    const std::string log = FormatLogLine(2, 1500) + FormatLogLine(4, 1501);
    std::ofstream(path.toStdString(), std::ios::binary) << log;
    std::ofstream(path.toStdString() + ".json", std::ios::binary) << RecordJson(record).toStdString();
    view->askContinue = [](const QString&) { return ContinueChoice::Continue; };

    frame->Action(cmd::MeasurementStart)->trigger();

    EXPECT_EQ(questions, QStringList{QFileInfo(path).absoluteFilePath() +
                                     " holds a finished run: its measurement time was up at "
                                     "2026-12-15T13:07:01+01:00.\n\nReplace its 2 lines?"});
    EXPECT_EQ(run.running, 0);
    EXPECT_EQ(ReadWholeFile(path.toStdString()), log);
}

// A run cut short whose log no longer has what its record says (lines
// removed, the log moved away), or whose record cannot be read, is not
// offered either: only the plain question comes.
TEST_F(StartOnFile, RunThatCannotBeContinuedIsNotOffered)
{
    RunRecord record = CutShort();
    record.account.lines.written = 3;
    const std::string recordText = RecordJson(record).toStdString();
    struct Row {
        const char* name;
        const char* log; // nullptr: moved away
        std::string record;
    };
    const std::string threeLines = FormatLogLine(2, 1500) + FormatLogLine(4, 1500) + FormatLogLine(6, 1500);
    const Row rows[] = {
        {"logShorterThanItsRecord", kOldRun.c_str(), recordText},
        {"logMovedAway", nullptr, recordText},
        {"recordCutShort", threeLines.c_str(), recordText.substr(0, 200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        questions.clear();
        showings = 0;
        QFile::remove(path);
        if (row.log)
            std::ofstream(path.toStdString(), std::ios::binary) << row.log;
        std::ofstream(path.toStdString() + ".json", std::ios::binary | std::ios::trunc) << row.record;
        EXPECT_EQ(ContinueOffersAtStart(), 0);
        EXPECT_EQ(questions, PlainQuestion());
        EXPECT_EQ(run.running, 0);
        EXPECT_EQ(QFile::exists(path), row.log != nullptr);
        EXPECT_EQ(ReadWholeFile(path.toStdString() + ".json"), row.record);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ContinueQuestion, ::testing::Values(
    ContinueCase{"continueKeepsTheLogAndTheRecordedSettings", ContinueChoice::Continue, true, true},
    ContinueCase{"replaceEmptiesItForTheDialogsValues", ContinueChoice::Replace, true, false},
    ContinueCase{"noKeepsEverything", ContinueChoice::No, false, false}),
    vesk::test::RowName());

} // namespace
