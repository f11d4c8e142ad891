// A minute of a run without a window whose line hangs up twice and comes
// back, in real time: what the journal gets is one line down and one line
// back per outage, never a line per failed sample.
#include "tools/sim_instrument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

long CountContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The port is a symbolic link, as /dev/serial/by-id names are: re-plugging
// the adapter is a new instrument behind the same name.
class HangUpMinute : public ::testing::Test {
protected:
    void Plug(sim::SimOptions options)
    {
        instruments.push_back(std::make_unique<sim::SimInstrument>(options));
        ASSERT_TRUE(instruments.back()->Start()) << "no pseudo-terminal";
        QFile::remove(Link());
        ASSERT_TRUE(QFile::link(QString::fromStdString(instruments.back()->DevicePath()), Link()));
    }
    void WaitForHangUp(const sim::SimInstrument& instrument)
    {
        for (int i = 0; i < 300 && !instrument.IsHungUp(); ++i)
            QThread::msleep(100);
        ASSERT_TRUE(instrument.IsHungUp());
    }
    QString Link() const { return dir.filePath("instrument"); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<sim::SimInstrument>> instruments;
};

TEST_F(HangUpMinute, OneLineDownAndOneLineBackPerOutage)
{
    sim::SimOptions hangsUp;
    hangsUp.fault = sim::Fault::HangUp;
    hangsUp.hangUpAfterReads = 5;
    Plug(hangsUp);
    QProcess vesk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    vesk.setProcessEnvironment(env);
    vesk.start(QStringLiteral(VESK_PATH), {"--no-window", "--port", "COM2=" + Link(), "--output",
                                           dir.filePath("run.txt"), "--interval", "1", "--time", "60"});
    ASSERT_TRUE(vesk.waitForStarted(5000));
    for (int outage = 0; outage < 2; ++outage) {
        WaitForHangUp(*instruments.back());
        QThread::sleep(8); // down for some samples
        Plug(hangsUp);
    }
    ASSERT_TRUE(vesk.waitForFinished(90000));
    const std::string err = vesk.readAllStandardError().toStdString();
    const std::vector<std::string> lines = Lines(err);
    EXPECT_EQ(vesk.exitCode(), 5) << err;
    // Three outages at least; a busy machine may see the line bounce once
    // more while the link is swapped, and that is an outage of its own.
    const long down = CountContaining(lines, "Instrument disconnected from COM2");
    const long back = CountContaining(lines, "is back after 0:00:");
    EXPECT_GE(down, 3) << err;
    EXPECT_EQ(back, down - 1) << "the last outage lasts to the end: " << err;
    EXPECT_EQ(CountContaining(lines, "No usable reply"), 0) << err;
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(1 + down + back + 1))
        << "the start, one line per outage down and back, and the summary: " << err;
}

} // namespace
} // namespace vesk
