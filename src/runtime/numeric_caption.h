// NumericCaption: a number kept as the decimal text of a label's caption,
// the way the game keeps its credits and counters.
#pragma once

#include <string>
#include <string_view>

namespace valdrin {

// The caption read as a number; a RunTimeFault when it is not one.
double parse_numeric_caption(std::string_view text);
// A whole number as plain integer text ("366", "-732", "0"), every digit and
// no exponent; a RunTimeFault when it is not finite.
std::string format_numeric_caption(double value);

} // namespace valdrin
