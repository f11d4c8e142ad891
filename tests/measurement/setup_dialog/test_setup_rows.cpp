// The Setup dialog's device row and file row: what the chosen port stands
// for, the list of devices present, and where the log will go.
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/support/row_name.h"
#include "measurement/setup_dialog/elided_label.h"
#include "measurement/setup_dialog/serial_devices.h"
#include "tools/sim_instrument.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

VESK_QT_TEST_APPLICATION(QApplication);

using vesk::test::RowName;

class SetupRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.SetMessageSink([this](const QString& message) { messages << message; });
        // The lister reads the fixture's list whenever it is called, so a test can change devices
        // after the dialog is open and see the change the next time the menu opens.
        dlg.SetDeviceLister([this] { return devices; });
    }
    QLineEdit* Edit(const char* name) { return dlg.findChild<QLineEdit*>(name); }
    // Takes the label's full text, so the comparison does not depend on how much of it fits the
    // width.
    QString LabelText(const char* name) { return dlg.findChild<ElidedLabel*>(name)->FullText(); }
    QComboBox* PortList() { return dlg.findChild<QComboBox*>("portCombo"); }
    // The entries are brought up to date on aboutToShow, which a test must send itself because it
    // never pops the menu up. Call this again after changing devices instead of keeping actions
    // from an earlier call.
    QMenu* DeviceMenu()
    {
        QMenu* menu = dlg.findChild<QToolButton*>("deviceButton")->menu();
        emit menu->aboutToShow(); // as when the user opens it
        return menu;
    }
    void ClickOk() { dlg.findChild<QPushButton*>("okButton")->click(); }

    // Declared before dlg and so destroyed after it: the list outlives the dialog whose lister
    // reads it.
    QList<vesk::SerialDevice> devices;
    CComPortDlg dlg;
    QStringList messages;
};

TEST_F(SetupRowsTest, DeviceRowFollowsThePortListAndKeepsCommandLinePortsFixed)
{
    // One choice per port, COM1 first. The last flag marks a device set on the command line: its
    // row is disabled and yields no new binding. The flag before it decides whether a missing
    // device is refused at OK, as the test of the remembered device shows.
    dlg.SetPortChoices({vesk::PortChoice{"/dev/ttyS0", false, false},
                        vesk::PortChoice{"/dev/null", true, true},
                        vesk::PortChoice{"/dev/ttyS2", false, false},
                        vesk::PortChoice{"/dev/ttyS3", false, false}});
    dlg.open();
    EXPECT_EQ(Edit("deviceEdit")->text(), "/dev/ttyS0");
    EXPECT_TRUE(Edit("deviceEdit")->isEnabled());

    PortList()->setCurrentIndex(1);
    EXPECT_EQ(Edit("deviceEdit")->text(), "/dev/null");
    EXPECT_FALSE(Edit("deviceEdit")->isEnabled());
    EXPECT_FALSE(dlg.findChild<QToolButton*>("deviceButton")->isEnabled());
    EXPECT_EQ(LabelText("deviceInfoLabel"), "present (set on the command line)");

    ClickOk();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The fixed port can still be chosen; only its device cannot be changed.
    EXPECT_EQ(dlg.Settings().portIndex, 1);
    EXPECT_FALSE(dlg.NewBinding()) << "a command-line binding is not the dialog's to change";
}

TEST_F(SetupRowsTest, ListOffersDevicesWithDescriptionsAndAPickBindsTheChosenPort)
{
    // Both paths exist on a Unix system, so the check for presence at OK passes without an adapter
    // plugged in.
    devices = {{"/dev/null", "FTDI, FT232R USB UART, serial A50285BI"}, {"/dev/zero", ""}};
    dlg.m_nPort = 2;
    dlg.open();
    QStringList texts;
    for (QAction* action : DeviceMenu()->actions())
        texts << action->text();
    // The dash is added only when there is a description; /dev/zero has none and shows its bare
    // path.
    EXPECT_EQ(texts, (QStringList{"/dev/null  \u2014  FTDI, FT232R USB UART, serial A50285BI", "/dev/zero"}));

    DeviceMenu()->actions().first()->trigger();
    EXPECT_EQ(Edit("deviceEdit")->text(), "/dev/null");
    EXPECT_EQ(LabelText("deviceInfoLabel"), "FTDI, FT232R USB UART, serial A50285BI");
    ClickOk();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // The binding carries the port's number counted from 1, so index 2 comes back as 3, for COM3.
    EXPECT_EQ(dlg.NewBinding(), std::make_pair(3, std::string("/dev/null")));

    // With no devices the menu holds a single disabled entry that explains itself, not an empty
    // list.
    devices.clear();
    const QList<QAction*> none = DeviceMenu()->actions();
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(none.first()->isEnabled()) << none.first()->text().toStdString();
}

