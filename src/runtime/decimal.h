// Reading a decimal number, the same on every standard library: the one the
// browser build uses has no floating-point std::from_chars.
#pragma once

#include <optional>
#include <string_view>

namespace valdrin {

enum class Exponent { Allowed, Refused };

// The whole text as a number: an optional '-', digits with an optional '.'
// and fraction (or a '.' and a fraction), and, unless refused, an exponent.
// None for anything else, and for a number too large or too small for a
// double, as std::from_chars would say.
std::optional<double> read_decimal(std::string_view text, Exponent exponent = Exponent::Allowed);

} // namespace valdrin
