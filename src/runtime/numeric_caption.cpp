#include "numeric_caption.h"

#include "decimal.h"
#include "errors.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace valdrin {

namespace {

// The balance is read on every tick of the hub: a whole number of up to 15
// digits, exact as a double, is read without the general reader.
std::optional<double> whole_number(std::string_view t)
{
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    if (t.empty() || t.size() > 15)
        return std::nullopt;
    std::int64_t n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -double(n) : double(n);
}

} // namespace

double parse_numeric_caption(std::string_view text)
{
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (const std::optional<double> whole = whole_number(t))
        return *whole;
    const std::optional<double> value = read_decimal(t, Exponent::Refused);
    if (!value || !std::isfinite(*value))
        throw RunTimeFault("Type mismatch: the caption \"" + std::string(text) + "\" is not a number");
    return *value;
}

std::string format_numeric_caption(double value)
{
    if (!std::isfinite(value))
        throw RunTimeFault("Overflow: a number in a caption is not finite");
    if (value == std::trunc(value)) {
        if (value == 0)
            return "0";  // also for -0
        // Every digit, never an exponent, however large the number grows.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

} // namespace valdrin
