/*
 * Turns each instrument operation into text ending in a carriage return, sends it through
 * InstrumentLink, and passes it and any reply to the wire trace once the link is done.
 */
#include "measurement/line/instrument_protocol.h"

#include "common/number_format.h"
#include "measurement/line/wire_trace.h"

#include <string>

namespace vesk {
namespace {

void Send(InstrumentLink& link, const char* command)
{
    // The result goes only to the trace; callers see a lost line through ReadReading's end state.
    const bool sent = link.SendCommand(command);
    TraceCommand(command, sent);
}

} // namespace

void SendReset(InstrumentLink& link)
{
    Send(link, "*RST\r");
}

void SendOutput(InstrumentLink& link, bool on)
{
    Send(link, on ? ":OUTP ON\r" : ":OUTP OFF\r");
}

void SendSampleCommands(InstrumentLink& link)
{
    // Static, so the c_str() pointer in the array stays valid.
    static const std::string range = ":SENS:RES:RANG " + FormatGeneral(kResistanceRange) + "\r";
    const char* const commands[] = {
        ":SENS:FUNC \"RES\"\r", range.c_str(), ":SENS:RES:MODE AUTO\r", ":SENS:RES:OCOM ON\r",
        ":SOUR:FUNC CURR\r", ":SYST:RSEN ON\r", ":OUTP ON\r", ":READ?\r",
    };
    // After a hang-up the loop still runs, and each remaining command is traced as not sent.
    for (const char* command : commands)
        Send(link, command);
}

ReplyResult ReadReading(InstrumentLink& link, char* buffer)
{
    const ReplyResult reply = link.ReadReply(buffer);
    TraceReply(buffer, reply);
    return reply;
}

bool EndsReply(const char* buffer, int bytes)
{
    // Testing bytes first keeps an empty reply from indexing before the buffer.
    return bytes > 0 && (buffer[bytes - 1] == '\r' || buffer[bytes - 1] == '\n');
}

double OhmsOfFieldOne(double fieldOne)
{
    return fieldOne * kFieldOneToOhms;
}

} // namespace vesk
