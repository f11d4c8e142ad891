// Port bindings made in the Setup dialog: remembered across program starts,
// overridden by --port, refused at OK when the device is not there.
#include "measurement/setup_dialog/com_port_dlg.h"
#include "tests/support/row_name.h"
#include "app/command_ids.h"
#include "app/cli/command_line.h"
#include "measurement/line/device_path.h"
#include "tests/app/frame_fixture.h"
#include "measurement/line/port_bindings.h"
#include "measurement/line/remembered_ports.h"
#include "tools/sim_instrument.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

// Symbolic names, because the table of cases is built before the simulated instruments have
// started and have a path. PathOf() turns them into paths inside the test.
enum class Device { None, Default, Adapter, Other, Missing };

// Describes two program starts that share one settings file: what was bound at the first, and what
// the second must show and open.
struct BindingCase {
    const char* name;
    Device boundEarlier; // typed for COM3 in the dialog at an earlier program start
    Device portOption;   // --port COM3=... at the later start
    Device expected;     // what COM3 stands for at the later start: shown and opened
    bool fixed;          // the dialog cannot change it at the later start
};

class PortBindingFlow : public FrameTest, public ::testing::WithParamInterface<BindingCase> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // DevicePath() is needed by PathOf(), so both instruments start first. A fatal failure in
        // SetUp() keeps the test body from running.
        ASSERT_TRUE(adapter.Start() && other.Start()) << "no pseudo-terminal";
    }
    QString PathOf(Device d) const
    {
        switch (d) {
        // The device for COM3 when nothing is bound: COMn stands for ttyS(n-1).
        case Device::Default: return "/dev/ttyS2";
        case Device::Adapter: return QString::fromStdString(adapter.DevicePath());
        case Device::Other: return QString::fromStdString(other.DevicePath());
        case Device::Missing: return "/dev/vesk-missing-adapter";
        case Device::None: break;
        }
        // None gives an empty string, which StartOnCom3() takes as nothing typed.
        return {};
    }
    // Start with the Setup dialog played: COM3, the device typed if any, a
    // log file, OK. The dialog's state is noted as it opened on COM3.
    void StartOnCom3(PortBindings& bindings, const QString& typed)
    {
        view->SetPortBindings(&bindings);
        // Captures by reference, which holds because the trigger below runs the dialog before this
        // call returns. Each call installs a fresh lambda.
        view->runSetupDialog = [&](CComPortDlg& dlg) {
            dlg.SetMessageSink([this](const QString& m) { messages << m; });
            dlg.show();
            // The list counts from zero, so index 2 is COM3.
            dlg.findChild<QComboBox*>("portCombo")->setCurrentIndex(2);
            auto* deviceEdit = dlg.findChild<QLineEdit*>("deviceEdit");
            // Read before anything is typed, so it shows what the bindings supplied and not the
            // test's own input.
            shown = deviceEdit->text();
            editable = deviceEdit->isEnabled();
            if (!typed.isEmpty())
                deviceEdit->setText(typed);
            dlg.findChild<QLineEdit*>("fileEdit")->setText(dir.filePath("log.txt"));
            dlg.findChild<QPushButton*>("okButton")->click();
            // A refused OK leaves the dialog open, so its visibility tells the two outcomes apart.
            // It has to be read before hide().
            const bool accepted = !dlg.isVisible();
            dlg.hide();
            return accepted ? CComPortDlg::IDOK : CComPortDlg::IDCANCEL;
        };
        frame->Action(cmd::MeasurementStart)->trigger();
        // Ends the run, so that a second Start in the same test begins from a stopped state.
        if (run.running)
            frame->Action(cmd::MeasurementStop)->trigger();
    }

    QTemporaryDir dir;
    const QString settingsFile = dir.filePath("Vesk.conf");
    sim::SimInstrument adapter, other;
    QStringList messages;
    // Like editable, overwritten by each StartOnCom3(), so after two starts it describes the later
    // one. The messages add up instead.
    QString shown;
    bool editable = false;
};

TEST_P(PortBindingFlow, LaterStartUsesWhatWasBoundAndOpensIt)
{
    const BindingCase& c = GetParam();
    // The earlier program start. Its settings object is destroyed at the end of the block, which
    // writes pending changes to the file before the later one reads it.
    if (c.boundEarlier != Device::None) {
        QSettings settings(settingsFile, QSettings::IniFormat);
        PortBindings earlier(ports, &settings);
        StartOnCom3(earlier, PathOf(c.boundEarlier));
        if (c.boundEarlier == Device::Missing) {
            EXPECT_EQ(messages, QStringList{"COM3 is bound to /dev/vesk-missing-adapter, which is not present. "
                                            "Plug in the adapter or choose another device."});
            EXPECT_TRUE(device.opened.empty()) << "no Start after a refused OK";
        }
    }

    // Clears what the first start bound in memory, so a binding can come back only through the
    // settings file.
    ports = PortMap{}; // a new program start
    QStringList args{"vesk"};
    if (c.portOption != Device::None)
        args << "--port" << "COM3=" + PathOf(c.portOption);
    QSettings settings(settingsFile, QSettings::IniFormat);
    PortBindings later(ports, &settings);
    // Applied on top of the remembered bindings. In portOptionOverridesRemembered the file holds
    // the adapter, the option names the other instrument, and the other one must win with the edit
    // disabled.
    later.BindUntilExit(ParseCommandLine(args).ports);
    StartOnCom3(later, QString());
    EXPECT_EQ(shown, PathOf(c.expected));
    EXPECT_EQ(editable, !c.fixed);
    // Both sides are canonical paths, so a symbolic link to the device does not matter.
    EXPECT_EQ(device.opened, CanonicalDevicePath(PathOf(c.expected).toStdString()));
}

// In missingDeviceRefusedAtOk the later start expects the default device, which shows that a
// refused binding is not stored.
INSTANTIATE_TEST_SUITE_P(Flow, PortBindingFlow, ::testing::Values(
    BindingCase{"noBinding", Device::None, Device::None, Device::Default, false},
    BindingCase{"dialogBindingIsRemembered", Device::Adapter, Device::None, Device::Adapter, false},
    BindingCase{"portOptionOverridesRemembered", Device::Adapter, Device::Other, Device::Other, true},
    BindingCase{"missingDeviceRefusedAtOk", Device::Missing, Device::None, Device::Default, false}),
    vesk::test::RowName());

} // namespace

// Port 2 is bound and then given an empty device, while port 4 stays bound to show that only the
// named port is forgotten.
TEST(RememberedPorts, AnEmptyDeviceForgetsTheBinding)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Vesk.conf");
    {
        QSettings settings(file, QSettings::IniFormat);
        RememberPort(settings, 2, "/dev/ttyUSB0");
        RememberPort(settings, 4, "/dev/ttyUSB1");
        RememberPort(settings, 2, "");
    }
    // Opened after the first object is gone, so the bindings come from what was stored. Port 2
    // falls back to its default, /dev/ttyS1.
    QSettings later(file, QSettings::IniFormat);
    PortMap ports;
    LoadRememberedPorts(later, ports);
    EXPECT_FALSE(ports.IsBound(2));
    EXPECT_EQ(ports.DeviceFor(2), "/dev/ttyS1");
    EXPECT_EQ(ports.DeviceFor(4), "/dev/ttyUSB1");
}
