/*
 * Builds the text the simulated instrument sends and recognises the query that asks for it.
 * ResistorModel produces a Reading, and FaultReply turns it into a normal or deliberately odd
 * answer through FormatReply and FormatInstrumentNumber. Nothing here touches the line: delays,
 * silence and hang-ups are carried out by the caller. The model's random generator advances with
 * each sample, so the order of calls shapes the readings.
 */
#include "tools/sim_reply.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace vesk::sim {

namespace {
// Both the name lookup and the usage text come from this table, so a new mode needs an entry here
// to be selectable.
const std::pair<const char*, Fault> kFaultNames[] = {
    {"none", Fault::None},       {"silent", Fault::Silent},         {"slow", Fault::Slow},
    {"long-reply", Fault::LongReply}, {"garbage", Fault::Garbage}, {"few-fields", Fault::FewFields},
    {"hang-up", Fault::HangUp}};
} // namespace

// The match is exact and case-sensitive: "slow" is found, "Slow" is not.
std::optional<Fault> FaultFromName(std::string_view name)
{
    for (const auto& [text, fault] : kFaultNames)
        if (name == text)
            return fault;
    return std::nullopt;
}

std::string FaultNames()
{
    std::string names;
    for (const auto& [text, fault] : kFaultNames)
        names += (names.empty() ? "" : ", ") + std::string(text);
    return names;
}


namespace {
constexpr double kSourceCurrent = 1e-3;  // [A]
constexpr double kNominalOhms = 1500.0;
constexpr double kDriftOhms = 5.0;       // amplitude of the slow drift
constexpr double kDriftPeriod = 600.0;   // [s]
constexpr double kNoiseOhms = 0.05;      // standard deviation
constexpr double kStatusWord = 21508.0;  // what a 2400 reports for a normal 4-wire reading
} // namespace

// For 1.5, to_chars gives "1.500000e+00"; the exponent letter is then raised and a plus sign
// added, since to_chars writes a sign only for negative values.
std::string FormatInstrumentNumber(double value)
{
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, 6);
    if (ec != std::errc())
        return "+9.910000E+37";  // the instrument's own "no number"
    std::string text(buf.data(), end);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    if (text.front() != '-')
        text.insert(text.begin(), '+');
    return text;
}

// With two-digit exponents each field takes 13 characters, so a reply is 5 * 13 + 4 commas + 1 =
// 70 bytes.
std::string FormatReply(const Reading& reading)
{
    return FormatInstrumentNumber(reading.voltage) + ',' + FormatInstrumentNumber(reading.current) + ','
           + FormatInstrumentNumber(reading.resistance) + ',' + FormatInstrumentNumber(reading.timestamp) + ','
           + FormatInstrumentNumber(reading.status) + '\r';
}

std::string FaultReply(Fault fault, const Reading& reading)
{
    switch (fault) {
    case Fault::Silent:
        return {};
    case Fault::Garbage:
        return "?!xyz#@&\r";  // nothing here survives the reply filter
    case Fault::FewFields:
        return FormatInstrumentNumber(reading.voltage) + ',' + FormatInstrumentNumber(reading.current) + '\r';
    case Fault::LongReply: {
        // The normal fields followed by empty readings, padded to the full length.
        std::string text = FormatReply(reading);
        text.pop_back();
        const std::string more = ',' + FormatInstrumentNumber(0.0);
        // From 69 characters, five extra fields of 14 bring the text to 139; a sixth would pass
        // the limit. Ten spaces then fill it to 149, and the carriage return makes 150.
        while (text.size() + more.size() < kLongReplyBytes)
            text += more;
        text.resize(kLongReplyBytes - 1, ' ');
        return text + '\r';
    }
    // Slow and HangUp change when the answer leaves or what follows it, not its text.
    case Fault::None:
    case Fault::Slow:
    case Fault::HangUp:
        break;
    }
    return FormatReply(reading);
}

bool IsReadQuery(std::string_view line)
{
    // The cast matters because isspace is undefined for negative char values, which line noise can
    // produce.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    // Just one colon goes, after the trimming: " :read? " matches, while ": READ?" keeps its inner
    // blank and fails the length test.
    if (!line.empty() && line.front() == ':')
        line.remove_prefix(1);
    constexpr std::string_view query = "READ?";
    if (line.size() != query.size())
        return false;
    for (std::size_t i = 0; i < query.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != query[i])
            return false;
    return true;
}

// Equal seeds give the same noise sequence within one build of the program.
ResistorModel::ResistorModel(unsigned seed) : m_rng(seed), m_noise(0.0, kNoiseOhms) {}

Reading ResistorModel::Sample(double seconds)
{
    // At 150 s the sine is 1, giving 1505 ohms and 1.505 V before noise; at 450 s it is -1, giving
    // 1495 ohms.
    const double ohms = kNominalOhms + kDriftOhms * std::sin(2.0 * std::numbers::pi * seconds / kDriftPeriod)
                        + m_noise(m_rng);
    Reading r;
    r.current = kSourceCurrent;
    // Derived from the same noisy resistance, so voltage, current and resistance agree within a
    // reading.
    r.voltage = ohms * kSourceCurrent;
    r.resistance = ohms;
    r.timestamp = seconds;
    r.status = kStatusWord;
    return r;
}

} // namespace vesk::sim
