/*
 * Checks how a command line is split into words: quotes and backslashes work as in a shell, but
 * nothing is expanded. Each row gives a text and its expected words, and an empty list stands for
 * a refusal that must come with an error text.
 */
#include "app/alarm/command_words.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QString text;
    QStringList words; // empty: refused
};

class CommandWords : public ::testing::TestWithParam<Case> {};

TEST_P(CommandWords, SplitAsAShellWouldWithoutExpanding)
{
    QString error;
    const auto words = vesk::SplitCommandWords(GetParam().text, &error);
    if (GetParam().words.isEmpty()) {
        EXPECT_FALSE(words);
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    ASSERT_TRUE(words) << error.toStdString();
    EXPECT_EQ(*words, GetParam().words);
}

// Variables, patterns, ~ and | come through as plain characters. A quoted empty word is kept,
// while adjoining quoted parts form one word. An open quote and a text of blanks are both refused.
INSTANTIATE_TEST_SUITE_P(Texts, CommandWords, ::testing::Values(
    Case{"plain", "notify-lab --urgent", {"notify-lab", "--urgent"}},
    Case{"blanksCollapse", "  a \t b  ", {"a", "b"}},
    Case{"singleQuotesKeepAll", R"(sh -c 'echo "$VESK_EVENT" | mail -s x me')",
         {"sh", "-c", R"(echo "$VESK_EVENT" | mail -s x me)"}},
    Case{"doubleQuotesEscapes", R"(say "a \"b\" \\ $HOME")", {"say", R"(a "b" \ $HOME)"}},
    Case{"noExpansion", "echo $HOME *.txt ~ a|b", {"echo", "$HOME", "*.txt", "~", "a|b"}},
    Case{"backslashOutside", R"(a\ b c)", {"a b", "c"}},
    Case{"emptyQuotedWord", "prog '' x", {"prog", "", "x"}},
    Case{"joinedParts", R"(pre'fix'"ed")", {"prefixed"}},
    Case{"unterminated", "sh -c 'echo", {}},
    Case{"empty", "   ", {}}),
    vesk::test::RowName());

} // namespace