TEST_F(SetupRowsTest, MissingDeviceIsRefusedAtOkNamingIt)
{
    dlg.open();
    // The info label follows the text at once; the refusal comes only with OK.
    Edit("deviceEdit")->setText("/dev/vesk-no-such-adapter");
    EXPECT_EQ(LabelText("deviceInfoLabel"), "not present");
    Edit("measTimeEdit")->setText("5"); // a later field: not reached
    ClickOk();
    EXPECT_TRUE(dlg.isVisible());
    // 5 is below the lowest measurement time, so a second message here would mean that the check
    // went on past the device.
    EXPECT_EQ(messages, QStringList{"COM1 is bound to /dev/vesk-no-such-adapter, which is not present. "
                                    "Plug in the adapter or choose another device."});
    EXPECT_EQ(dlg.focusWidget(), Edit("deviceEdit"));
    EXPECT_EQ(Edit("deviceEdit")->selectedText(), "/dev/vesk-no-such-adapter");
}

TEST_F(SetupRowsTest, RememberedDeviceThatIsGoneIsRefusedButTheDefaultIsLeftToTheOpen)
{
    // Neither device exists. COM1's is refused because its first flag is set; COM2's has it clear
    // and is accepted as it stands.
    dlg.SetPortChoices({vesk::PortChoice{"/dev/vesk-unplugged", true, false},
                        vesk::PortChoice{"/dev/vesk-default-that-is-absent", false, false}, {}, {}});
    dlg.open();
    ClickOk();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(messages.size(), 1);
    // Checks only the port and the device; the full wording is pinned in the test above.
    EXPECT_TRUE(messages[0].startsWith("COM1 is bound to /dev/vesk-unplugged,")) << messages[0].toStdString();

    PortList()->setCurrentIndex(1);
    ClickOk();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "Start says why the system's device did not open";
}

// The pseudo-terminal stands in for an adapter: present, though the system
// lists no pseudo-terminal among its ports.
TEST(SerialDeviceList, TakesStableNamesOfPresentDevicesOnly)
{
    vesk::sim::SimInstrument sim;
    ASSERT_TRUE(sim.Start()) << "no pseudo-terminal";
    const QString pty = QString::fromStdString(sim.DevicePath());
    QTemporaryDir byId;
    // QFile::link takes the target first and the name of the link second.
    ASSERT_TRUE(QFile::link(pty, byId.filePath("usb-Vesk_Test_Adapter_0001-if00-port0")));
    // Nothing named "gone" is ever created, so this link dangles, like a stable name whose adapter
    // was pulled out.
    ASSERT_TRUE(QFile::link(byId.filePath("gone"), byId.filePath("usb-Unplugged_Adapter-if00-port0")));

    QStringList links;
    for (const vesk::SerialDevice& device : vesk::ListSerialDevices(byId.path())) {
        // The list can also hold ports of the machine running the test, so only entries from the
        // temporary folder are compared. The 1 skips the slash after the folder.
        if (device.path.startsWith(byId.path()))
            links << device.path.mid(byId.path().size() + 1) + " | " + device.description;
    }
    EXPECT_EQ(links, QStringList{"usb-Vesk_Test_Adapter_0001-if00-port0 | link to " + pty});
    // With an empty device list there is no description to find, so the answer rests on whether
    // the path exists; a dangling link counts as absent.
    EXPECT_EQ(vesk::DescribeDevice({}, pty), "present");
    EXPECT_EQ(vesk::DescribeDevice({}, byId.filePath("usb-Unplugged_Adapter-if00-port0")), "not present");
}

