#pragma once
// Small doubles for driving a run without a window, a port or real time.
#include "measurement/line/instrument_link.h"
#include "measurement/run/measurement_run.h"
#include "measurement/words/run_notices.h"
#include "tests/support/line_with_run.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <deque>
#include <string>
#include <vector>

namespace vesk::test {

// Time that moves only when someone waits.
class FakeClock final : public IClock {
public:
    std::int64_t now = 5000;
    // The wall clock runs with now, from this instant (2026-12-15 12:00:00
    // UTC at now = 0); a test moves it to jump the wall clock alone.
    std::int64_t wallAtZero = 1797336000000;
    std::int64_t NowMs() override { return now; }
    std::int64_t WallMs() override { return wallAtZero + now; }
    void SleepUntilMs(std::int64_t target) override { if (target > now) now = target; }
};

// The run's 1 s timer in fake time, as Qt runs a precise timer: the first
// tick falls due a period after the first call, the next ones every
// kTickMs; one that fell due while the thread was held is delivered at
// once, and the next falls due a period after that.
class FakeTicker {
public:
    explicit FakeTicker(FakeClock& clock) : m_clock(clock) {}
    // Moves the clock to the next tick's delivery.
    void Next()
    {
        if (!m_due)
            m_due = m_clock.now + kTickMs;
        m_clock.now = std::max(m_clock.now, *m_due);
        m_due = m_clock.now + kTickMs;
    }

private:
    FakeClock& m_clock;
    std::optional<std::int64_t> m_due;
};

// An instrument on a scripted line: every ":READ?\r" it receives queues the
// next scripted reply (or the last one again once the script runs out).
class ScriptedDevice final : public ISerialDevice {
public:
    explicit ScriptedDevice(FakeClock& clock) : m_clock(clock) {}

    std::vector<std::string> replies{"+1.500000E+00,+1.000000E-03,+1.500000E+03,+4.0E+01,+0.0E+00\r"};
    OpenOutcome openFails = OpenOutcome::Opened; // anything else: every open fails so
    bool hungUp = false;  // the line is gone: writes and reads fail until the next open
    std::string opened;   // device of the last successful open
    std::string written;  // every byte, in order
    int writeCalls = 0;
    bool isOpen = false;
    std::deque<char> input;

    OpenResult Open(const std::string& device) override
    {
        if (openFails != OpenOutcome::Opened)
            return {openFails, "No such file or directory"};
        opened = device;
        isOpen = true;
        hungUp = false;
        return {OpenOutcome::Opened, {}};
    }
    void Close() override { isOpen = false; }
    WriteOutcome WriteByte(char byte, int) override
    {
        ++writeCalls;
        if (hungUp)
            return WriteOutcome::HungUp;
        written += byte;
        if (written.size() >= 7 && written.compare(written.size() - 7, 7, ":READ?\r") == 0) {
            const std::string& r = replies[std::min(m_served++, replies.size() - 1)];
            input.insert(input.end(), r.begin(), r.end());
        }
        return WriteOutcome::Sent;
    }
    ReadResult Read(char* buffer, int max, int waitMs) override
    {
        if (hungUp)
            return {0, true};
        if (input.empty()) {
            m_clock.now += waitMs;
            return {0, false};
        }
        int n = 0;
        for (; n < max && !input.empty(); ++n) {
            buffer[n] = input.front();
            input.pop_front();
        }
        return {n, false};
    }
    int BytesWaiting() override { return static_cast<int>(input.size()); }
    void DiscardInput() override { input.clear(); }

    // The adapter is pulled: the line is gone and its device cannot be opened.
    void Unplug()
    {
        hungUp = true;
        openFails = OpenOutcome::NotFound;
    }

private:
    FakeClock& m_clock;
    std::size_t m_served = 0;
};

// The window's side of a run: answers the Setup dialog and records the rest.
class FakeWindow : public ISettingsPrompt, public IMessageBox, public IRepaintRequest {
public:
    std::optional<SetupSettings> answer = SetupSettings{};
    std::vector<int> presets;
    std::vector<std::string> messages;
    int repaints = 0;

    std::optional<SetupSettings> PromptSettings(int preset) override
    {
        presets.push_back(preset);
        return answer;
    }
    void ShowStartFailure(const StartFailure& failure) override { messages.push_back(StartFailureMessage(failure).text); }
    void RequestRepaint() override { ++repaints; }
};

// A run over a scripted line in fake time.
using ScriptedLine = LineWithRun<FakeClock, ScriptedDevice>;

// The eight commands of one sample, byte for byte.
inline const std::string kSampleCommands =
    ":SENS:FUNC \"RES\"\r:SENS:RES:RANG 1000\r:SENS:RES:MODE AUTO\r:SENS:RES:OCOM ON\r"
    ":SOUR:FUNC CURR\r:SYST:RSEN ON\r:OUTP ON\r:READ?\r";

inline std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

} // namespace vesk::test
