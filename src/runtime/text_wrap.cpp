/*
 * Breaks caption text into lines by a pixel measure the caller supplies. wrap_text splits the text
 * at '\n' and drops a trailing '\r' from each piece. It hands each paragraph to wrap_paragraph,
 * which appends to a shared vector. A word joins the current line, together with the spaces before
 * it, while the measured result still fits. Otherwise the line is emitted and the word starts a
 * new one.
 */
#include "text_wrap.h"

namespace valdrin {

std::size_t utf8_char_length(std::string_view text, std::size_t pos)
{
    // Has no cap: any run of continuation bytes after pos counts toward one character.
    std::size_t n = 1;
    while (pos + n < text.size() && (static_cast<unsigned char>(text[pos + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

namespace {

void wrap_paragraph(std::string_view para, int max_width, const MeasureText& measure, std::vector<std::string>& lines)
{
    std::string line;
    std::size_t i = 0;
    bool any_word = false;
    while (i < para.size()) {
        if (para[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t j = para.find(' ', i);
        if (j == std::string_view::npos)
            j = para.size();
        const std::string_view word = para.substr(i, j - i);
        any_word = true;
        // The first word of a line is never measured, so a word wider than max_width stands alone.
        if (line.empty()) {
            line = word;
        } else {
            // Keep the spaces the caption has between two words on one line.
            std::size_t gap_start = i;
            while (gap_start > 0 && para[gap_start - 1] == ' ')
                --gap_start;
            const std::string candidate = line + std::string(para.substr(gap_start, j - gap_start));
            if (measure(candidate) <= max_width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        i = j;
    }
    // A paragraph with no words still gives one empty line, so "a\n\nb" yields "a", "", "b".
    // Spaces after the last word are dropped.
    if (!line.empty() || !any_word)
        lines.push_back(line);
}

} // namespace

std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty text yields one empty line, and a trailing '\n' yields a final empty line.
    while (true) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);
        wrap_paragraph(para, max_width, measure, lines);
        if (last)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace valdrin
