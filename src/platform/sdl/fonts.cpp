#include "fonts.h"

#include <cmath>
#include <iostream>

namespace valdrin::sdl {

std::string font_file_for(const Font& font, const FontFiles& files)
{
    if (font.face == "Viner Hand ITC")
        return font.bold ? files.script_bold : files.script;
    return font.bold ? files.sans_bold : files.sans;
}

FontBook::FontBook(float scale, FontFiles files)
    : m_scale(scale)
    , m_files(std::move(files))
{
}

TTF_Font* FontBook::open(const std::string& path, int size)
{
    const auto key = std::make_pair(path, size);
    if (const auto it = m_open.find(key); it != m_open.end())
        return it->second.get();
    if (m_failed.count(path))
        return nullptr;
    // SDL_ttf takes whole points: `size` counts quarter points, and at 24
    // dpi they give the pixels that points give at 96 dpi, so 8.25 pt and
    // 15.75 pt keep their exact sizes.
    FontPtr opened(TTF_OpenFontDPI(path.c_str(), size, 24, 24));
    if (!opened) {
        m_failed.insert(path);
        std::cerr << "valdrin: cannot open the font " << path << " (" << TTF_GetError() << ")\n";
        return nullptr;
    }
    return (m_open[key] = std::move(opened)).get();
}

TTF_Font* FontBook::font(const Font& font)
{
    if (!font.face.empty() && font.face != "Arial" && font.face != "Viner Hand ITC"
        && m_reported_faces.insert(font.face).second)
        std::cerr << "valdrin: no font for the face \"" << font.face << "\"; using Liberation Sans\n";
    const int size = std::max(1, int(std::lround(font.points * m_scale * 4)));
    if (TTF_Font* f = open(font_file_for(font, m_files), size))
        return f;
    // A missing face falls back to the sans of the same weight, then to any.
    if (TTF_Font* f = open(font.bold ? m_files.sans_bold : m_files.sans, size))
        return f;
    return open(m_files.sans, size);
}

int FontBook::text_width(TTF_Font* font, std::string_view text)
{
    if (!font || text.empty())
        return 0;
    constexpr std::size_t kWidthsKept = 4096;
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(text);
    if (const auto found = m_widths.find(key); found != m_widths.end())
        return found->second;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, key.c_str() + sizeof font, &w, &h);
    if (m_widths.size() >= kWidthsKept)
        m_widths.clear();
    m_widths.emplace(std::move(key), w);
    return w;
}

} // namespace valdrin::sdl
