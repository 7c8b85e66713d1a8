// The editing rules of the one-line text box: a caret and the other end of
// the selection (the anchor), both byte offsets into the UTF-8 text that
// always fall between whole characters. The box's `Text` is exactly what
// it shows; there is no hidden or pending part. Every change of the text
// goes through here and is counted in `text_edits`.
#pragma once

#include "widget.h"

#include <string>
#include <string_view>

namespace valdrin::text_box {

// Whether a caret move drags the selection along (Shift held, a drag of the
// pointer) or leaves none.
enum class Selecting { Collapse, Extend };

struct Range {
    std::size_t begin { 0 };
    std::size_t end { 0 };
    bool empty() const { return begin == end; }
};

// The start of the character before `pos` and the end of the one at it.
std::size_t char_before(std::string_view text, std::size_t pos);
std::size_t char_after(std::string_view text, std::size_t pos);
// `pos` moved back to the start of the character it falls in.
std::size_t char_start(std::string_view text, std::size_t pos);
// Ctrl with the arrows: the start of the previous word, and the start of
// the next one (past the blanks after this one).
std::size_t word_before(std::string_view text, std::size_t pos);
std::size_t word_after(std::string_view text, std::size_t pos);
// What a double-click at `pos` selects: the word there, or the run of
// blanks.
Range word_at(std::string_view text, std::size_t pos);

// Caret and anchor kept inside the text and on character boundaries.
void clamp(Widget& box);
Range selection(const Widget& box);
std::string_view selected_text(const Widget& box);

void move_caret(Widget& box, std::size_t to, Selecting how);
void select(Widget& box, Range range);
// The most characters a box holds, as the text boxes of old did. A
// character is a UTF-8 code point, as the player counts them; a byte that
// belongs to no whole character counts as one of its own.
inline constexpr std::size_t kMaxCharacters = 32767;
std::size_t count_characters(std::string_view text);

// What the left button does at a byte offset of the text: a press puts the
// caret there, a drag or a Shift press moves the caret and keeps the anchor,
// a double-click selects the word.
enum class Pointing { Press, Drag, DoubleClick };
void point(Widget& box, std::size_t offset, Pointing how);

// Typing and pasting: the selection, if any, gives way to the text, of
// which as many whole characters go in as the box still holds.
void replace_selection(Widget& box, std::string_view text);
// BackSpace and Delete: the selection if there is one, otherwise the
// character before or after the caret. False when nothing changed.
enum class Side { Before, After };
bool erase(Widget& box, Side side);

// Pasted text made one line: a line break becomes a blank. Only as much
// comes back as a box could take.
std::string one_line(std::string_view pasted);

} // namespace valdrin::text_box
