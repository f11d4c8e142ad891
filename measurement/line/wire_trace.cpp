#include "measurement/line/wire_trace.h"

#include "measurement/process_clock.h"

#include <cstdio>

namespace vesk {

// Debug messages are off unless a rule turns them on.
Q_LOGGING_CATEGORY(WireTrace, "vesk.wire", QtInfoMsg)

namespace {

const char* Escape(char c)
{
    switch (c) {
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

// What came back, for a reply's trace line.
std::string ReplyText(const char* buffer, const ReplyResult& reply)
{
    const std::string_view bytes(buffer, static_cast<std::size_t>(reply.bytes));
    switch (reply.end) {
    case ReadEnd::Reply: return QuotedBytes(bytes);
    case ReadEnd::Silence: return "silence";
    case ReadEnd::HangUp: break;
    }
    return bytes.empty() ? "hang-up" : "hang-up after " + QuotedBytes(bytes);
}

} // namespace

std::string QuotedBytes(std::string_view bytes)
{
    std::string quoted = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (const char* escape = Escape(c)) {
            quoted += escape;
        } else if (u >= 0x20 && u < 0x7f) {
            quoted += c;
        } else {
            char hex[5];
            (void)std::snprintf(hex, sizeof hex, "\\x%02X", u); // 4 characters and the NUL always fit
            quoted += hex;
        }
    }
    return quoted + "\"";
}

// qCDebug asks the category first: with the trace off, neither the clock
// nor the text is made.
void TraceCommand(const char* command, bool sent)
{
    qCDebug(WireTrace).noquote().nospace()
        << ProcessClockMs() << " ms > " << QuotedBytes(command).c_str() << (sent ? "" : " not sent");
}

void TraceReply(const char* buffer, const ReplyResult& reply)
{
    qCDebug(WireTrace).noquote().nospace()
        << ProcessClockMs() << " ms < " << ReplyText(buffer, reply).c_str();
}

} // namespace vesk
