#include "decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace valdrin {

namespace {

std::size_t digits(std::string_view t, std::size_t i)
{
    std::size_t n = 0;
    while (i + n < t.size() && t[i + n] >= '0' && t[i + n] <= '9')
        ++n;
    return n;
}

} // namespace

std::optional<double> read_decimal(std::string_view text, Exponent exponent)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t whole = digits(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = digits(text, i + 1);
        i += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return std::nullopt;
    if (exponent == Exponent::Allowed && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t power = digits(text, j);
        if (power == 0)
            return std::nullopt;
        i = j + power;
    }
    if (i != text.size())
        return std::nullopt;
    // The grammar is checked: strtod reads exactly this, rounded correctly.
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // Too large, or so small it is lost; a number just above zero is kept.
    if (errno == ERANGE && (std::isinf(value) || value == 0))
        return std::nullopt;
    return value;
}

} // namespace valdrin
