#pragma once
// The instrument's side of the wire: the commands Vesk sends to the
// SourceMeter, how its answer ends, and what the answer's numbers mean.
// Every command and reply passes here, so the wire trace (wire_trace.h)
// sees each one. Picking the numbers out of a reply is reply_parse's job.
#include "measurement/line/instrument_link.h"

namespace vesk {

// The resistance range the sample commands set [Ohm].
inline constexpr double kResistanceRange = 1000.0;
// Field 1 of a reading is the voltage across the 1 mA source [V]; this many
// times it is the resistance [Ohm].
inline constexpr double kFieldOneToOhms = 1000.0;

// "*RST": the instrument's default state.
void SendReset(InstrumentLink& link);
// ":OUTP ON" or ":OUTP OFF": the source's output.
void SendOutput(InstrumentLink& link, bool on);
// Sets up a four-wire resistance measurement with a current source and
// triggers one reading (":READ?"). The whole set-up goes before every
// reading, so that a front-panel change in between cannot spoil the run.
void SendSampleCommands(InstrumentLink& link);
// The answer to ":READ?", under the link's read rules.
ReplyResult ReadReading(InstrumentLink& link, char* buffer);

// The instrument ends every reply with a carriage return: a reply without
// one was cut off and may end in half a number.
bool EndsReply(const char* buffer, int bytes);
// Field 1 of a reading [V] as the resistance [Ohm].
double OhmsOfFieldOne(double fieldOne);

} // namespace vesk
