#pragma once
// An opt-in trace of the instrument's wire: each command and each reply,
// stamped with the process clock [ms since start] when it ended (a
// command's last byte sent, a reply's read over). Qt logging category
// "vesk.wire", off by default; QT_LOGGING_RULES="vesk.wire.debug=true"
// turns it on, and Qt's message handler writes it to standard error.
//   vesk.wire: 5312 ms > ":READ?\r"
//   vesk.wire: 5615 ms < "+1.500000E+00,+1.000000E-03,...\r"
//   vesk.wire: 25715 ms < silence
#include "measurement/line/instrument_link.h"

#include <QLoggingCategory>

#include <string>
#include <string_view>

namespace vesk {

Q_DECLARE_LOGGING_CATEGORY(WireTrace)

// The bytes in double quotes, one line whatever they hold: CR, LF, tab,
// quote and backslash as C escapes, other bytes outside printable ASCII as \xHH.
std::string QuotedBytes(std::string_view bytes);

// A command, and whether every byte of it went out.
void TraceCommand(const char* command, bool sent);
// A reply as the link read it (buffer NUL-terminated after reply.bytes).
void TraceReply(const char* buffer, const ReplyResult& reply);

} // namespace vesk
