// The system's serial ports listed once, and what the run record takes from
// that listing for the device it opened.
#include "measurement/line/device_facts.h"
#include "measurement/line/serial_ports.h"
#include "tests/support/temp_dir.h"
#include "tools/sim_instrument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vesk;

namespace {

const DeviceFacts kAdapter{{}, "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};

// No such nodes exist here: each is its own true name.
SerialPorts TwoAdaptersListed()
{
    SerialPorts listed;
    listed.ports = {{"/dev/vesk-test-ttyUSB0", "/dev/vesk-test-ttyUSB0", kAdapter},
                    {"/dev/vesk-test-ttyUSB1", "/dev/vesk-test-ttyUSB1", {}}};
    listed.stableNames = {{"/dev/serial/by-id/usb-A", "/dev/vesk-test-ttyUSB0"},
                          {"/dev/serial/by-id/usb-B", "/dev/vesk-test-ttyUSB0"},
                          {"/dev/serial/by-id/usb-C", "/dev/vesk-test-ttyUSB1"}};
    return listed;
}

} // namespace

TEST(FactsOfDevice, AreThePortsFactsAndTheLastStableNameThatLeadsToIt)
{
    const SerialPorts listed = TwoAdaptersListed();
    const DeviceFacts usb0 = FactsOfDevice(listed, "/dev/vesk-test-ttyUSB0");
    EXPECT_EQ(usb0.byId, "/dev/serial/by-id/usb-B");
    EXPECT_EQ(usb0.vendorId, "0403");
    EXPECT_EQ(usb0.productId, "6001");
    EXPECT_EQ(usb0.manufacturer, "FTDI");
    EXPECT_EQ(usb0.product, "FT232R USB UART");
    EXPECT_EQ(usb0.serialNumber, "A50285BI");

    EXPECT_EQ(FactsOfDevice(listed, "/dev/vesk-test-ttyUSB1").byId, "/dev/serial/by-id/usb-C");
    EXPECT_TRUE(FactsOfDevice(listed, "/dev/vesk-test-ttyUSB1").vendorId.isEmpty());
    const DeviceFacts unknown = FactsOfDevice(listed, "/dev/vesk-test-ttyUSB2");
    EXPECT_TRUE(unknown.byId.isEmpty() && unknown.vendorId.isEmpty() && unknown.serialNumber.isEmpty());
}

// A pseudo-terminal stands in for an adapter: the system lists no
// pseudo-terminal among its ports, but a stable name may lead to it.
class SerialPortsOnPty : public vesk::test::TempDirTest {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()) << "no pseudo-terminal"; }
    sim::SimInstrument sim;
};

TEST_F(SerialPortsOnPty, StableNamesOfPresentDevicesOnlyWithTheirTrueNames)
{
    const QString byId = QString::fromStdString(PathOf("by-id"));
    ASSERT_TRUE(QDir().mkpath(byId));
    const QString pty = QString::fromStdString(sim.DevicePath());
    // Through a second link, as a by-id name leads through ../../ttyUSB0.
    ASSERT_TRUE(QFile::link(pty, QString::fromStdString(PathOf("tty-link"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(PathOf("tty-link")), byId + "/usb-Vesk_Test_Adapter_0001-if00-port0"));
    ASSERT_TRUE(QFile::link(byId + "/gone", byId + "/usb-Unplugged_Adapter-if00-port0"));

    const SerialPorts listed = ListSerialPorts(byId);
    ASSERT_EQ(listed.stableNames.size(), 1);
    EXPECT_EQ(listed.stableNames[0].path, byId + "/usb-Vesk_Test_Adapter_0001-if00-port0");
    const std::string trueName = QFileInfo(pty).canonicalFilePath().toStdString();
    EXPECT_EQ(listed.stableNames[0].trueName, trueName);
    for (const ListedPort& port : listed.ports)
        EXPECT_NE(port.trueName, trueName) << "a pseudo-terminal is not among the system's ports";

    for (const std::string& name : {sim.DevicePath(), PathOf("tty-link")}) {
        const DeviceFacts facts = FactsOfDevice(listed, name);
        EXPECT_EQ(facts.byId, listed.stableNames[0].path) << name;
        EXPECT_TRUE(facts.vendorId.isEmpty()) << name;
    }
}
