// Breaking a caption into the lines a label or button shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin {

// Width in pixels of a piece of text in the font it is drawn with.
using MeasureText = std::function<int(std::string_view)>;

// Lines of `text` no wider than `max_width`, broken at spaces; a line break
// in the text starts a new line. A caption is broken only between words: a
// word wider than the whole width stands alone on its line, whole, and
// whoever draws it clips it to the widget. Spaces at a break are dropped.
std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure);

// Byte length of the UTF-8 character that starts at `pos`.
std::size_t utf8_char_length(std::string_view text, std::size_t pos);

} // namespace valdrin
