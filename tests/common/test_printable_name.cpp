// Names as messages print them: one line whatever the name holds, and an
// ordinary name (spaces, backslashes, letters of any script) as written.
#include "common/printable_name.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(PrintableName, ControlCharactersEscapedAndTheRestAsWritten)
{
    const struct {
        const char* name;
        std::string_view given;
        const char* printed;
    } rows[] = {
        {"plain", "/data/run 1.txt", "/data/run 1.txt"},
        {"line break", "run\nx.txt", "run\\nx.txt"},
        {"tab and CR", "a\tb\rc", "a\\tb\\rc"},
        {"escape and DEL", "\x1b[2Jx\x7f", "\\x1B[2Jx\\x7F"},
        {"NUL", std::string_view("a\0b", 3), "a\\x00b"},
        {"backslashes stay", "C:\\data\\n.txt", "C:\\data\\n.txt"},
        {"UTF-8 letters stay", "Me\xC3\x9F" "daten/\xE6\xB8\xA9\xE5\xBA\xA6.txt", "Me\xC3\x9F" "daten/\xE6\xB8\xA9\xE5\xBA\xA6.txt"},
        {"a C1 control in UTF-8", "a\xC2\x85" "b", "a\\xC2\\x85b"},
        {"a byte that is not UTF-8", "caf\xE9.txt", "caf\\xE9.txt"},
        {"a cut-off UTF-8 character", "x\xE6\xB8", "x\\xE6\\xB8"},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PrintableName(row.given), row.printed) << row.name;
}

} // namespace
} // namespace vesk