// The list is made from the line's one listing of the system: a port with
// what it knows of the adapter, then each stable name with the port it leads
// to now.
TEST(SerialDeviceList, DescribesPortsAndStableNamesFromOneListing)
{
    vesk::SerialPorts listed;
    // Of the adapter's fields, the description uses the last three; "0403" and "6001" do not
    // appear in it. The second port knows nothing of an adapter, yet it stays in the list with an
    // empty description.
    listed.ports = {{"/dev/vesk-test-ttyUSB0", "/dev/vesk-test-ttyUSB0",
                     {{}, "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"}},
                    {"/dev/vesk-test-ttyS0", "/dev/vesk-test-ttyS0", {}}};
    listed.stableNames = {{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/vesk-test-ttyUSB0"}};

    QStringList shown;
    // These device paths are made up, so the result has to come from the listing alone, without
    // looking at the file system.
    for (const vesk::SerialDevice& device : vesk::SerialDevicesOf(listed))
        shown << device.path + " | " + device.description;
    // A stable name takes its description from the port it leads to, after the words "link to".
    EXPECT_EQ(shown, (QStringList{
                         "/dev/vesk-test-ttyUSB0 | FTDI, FT232R USB UART, serial A50285BI",
                         "/dev/vesk-test-ttyS0 | ",
                         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 | "
                         "link to /dev/vesk-test-ttyUSB0, FTDI, FT232R USB UART, serial A50285BI",
                     }));
}

// Relative names are taken from the current directory, as the log file is
// opened; the dialog shows where that is.
struct PathCase {
    const char* name;
    const char* typed;
    const char* shown; // {cwd} and {up} stand for the current directory and its parent
};

class FullPathLabel : public SetupRowsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FullPathLabel, ShowsWhereTheLogWillGo)
{
    QTemporaryDir base;
    const QString before = QDir::currentPath();
    // The current directory belongs to the whole process, so it must be put back before later
    // tests run and before the temporary folder is removed.
    ASSERT_TRUE(QDir::setCurrent(base.path()));
    // Read back instead of taken from base.path(), since the system may report the folder under
    // another name, for example when it is reached through a symbolic link.
    const QString cwd = QDir::currentPath();
    dlg.open();
    Edit("fileEdit")->setText(GetParam().typed);
    // Has to be read while the temporary folder is still the current directory.
    const QString shown = LabelText("filePathLabel");
    ASSERT_TRUE(QDir::setCurrent(before));
    QString expected = GetParam().shown;
    // With a current directory of /tmp/x, {up} becomes /tmp, so "../run.txt" must show as
    // /tmp/run.txt with the dots resolved.
    expected.replace("{cwd}", cwd).replace("{up}", QFileInfo(cwd).path());
    EXPECT_EQ(shown, expected);
}

// The folder "logs/day 2" does not exist, yet its path is shown: the label does not check for it.
// An empty name gives an empty label, not the current directory.
INSTANTIATE_TEST_SUITE_P(Names, FullPathLabel, ::testing::Values(
    PathCase{"relative", "run.txt", "Full path: {cwd}/run.txt"},
    PathCase{"relativeInFolder", "logs/day 2/run.txt", "Full path: {cwd}/logs/day 2/run.txt"},
    PathCase{"upwards", "../run.txt", "Full path: {up}/run.txt"},
    PathCase{"absolute", "/var/tmp/run.txt", "Full path: /var/tmp/run.txt"},
    PathCase{"empty", "", ""}),
    RowName());

TEST_F(SetupRowsTest, BrowseStartsAtTheNameGivenAndFillsInTheChoice)
{
    QStringList starts;
    QString answer = "/var/tmp/chosen.txt";
    // Both variables are captured by reference, so changing answer later changes what the next
    // Browse returns.
    dlg.SetFileChooser([&](const QString& start) { starts << start; return answer; });
    dlg.open();
    Edit("fileEdit")->setText("/var/tmp/old.txt");
    dlg.findChild<QPushButton*>("browseButton")->click();
    EXPECT_EQ(Edit("fileEdit")->text(), "/var/tmp/chosen.txt");

    // An empty answer means no choice and must leave the name in the edit as it was.
    answer.clear(); // the user cancels the file dialog
    dlg.findChild<QPushButton*>("browseButton")->click();
    EXPECT_EQ(Edit("fileEdit")->text(), "/var/tmp/chosen.txt");
    EXPECT_EQ(starts, (QStringList{"/var/tmp/old.txt", "/var/tmp/chosen.txt"}));
    EXPECT_TRUE(dlg.isVisible()) << "Browse is not the default button";
}

} // namespace
