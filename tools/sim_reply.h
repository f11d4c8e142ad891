#pragma once
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace vesk::sim {

// How the simulated instrument misbehaves on the line.
enum class Fault {
    None,       // answers every :READ? at once
    Silent,     // never answers
    Slow,       // answers after a delay
    LongReply,  // answers with more than 100 bytes
    Garbage,    // answers with bytes that hold no digit, sign, point, separator or exponent
    FewFields,  // answers with two fields only
    HangUp      // drops the line after a number of answers
};

// The fault modes by name, as the command lines of vesk-sim and vesk take
// them: "none", "silent", "slow", "long-reply", "garbage", "few-fields",
// "hang-up". Empty for an unknown name.
std::optional<Fault> FaultFromName(std::string_view name);
// Every name, comma-separated, for usage texts.
std::string FaultNames();

// One reading as the 2400 reports it in its default format.
struct Reading {
    double voltage = 0;     // [V]
    double current = 0;     // [A]
    double resistance = 0;  // [Ohm]
    double timestamp = 0;   // [s] since the instrument started
    double status = 0;      // status word, sent as a number
};

// Length of a LongReply answer, carriage return included [bytes].
inline constexpr std::size_t kLongReplyBytes = 150;

// The instrument's ASCII number form: sign, six decimals, "E", signed two-digit
// exponent ("+1.500000E+00"). Locale-free.
std::string FormatInstrumentNumber(double value);

// The five comma-separated fields ended by a carriage return.
std::string FormatReply(const Reading& reading);

// The answer to :READ? under a fault mode; empty means no answer at all.
std::string FaultReply(Fault fault, const Reading& reading);

// True for a :READ? query (leading colon optional, case-insensitive,
// surrounding blanks ignored); the line comes without its carriage return.
bool IsReadQuery(std::string_view line);

// A 1 mA current source through a resistor of about 1.5 kOhm that drifts by
// a few ohms over minutes, plus a little noise.
class ResistorModel {
public:
    explicit ResistorModel(unsigned seed);
    Reading Sample(double seconds);

private:
    std::mt19937 m_rng;
    std::normal_distribution<double> m_noise;
};

} // namespace vesk::sim
