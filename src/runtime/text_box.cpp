/*
 * Caret, selection and editing for a one-line text box whose caret and anchor are byte offsets
 * into UTF-8 text. The position helpers snap offsets back to a character start and step over
 * continuation bytes. The Widget functions use them to keep both ends on boundaries. Every change
 * of the text goes through replace_selection or erase, which bump text_edits and collapse the
 * selection at the edit. The length limit counts at most four bytes to a character, so longer runs
 * of stray bytes count as several characters.
 */
#include "text_box.h"

#include <algorithm>

namespace valdrin::text_box {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits masked with 0xC0 equal
// 0x80.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Only space and tab separate words; any other byte counts as part of a word.
bool blank(char c) { return c == ' ' || c == '\t'; }

// The end of the character at `pos`: its first byte and at most the three
// that may follow it, so that no run of stray bytes counts as one
// character.
std::size_t counted_char_end(std::string_view text, std::size_t pos)
{
    ++pos;
    for (int i = 0; i < 3 && pos < text.size() && continuation(text[pos]); ++i)
        ++pos;
    return pos;
}

// The length of TEXT's first N characters, ending on a boundary the caret
// can stand at.
std::size_t first_characters(std::string_view text, std::size_t n)
{
    std::size_t end = 0;
    for (; n > 0 && end < text.size(); --n)
        end = counted_char_end(text, end);
    // If the cut falls inside a longer run of stray bytes, it backs up to where char_start would
    // land. For a lead byte followed by five continuation bytes and n = 1, end first becomes 4 and
    // then goes back to 0, so nothing of the run is taken.
    while (end > 0 && end < text.size() && continuation(text[end]))
        --end;
    return end;
}

} // namespace

std::size_t char_start(std::string_view text, std::size_t pos)
{
    // Offsets past the end land at the end; only an offset strictly inside the text is walked
    // back.
    pos = std::min(pos, text.size());
    while (pos > 0 && pos < text.size() && continuation(text[pos]))
        --pos;
    return pos;
}

std::size_t char_before(std::string_view text, std::size_t pos)
{
    pos = char_start(text, pos);
    if (pos == 0)
        return 0;
    return char_start(text, pos - 1);
}

std::size_t char_after(std::string_view text, std::size_t pos)
{
    pos = char_start(text, pos);
    if (pos >= text.size())
        return text.size();
    ++pos;
    while (pos < text.size() && continuation(text[pos]))
        ++pos;
    return pos;
}

// Skips the blanks left of the caret, then the word before them. In "ab  cd", 6 gives 4, and 4
// gives 0.
std::size_t word_before(std::string_view text, std::size_t pos)
{
    pos = char_start(text, pos);
    while (pos > 0 && blank(text[pos - 1]))
        --pos;
    while (pos > 0 && !blank(text[pos - 1]))
        --pos;
    return pos;
}

std::size_t word_after(std::string_view text, std::size_t pos)
{
    pos = char_start(text, pos);
    while (pos < text.size() && !blank(text[pos]))
        ++pos;
    while (pos < text.size() && blank(text[pos]))
        ++pos;
    return pos;
}

// Takes the longest stretch around pos whose bytes are all blank or all non-blank. In "ab  cd", 2
// gives {2, 4}.
Range word_at(std::string_view text, std::size_t pos)
{
    pos = char_start(text, pos);
    if (pos == text.size() && pos > 0)
        pos = char_before(text, pos);  // past the end: the last word
    // Only empty text reaches here, and it gives an empty range.
    if (pos >= text.size())
        return { pos, pos };
    const bool blanks = blank(text[pos]);
    std::size_t begin = pos;
    while (begin > 0 && blank(text[begin - 1]) == blanks)
        --begin;
    std::size_t end = pos;
    while (end < text.size() && blank(text[end]) == blanks)
        ++end;
    return { begin, end };
}

// Handlers may rewrite the text, so both ends are snapped back inside the current text before any
// pointer action uses them.
void clamp(Widget& box)
{
    box.caret = char_start(box.props.text, box.caret);
    box.anchor = char_start(box.props.text, box.anchor);
}

Range selection(const Widget& box)
{
    return { std::min(box.caret, box.anchor), std::max(box.caret, box.anchor) };
}

std::string_view selected_text(const Widget& box)
{
    const Range r = selection(box);
    return std::string_view(box.props.text).substr(r.begin, r.end - r.begin);
}

void move_caret(Widget& box, std::size_t to, Selecting how)
{
    box.caret = char_start(box.props.text, to);
    if (how == Selecting::Collapse)
        box.anchor = box.caret;
}

// The anchor takes begin and the caret takes end, so a later Extend move grows the selection from
// its end.
void select(Widget& box, Range range)
{
    box.anchor = char_start(box.props.text, range.begin);
    box.caret = char_start(box.props.text, range.end);
}

std::size_t count_characters(std::string_view text)
{
    std::size_t n = 0;
    // Steps with counted_char_end, so the count agrees with first_characters' cut.
    for (std::size_t pos = 0; pos < text.size(); pos = counted_char_end(text, pos))
        ++n;
    return n;
}

void replace_selection(Widget& box, std::string_view text)
{
    const Range r = selection(box);
    const std::string_view old = box.props.text;
    // Room equals kMaxCharacters minus the characters outside the selection. With 32760 characters
    // of which 5 are selected, kept is 32755 and at most 12 characters go in.
    const std::size_t kept = count_characters(old.substr(0, r.begin)) + count_characters(old.substr(r.end));
    text = text.substr(0, first_characters(text, kept < kMaxCharacters ? kMaxCharacters - kept : 0));
    // With nothing selected and nothing left to insert, the text and text_edits stay unchanged. A
    // selection with empty text is still deleted.
    if (text.empty() && r.empty())
        return;  // a full box takes nothing more
    box.props.text.replace(r.begin, r.end - r.begin, text);
    ++box.text_edits;
    box.caret = box.anchor = r.begin + text.size();
}

bool erase(Widget& box, Side side)
{
    Range r = selection(box);
    // With no selection, one character is erased. Before at the start or After at the end gives an
    // empty range.
    if (r.empty()) {
        const std::string_view text = box.props.text;
        r = side == Side::Before ? Range { char_before(text, box.caret), box.caret }
                                 : Range { box.caret, char_after(text, box.caret) };
        if (r.empty())
            return false;
    }
    box.props.text.erase(r.begin, r.end - r.begin);
    ++box.text_edits;
    box.caret = box.anchor = r.begin;
    return true;
}

std::string one_line(std::string_view pasted)
{
    // No box takes more than this many bytes of it (four to a character at
    // most), so a huge paste is not copied whole.
    constexpr std::size_t kEnough = 4 * kMaxCharacters + 1;
    std::string out;
    out.reserve(std::min(pasted.size(), kEnough));
    // The paste stops once kEnough bytes are out; replace_selection then cuts the text to whole
    // characters.
    for (std::size_t i = 0; i < pasted.size() && out.size() < kEnough; ++i) {
        const char c = pasted[i];
        if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
            continue;  // "\r\n" is one break
        // A lone '\r' or '\n' also becomes a blank.
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

void point(Widget& box, std::size_t offset, Pointing how)
{
    clamp(box);
    switch (how) {
    case Pointing::Press: move_caret(box, offset, Selecting::Collapse); break;
    case Pointing::Drag: move_caret(box, offset, Selecting::Extend); break;
    case Pointing::DoubleClick: select(box, word_at(box.props.text, offset)); break;
    }
}

} // namespace valdrin::text_box
