/*
 * Drives a real CComPortDlg through its named child widgets and checks what it shows, what it
 * refuses and what ends up in its members and in Settings(). The fixture builds a fresh dialog for
 * each test and turns its messages into a list, so a refused OK leaves text to compare instead of
 * a box that waits for a click. Tests either open() the dialog and send keys or clicks straight to
 * it, or go through RunModal when the return value of DoModal matters. Two tables feed the
 * parameterized suites: one of texts typed into a single field, one of the ways to leave without
 * OK.
 */
#include "measurement/setup_dialog/com_port_dlg.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/row_name.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using vesk::test::RowName;

// Widgets cannot be built on a QCoreApplication, so this program needs the QApplication.
VESK_QT_TEST_APPLICATION(QApplication);

// One dialog, opened without a modal loop, whose messages are collected
// instead of shown.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.SetMessageSink([this](const QString& message) { messages << message; });
    }

    // findChild gives null when no child has this name and type, and the tests use the result
    // unchecked, so the object names used here must stay as the dialog sets them.
    QLineEdit* Edit(const char* name) { return dlg.findChild<QLineEdit*>(name); }
    QPushButton* Button(const char* name) { return dlg.findChild<QPushButton*>(name); }
    QComboBox* PortList() { return dlg.findChild<QComboBox*>("portCombo"); }

    // Enter goes to whatever has the focus, as it would from the keyboard.
    void PressEnter() { QTest::keyClick(dlg.focusWidget(), Qt::Key_Return); }

    // Runs DoModal with the script played inside its loop.
    int RunModal(const std::function<void()>& script)
    {
        // A zero timer fires only once an event loop runs, which puts the script inside DoModal's
        // own loop. Capturing by reference holds because DoModal does not return before the dialog
        // is closed.
        QTimer::singleShot(0, &dlg, [&] {
            script();
            // Noted before the forced close below, so a test can tell a dialog the script closed
            // from one that had to be closed for it.
            leftOpen = dlg.isVisible();
            // Without this, a script that fails to close the dialog would leave DoModal waiting
            // and the test would hang.
            if (leftOpen)
                dlg.done(QDialog::Rejected);
        });
        return dlg.DoModal();
    }

    CComPortDlg dlg;
    QStringList messages;
    bool leftOpen = false;
};

