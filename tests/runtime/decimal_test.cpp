// The decimal reader the browser build needs agrees with the standard
// library's std::from_chars here, number for number and refusal for refusal.
#include "runtime/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

using namespace valdrin;

namespace {

std::optional<double> standard(std::string_view t, std::chars_format format)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, format);
    if (ec != std::errc() || end != t.data() + t.size() || std::isinf(v) || std::isnan(v))
        return std::nullopt;
    return v;
}

void agree(std::string_view t)
{
    SCOPED_TRACE(std::string(t));
    EXPECT_EQ(read_decimal(t), standard(t, std::chars_format::general));
    EXPECT_EQ(read_decimal(t, Exponent::Refused), standard(t, std::chars_format::fixed));
}

TEST(ReadDecimal, AgreesWithFromChars)
{
    for (const char* t : { "0", "-0", "366", "-732", "1.5", "-1.5", ".5", "5.", "-.5", "0.1", "00012.340",
             "123456789012345678901234567890", "0.30000000000000004", "1e3", "1E-3", "-2.5e+2", "1e", "1e+",
             "1.5.2", "", "-", ".", "-.", "+1", " 1", "1 ", "1,5", "0x10", "1e400", "1e-400", "12abc",
             "9007199254740993", "2.2250738585072011e-308", "4.9406564584124654e-324" })
        agree(t);
    // And a few thousand made up at random from the characters numbers hold.
    std::mt19937 random(7);
    const std::string alphabet = "0123456789.-eE+";
    for (int i = 0; i < 5000; ++i) {
        std::string t;
        for (int n = int(random() % 12); n > 0; --n)
            t += alphabet[random() % alphabet.size()];
        agree(t);
    }
}

} // namespace
