/*
 * Writes draw commands as single lines of text through one visitor with an overload per command
 * type. Colours print as hex, rectangles as x,y wxh, and strings are quoted, so equal lists always
 * give equal text. The list form ends every command, the last included, with a newline.
 */
#include "display_list.h"

#include <cstdio>
#include <sstream>

namespace valdrin {

namespace {

std::ostream& operator<<(std::ostream& out, Rgb c)
{
    char hex[8];
    // '#', six hex digits and the terminator exactly fill the eight bytes when each component is
    // in 0 to 255.
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.r, c.g, c.b);
    return out << hex;
}

std::ostream& operator<<(std::ostream& out, const PixelRect& r)
{
    return out << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h;
}

// Points as the layouts write them: 8.25, 12, 15.75.
std::string points_text(float points)
{
    std::ostringstream out;
    // Default stream formatting prints up to six significant digits with no trailing zeros, so
    // 12.0 gives "12" and 8.25 gives "8.25".
    out << points;
    return out.str();
}

// Quoted, so that blanks at either end show; quotes and backslashes escaped.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

struct Writer {
    std::ostream& out;
    void operator()(const draw::Clear& c) { out << "clear " << c.color; }
    void operator()(const draw::Fill& c) { out << "fill " << c.rect << ' ' << c.color; }
    void operator()(const draw::Bevel& c)
    {
        out << "bevel " << c.rect << ' ' << c.top_left << ' ' << c.bottom_right << " width " << c.width;
    }
    void operator()(const draw::Line& c)
    {
        out << "line " << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2 << ' ' << c.color << " width "
            << c.width;
    }
    void operator()(const draw::Text& c)
    {
        // An empty face prints as (dialog), the name the platform's dialog font goes by in this
        // text.
        out << "text " << c.x << ',' << c.y << ' ' << c.color << ' '
            << quoted(c.font.face.empty() ? "(dialog)" : c.font.face) << ' ' << points_text(c.font.points)
            << (c.font.bold ? " bold" : "") << " clip " << c.clip << ' ' << quoted(c.text);
    }
    void operator()(const draw::Picture& c)
    {
        out << "picture " << quoted(c.asset) << " want " << c.want_w << 'x' << c.want_h << " at " << c.dst;
    }
    void operator()(const draw::DottedFrame& c) { out << "dotted " << c.rect << ' ' << c.color; }
    void operator()(const draw::ClipSet& c) { out << "clip " << c.rect; }
    void operator()(const draw::ClipClear&) { out << "clip none"; }
};

} // namespace

std::string to_text(const DrawCommand& command)
{
    std::ostringstream out;
    std::visit(Writer { out }, command);
    return out.str();
}

std::string to_text(const DisplayList& list)
{
    std::ostringstream out;
    for (const DrawCommand& command : list) {
        std::visit(Writer { out }, command);
        out << '\n';
    }
    return out.str();
}

} // namespace valdrin
