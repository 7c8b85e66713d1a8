/*
 * Reads a table of snapshot rows, draws each row's screen or message box in a real SDL window, and
 * compares captured pixels with a reference. read_snapshot_table turns each non-blank line into a
 * SnapshotSpec and resolves script paths against the table's own folder. render_snapshot builds a
 * fresh picture store, font book and window set for each spec, plays the optional script through
 * run_scenario, and captures the screen in the scenario's at_end hook. compare_pictures counts
 * pixels whose colour channels differ beyond a tolerance and can paint a diff picture. Faults are
 * thrown as std::runtime_error, prefixed with the table file and line where one is known.
 */
#include "snapshot.h"

#include "app/scenario.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/sdl_game.h"
#include "platform/sdl/sdl_windows.h"
#include "runtime/runtime.h"
#include "screens/screens.h"
#include "test_screens.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace valdrin::sdl_test {

namespace {

// Words separated by blanks; key="a quoted value" keeps its blanks.
std::vector<std::string> split_row(const std::string& line)
{
    std::vector<std::string> out;
    std::string word;
    bool quoted = false;
    // Marks a word as begun even when it is still empty, so a lone "" yields an empty word rather
    // than nothing.
    bool any = false;
    // Example: name game vyber title="Two words" # note gives name, game, vyber and title=Two
    // words.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == '#') {
            // Outside quotes a # ends the row as a comment; inside quotes it is an ordinary
            // character.
            break;
        } else if (c == ' ' || c == '\t') {
            // Runs of blanks produce no empty words, because any is false until a character or
            // quote starts the next word.
            if (any)
                out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // An unclosed quote throws rather than returning a partial word; read_snapshot_table adds the
    // line's location.
    if (quoted)
        throw std::runtime_error("a quote is not closed");
    if (any)
        out.push_back(word);
    return out;
}

} // namespace

// Rows are NAME CATALOG SCREEN followed by key=value options; a repeated key overwrites the
// earlier value, and an unknown key throws.
std::vector<SnapshotSpec> read_snapshot_table(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<SnapshotSpec> specs;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto where = path + ":" + std::to_string(number) + ": ";
        std::vector<std::string> words;
        try {
            words = split_row(line);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + e.what());
        }
        if (words.empty())
            continue;
        if (words.size() < 3)
            throw std::runtime_error(where + "want NAME CATALOG SCREEN [key=value...]");
        SnapshotSpec s;
        s.name = words[0];
        s.catalog = words[1];
        s.screen = words[2];
        if (s.catalog != "game" && s.catalog != "test")
            throw std::runtime_error(where + "the catalogue is game or test, not " + s.catalog);
        for (std::size_t i = 3; i < words.size(); ++i) {
            // Only the first = splits, so a value may itself hold =: prompt=a=b sets prompt to
            // a=b.
            const auto eq = words[i].find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(where + "want key=value, not " + words[i]);
            const std::string key = words[i].substr(0, eq);
            const std::string value = words[i].substr(eq + 1);
            // std::stof and std::stoi throw on text with no leading number or on overflow, and
            // they ignore trailing text, so tab=2x reads as 2; both throws are rethrown with the
            // row and word.
            try {
                if (key == "scale")
                    s.scale = std::stof(value);
                else if (key == "script")
                    s.script = (folder / value).string();
                else if (key == "tab")
                    s.tab = std::stoi(value);
                else if (key == "press")
                    s.press = value;
                else if (key == "title")
                    s.title = value;
                else if (key == "prompt")
                    s.prompt = value;
                else if (key == "style")
                    s.style = std::stoi(value);
                else
                    throw std::runtime_error("unknown key " + key);
            } catch (const std::exception& e) {
                throw std::runtime_error(where + words[i] + ": " + e.what());
            }
        }
        specs.push_back(std::move(s));
    }
    return specs;
}

// The box must be opened before it is drawn and captured before it is closed; the caller owns the
// returned surface.
sdl::SurfacePtr capture_message_box(
    sdl::SdlWindows& windows, std::string_view title, std::string_view prompt, MsgBoxStyle style)
{
    const DrawContext context = windows.drawing();
    const MessageBoxLayout layout = layout_message_box(title, prompt, style, context);
    windows.open_message_box(MessageBoxView { nullptr, title, prompt, style, layout.width, layout.height });
    windows.draw_message_box(draw_message_box(layout, OkButton::Raised, context));
    sdl::SurfacePtr pixels = windows.message_box()->capture();
    windows.close_message_box();
    return pixels;
}

