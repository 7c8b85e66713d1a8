/*
 * Checks wrap_text against a table of captions and widths, measuring with a stub in which every
 * UTF-8 character is 10 pixels wide, so a width of 70 holds seven characters. Each WrapCase pairs
 * a text and a width with the lines expected, and the parameterised suite runs one test per case.
 */
#include "runtime/text_wrap.h"

#include <gtest/gtest.h>

namespace valdrin {
namespace {

// Every character is 10 pixels wide, however many bytes it takes.
int ten_per_character(std::string_view s)
{
    int n = 0;
    // Steps by whole characters, so a two-byte character adds 10 once, not twice: three of them
    // measure 30.
    for (std::size_t i = 0; i < s.size(); i += utf8_char_length(s, i))
        ++n;
    return 10 * n;
}

struct WrapCase {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

// gtest prints a failing parameter through this overload, showing the case's description instead
// of its raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.what;
}

class WrapText : public testing::TestWithParam<WrapCase> { };

TEST_P(WrapText, BreaksAsALabelDoes)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap_text(c.text, c.width, ten_per_character), c.lines) << c.what;
}

// Test names are built from the index, giving case0, case1 and so on, because the descriptions
// hold spaces that gtest names cannot.
INSTANTIATE_TEST_SUITE_P(Cases, WrapText,
    testing::Values(
        WrapCase { "fits on one line", "one two", 70, { "one two" } },
        WrapCase { "breaks at the last space that fits", "one two three", 70, { "one two", "three" } },
        WrapCase { "drops the spaces at a break", "one   two", 40, { "one", "two" } },
        WrapCase { "keeps the spaces between words on a line", "one  two", 100, { "one  two" } },
        WrapCase { "a line break starts a new line", "one\ntwo", 100, { "one", "two" } },
        WrapCase { "an empty line stays", "one\n\ntwo", 100, { "one", "", "two" } },
        WrapCase { "a CR LF line break", "one\r\ntwo", 100, { "one", "two" } },
        WrapCase { "an empty caption is one empty line", "", 100, { "" } },
        // A word is never split: what does not fit is clipped by the widget.
        WrapCase { "a word wider than the label stays whole", "Password", 70, { "Password" } },
        WrapCase { "a long word between short ones", "ab cdefgh ij", 40, { "ab", "cdefgh", "ij" } },
        WrapCase { "characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 40,
            { "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9" } },
        WrapCase { "a width below one character keeps the words", "abc de", 5, { "abc", "de" } }),
    [](const testing::TestParamInfo<WrapCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace valdrin
