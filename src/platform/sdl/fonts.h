// The fonts the layouts name, on the fonts a Debian desktop has.
//
// "Arial" is drawn with Liberation Sans (same widths), the splash screen's
// "Viner Hand ITC" with Dancing Script, and a widget without a font with
// Liberation Sans regular, the dialog font. Point sizes become pixels at 96
// dots per inch times the game's scale.
#pragma once

#include "runtime/types.h"
#include "sdl_handles.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace valdrin::sdl {

struct FontFiles {
    std::string sans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    std::string sans_bold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
    std::string script = "/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf";
    std::string script_bold = "/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf";
};

// The file a font is drawn with, before any fallback.
std::string font_file_for(const Font& font, const FontFiles& files);

class FontBook {
public:
    explicit FontBook(float scale, FontFiles files = {});

    // Null only when no font file at all can be opened; then text is not
    // drawn. Whatever is missing is said once on stderr.
    TTF_Font* font(const Font& font);
    // The dialog font: message boxes and widgets that name no font.
    TTF_Font* dialog_font() { return font(Font {}); }
    float scale() const { return m_scale; }
    // The width in pixels of a piece of text in a font of this book. Drawing
    // measures the same captions again and again; their widths are kept.
    int text_width(TTF_Font* font, std::string_view text);

private:
    TTF_Font* open(const std::string& path, int size);

    float m_scale;
    FontFiles m_files;
    std::map<std::pair<std::string, int>, FontPtr> m_open;
    std::set<std::string> m_failed;
    std::set<std::string> m_reported_faces;
    // Widths by the font's address and the text, forgotten all at once when
    // there are too many.
    std::unordered_map<std::string, int> m_widths;
};

} // namespace valdrin::sdl