sdl::SurfacePtr render_snapshot(const SnapshotSpec& spec, const std::string& asset_dir)
{
    const std::string files = asset_dir + "/files";
    // Some layout pictures are the pointer files themselves.
    sdl::PictureStore pictures({ asset_dir + "/pictures", files }, { files });
    sdl::FontBook fonts(spec.scale);
    sdl::SdlWindows windows(pictures, fonts);
    sdl::SurfacePtr result;

    // Message box rows bypass the runtime and scenario and use only title, prompt, style and
    // scale. A failed capture returns a null surface instead of throwing.
    if (spec.screen == "msgbox") {
        const sdl::SurfacePtr pixels = capture_message_box(windows, spec.title, spec.prompt, MsgBoxStyle(spec.style));
        if (pixels)
            result.reset(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        return result;
    }

    std::stringstream script;
    // With no script, an empty one is run, so at_end sees the runtime as it starts.
    if (!spec.script.empty()) {
        std::ifstream in(spec.script);
        if (!in)
            throw std::runtime_error("cannot read the script " + spec.script);
        script << in.rdbuf();
    }
    const ScreenCatalog& catalog = spec.catalog == "game" ? screens::game_catalog() : test_catalog();
    ScenarioOptions options;
    options.pointer_dir = files;
    // Runs after the script has played; it fills result by reference, which is checked once
    // run_scenario returns.
    options.at_end = [&](Runtime& rt) {
        // The screen is shown only when it is absent or hidden, inside perform, so a script that
        // already showed it keeps its state.
        if (!rt.find(spec.screen) || !rt.find(spec.screen)->visible())
            rt.perform([&] { rt.show(spec.screen); });
        Screen* screen = rt.find(spec.screen);
        // A screen the catalogue cannot produce leaves result null, which becomes the "was not
        // drawn" error below.
        if (!screen)
            return;
        // The player's click on the tab.
        for (const Widget& w : screen->widgets())
            if (spec.tab >= 0 && w.kind == WidgetKind::TabStrip)
                rt.select_tab(spec.screen, w.name, spec.tab);
        // The script's headless windows scrolled the text boxes by their own
        // fixed text sizes; this window, opened just now, scrolls them anew
        // by its fonts.
        for (Widget& w : screen->widgets())
            w.first_shown = 0;
        windows.create_window(*screen);
        windows.show_window(*screen);
        // The pressed state is set after the window is shown and before capture, so the snapshot
        // draws that button held down.
        if (!spec.press.empty())
            screen->set_pressed(spec.press);
        result = windows.capture(*screen);
        windows.destroy_window(*screen);
    };
    std::ostringstream report;
    if (run_scenario(catalog, script, spec.script, report, options) != 0)
        throw std::runtime_error("the script failed: " + report.str());
    if (!result)
        throw std::runtime_error("the screen " + spec.screen + " was not drawn");
    return result;
}

Comparison compare_pictures(SDL_Surface& actual, SDL_Surface& expected, int tolerance, SDL_Surface* diff)
{
    Comparison c;
    c.same_size = actual.w == expected.w && actual.h == expected.h;
    // Pictures of different sizes return at once, with no pixel counts and no diff painted.
    if (!c.same_size)
        return c;
    sdl::SurfacePtr a(SDL_ConvertSurfaceFormat(&actual, SDL_PIXELFORMAT_ARGB8888, 0));
    sdl::SurfacePtr e(SDL_ConvertSurfaceFormat(&expected, SDL_PIXELFORMAT_ARGB8888, 0));
    c.total = long(a->w) * a->h;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* pe = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(e->pixels) + y * e->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            // Shifts 0, 8 and 16 cover blue, green and red only, so alpha differences never count;
            // a tolerance of 0 flags any change.
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int((pa[x] >> shift) & 0xFF) - int((pe[x] >> shift) & 0xFF)));
            c.worst = std::max(c.worst, worst);
            const bool differs = worst > tolerance;
            c.differing += differs;
            // The diff surface is written as 32-bit pixels, and only where it is large enough to
            // hold the pixel.
            if (diff && x < diff->w && y < diff->h) {
                auto* pd = reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) + y * diff->pitch);
                // Differences in red over a faded copy of the reference.
                const Uint32 faded = 0xFF000000 | (((pe[x] >> 2) & 0x3F3F3F) + 0x808080);
                // Each reference channel is quartered and then raised by 0x80: 0xFF becomes 0xBF
                // and 0x00 becomes 0x80, so unchanged areas stay pale grey and the red marks stand
                // out.
                pd[x] = differs ? 0xFFFF0000 : faded;
            }
        }
    }
    return c;
}

} // namespace valdrin::sdl_test