TEST_F(SetupDialogTest, FormHasTheControlsAndTexts)
{
    EXPECT_EQ(dlg.windowTitle(), "Setup");
    QStringList labels;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    // findChildren follows the widget tree, not the form, so sorting makes the comparison
    // independent of creation order. The sort is by character code: empty texts come first and
    // "sec" comes after "V".
    labels.sort();
    // Two more are empty until there is a device or a file name to explain.
    EXPECT_EQ(labels, (QStringList{"", "", "Device", "Measurement time", "Output file", "Output voltage",
                                   "Serial Port", "Time between samples", "V", "sec", "sec"}));
    // Stops the test here if the list is missing, because the next lines dereference it.
    ASSERT_NE(PortList(), nullptr);
    EXPECT_FALSE(PortList()->isEditable());
    QStringList ports;
    for (int i = 0; i < PortList()->count(); ++i)
        ports << PortList()->itemText(i);
    EXPECT_EQ(ports, (QStringList{"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_TRUE(Button("okButton")->isDefault());
    EXPECT_EQ(Button("okButton")->text(), "OK");
    EXPECT_EQ(Button("cancelButton")->text(), "Cancel");
}

TEST_F(SetupDialogTest, TabOrderFollowsTheForm)
{
    QStringList order;
    QWidget* w = Button("okButton");
    // The focus chain is a ring, so following it from OK leads back to OK and ends the loop. It
    // also holds widgets Tab does not stop at, such as labels, hence the focusPolicy test.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != Button("okButton"));
    // This is not the order on the screen: voltageEdit comes last, after cancelButton, although it
    // sits above fileEdit.
    EXPECT_EQ(order, (QStringList{"okButton", "portCombo", "deviceEdit", "deviceButton", "intervalEdit",
                                  "measTimeEdit", "fileEdit", "browseButton", "cancelButton", "voltageEdit"}));
}

TEST_F(SetupDialogTest, ButtonsSitTopRightBesideThePortAndInterval)
{
    // Showing the dialog makes the layout place its widgets; before that the geometries are not
    // the final ones. geometry() is relative to the parent widget, so the comparisons below hold
    // only while these controls share one parent.
    dlg.open();
    const int okX = Button("okButton")->geometry().left();
    for (const char* name : {"intervalEdit", "measTimeEdit", "voltageEdit"})
        EXPECT_LT(Edit(name)->geometry().right(), okX) << name;
    EXPECT_LT(Button("okButton")->geometry().top(), Button("cancelButton")->geometry().top());
    EXPECT_LT(Button("cancelButton")->geometry().bottom(), Edit("measTimeEdit")->geometry().top());
    EXPECT_GT(Edit("fileEdit")->geometry().top(), Edit("voltageEdit")->geometry().bottom());
}

TEST_F(SetupDialogTest, OpensWithDefaultsAndEnterAcceptsThem)
{
    // The port index counts from 0, so 2 must show as COM3. It is set before open() so that the
    // form starts from it.
    dlg.m_nPort = 2;
    dlg.open();
    EXPECT_EQ(PortList()->currentText(), "COM3");
    EXPECT_EQ(Edit("intervalEdit")->text(), "1");
    EXPECT_EQ(Edit("measTimeEdit")->text(), "1000");
    EXPECT_EQ(Edit("voltageEdit")->text(), "0.5");
    EXPECT_EQ(Edit("fileEdit")->text(), "");
    // PressEnter sends the key to the focused widget, so the test goes on only if that is OK.
    ASSERT_EQ(dlg.focusWidget(), Button("okButton"));

    PressEnter();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.isEmpty());
    const vesk::SetupSettings s = dlg.Settings();
    EXPECT_EQ(s.portIndex, 2);
    EXPECT_EQ(s.interval, 1);
    EXPECT_EQ(s.measurementTime, 1000);
    // 0.5 has an exact binary form, so comparing doubles with EXPECT_EQ is sound here.
    EXPECT_EQ(s.voltage, 0.5);
    EXPECT_EQ(s.outputFile, "");
}

TEST_F(SetupDialogTest, DoModalReturnsOkWithTheTypedValues)
{
    const int result = RunModal([&] {
        PortList()->setCurrentIndex(3);
        Edit("intervalEdit")->setText("5");
        Edit("measTimeEdit")->setText("3600");
        Edit("voltageEdit")->setText("-2.5");
        Edit("fileEdit")->setText("/tmp/run 1.txt");
        Button("okButton")->click();
    });
    // DoModal answers with the dialog's own IDOK and IDCANCEL, whereas the tests that use open()
    // read QDialog's result().
    EXPECT_EQ(result, CComPortDlg::IDOK);
    EXPECT_FALSE(leftOpen);
    const vesk::SetupSettings s = dlg.Settings();
    EXPECT_EQ(s.portIndex, 3);
    EXPECT_EQ(s.interval, 5);
    EXPECT_EQ(s.measurementTime, 3600);
    EXPECT_EQ(s.voltage, -2.5);
    EXPECT_EQ(s.outputFile, "/tmp/run 1.txt");
}

// One field typed, then OK: either the value is taken or the message is shown
// and the edit has the focus with its whole text selected.
struct FieldCase {
    const char* name;
    // Object name of the edit to type into; Member() also uses it to pick the member to compare.
    const char* edit;
    const char* text;
    double accepted;       // the member's value when no message is expected
    const char* message;   // nullptr when the text is accepted
};

class FieldInput : public SetupDialogTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    // Widens the integer members to double so that one table column serves the three fields; the
    // largest expected integer, 10000000, is exact in a double. A name other than the two tested
    // here means the voltage.
    double Member(const std::string& edit) const
    {
        if (edit == "measTimeEdit") return dlg.m_nMeasTime;
        if (edit == "intervalEdit") return dlg.m_nInterval;
        return dlg.m_dVoltage;
    }
};

TEST_P(FieldInput, AcceptsOrReportsOnOk)
{
    const FieldCase& c = GetParam();
    dlg.open();
    Edit(c.edit)->setText(c.text);
    // setText does not move the focus, so Enter goes to OK, where open() put it. Finding the edit
    // focused further down therefore proves that the dialog moved the focus itself.
    PressEnter();
    if (!c.message) {
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(Member(c.edit), c.accepted);
        return;
    }
    // A refusal keeps the dialog open and gives exactly one message. For an empty text the
    // selection check compares two empty strings and so says nothing about selecting.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages, QStringList{c.message});
    EXPECT_EQ(dlg.focusWidget(), Edit(c.edit));
    EXPECT_EQ(Edit(c.edit)->selectedText(), c.text);
}

const char* const kMeasRange = "Please enter an integer between 10 and 10000000.";
const char* const kIntervalRange = "Please enter an integer between 1 and 1000.";
const char* const kVoltageRange = "Please enter a number between -10 and 10.";
const char* const kNotInt = "Please enter an integer.";
const char* const kNotNumber = "Please enter a number.";

// A number is read from the front of the text and the rest is ignored: "12abc" gives 12, while
// "5abc" gives 5 and fails the range, not the parse. 4294967396 is 2^32 + 100, so cutting it to 32
// bits would give 100, a valid time; it must be refused instead. "1e999" exceeds what a double can
// hold and counts as out of range, but "nan" counts as no number.
INSTANTIATE_TEST_SUITE_P(Table, FieldInput, ::testing::Values(
    FieldCase{"measTimeLowest", "measTimeEdit", "10", 10, nullptr},
    FieldCase{"measTimeHighest", "measTimeEdit", "10000000", 10000000, nullptr},
    FieldCase{"measTimeBelow", "measTimeEdit", "9", 0, kMeasRange},
    FieldCase{"measTimeAbove", "measTimeEdit", "10000001", 0, kMeasRange},
    FieldCase{"measTimeLettersAfter", "measTimeEdit", "12abc", 12, nullptr},
    FieldCase{"measTimeLettersAfterTooSmall", "measTimeEdit", "5abc", 0, kMeasRange},
    FieldCase{"measTimeLeadingSpace", "measTimeEdit", " 15", 15, nullptr},
    FieldCase{"measTimeBeyond32Bits", "measTimeEdit", "99999999999", 0, kMeasRange},
    FieldCase{"measTimeWrapsInto32BitsIfTruncated", "measTimeEdit", "4294967396", 0, kMeasRange},
    FieldCase{"measTimeLetters", "measTimeEdit", "abc", 0, kNotInt},
    FieldCase{"measTimeEmpty", "measTimeEdit", "", 0, kNotInt},
    FieldCase{"intervalZero", "intervalEdit", "0", 0, kIntervalRange},
    FieldCase{"intervalHighest", "intervalEdit", "1000", 1000, nullptr},
    FieldCase{"intervalNegative", "intervalEdit", "-1", 0, kIntervalRange},
    FieldCase{"intervalLetters", "intervalEdit", "x1", 0, kNotInt},
    FieldCase{"voltageLowest", "voltageEdit", "-10", -10, nullptr},
    FieldCase{"voltageHighest", "voltageEdit", "10", 10, nullptr},
    FieldCase{"voltageJustAbove", "voltageEdit", "10.0001", 0, kVoltageRange},
    FieldCase{"voltageExponent", "voltageEdit", "1e1", 10, nullptr},
    FieldCase{"voltageTooLarge", "voltageEdit", "1e999", 0, kVoltageRange},
    FieldCase{"voltageLetters", "voltageEdit", "abc", 0, kNotNumber},
    FieldCase{"voltageNotANumberWord", "voltageEdit", "nan", 0, kNotNumber}),
    RowName());

// Fields are checked in the order measurement time, interval, voltage, and the first failure ends
// the check. The messages list is never cleared, so each further OK is seen as one more entry.
TEST_F(SetupDialogTest, OnlyTheFirstWrongFieldIsReportedPerOk)
{
    dlg.open();
    Edit("measTimeEdit")->setText("abc");
    Edit("intervalEdit")->setText("0");
    Edit("voltageEdit")->setText("11");

    Button("okButton")->click();
    EXPECT_EQ(messages, QStringList{kNotInt});
    EXPECT_EQ(dlg.focusWidget(), Edit("measTimeEdit"));

    Edit("measTimeEdit")->setText("100");
    Button("okButton")->click();
    EXPECT_EQ(messages, (QStringList{kNotInt, kIntervalRange}));
    EXPECT_EQ(dlg.focusWidget(), Edit("intervalEdit"));

    Edit("intervalEdit")->setText("2");
    Button("okButton")->click();
    EXPECT_EQ(messages, (QStringList{kNotInt, kIntervalRange, kVoltageRange}));
    EXPECT_EQ(dlg.focusWidget(), Edit("voltageEdit"));
    EXPECT_TRUE(dlg.isVisible());

    Edit("voltageEdit")->setText("-1");
    Button("okButton")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Still three: the accepted OK added no message.
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(dlg.Settings().measurementTime, 100);
    EXPECT_EQ(dlg.Settings().interval, 2);
    EXPECT_EQ(dlg.Settings().voltage, -1.0);
}

// Every way out but OK gives cancel, and no value typed reaches the members.
struct CancelCase { const char* name; std::function<void(CComPortDlg&)> leave; };

class CancelWay : public SetupDialogTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWay, ReturnsCancelAfterARefusedOk)
{
    // The interval 7 is valid and the time 5 is not, so the refused OK must leave both members
    // alone: nothing is stored unless the whole form passes.
    const int result = RunModal([&] {
        Edit("intervalEdit")->setText("7");
        Edit("measTimeEdit")->setText("5");
        Button("okButton")->click();
        // A failed ASSERT leaves only this lambda; RunModal then closes the dialog, and leftOpen
        // reports it.
        ASSERT_EQ(messages, QStringList{kMeasRange});
        GetParam().leave(dlg);
    });
    EXPECT_EQ(result, CComPortDlg::IDCANCEL);
    EXPECT_FALSE(leftOpen);
    // 1000 and 1 are the values the dialog starts with.
    EXPECT_EQ(dlg.m_nMeasTime, 1000);
    EXPECT_EQ(dlg.m_nInterval, 1);
}

// QDialog turns both Escape and closing the window into a reject, so the three ways must end in
// the same IDCANCEL.
INSTANTIATE_TEST_SUITE_P(Ways, CancelWay, ::testing::Values(
    CancelCase{"cancelButton",
               [](CComPortDlg& d) { d.findChild<QPushButton*>("cancelButton")->click(); }},
    CancelCase{"escapeKey", [](CComPortDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    CancelCase{"closeBox", [](CComPortDlg& d) { d.close(); }}),
    RowName());

} // namespace
