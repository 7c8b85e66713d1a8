// The game in a web page: the page's JavaScript (web/valdrin.js) calls
// these functions with the player's input and runs step() when it says;
// the game reaches the page through the small EM_JS functions below.
#include "app/session_keeper.h"
#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "screens/screens.h"
#include "web_surface.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

// clang-format off
EM_JS(void, js_draw, (const char* frame), { Valdrin.draw(UTF8ToString(frame)); });
EM_JS(int, js_text_width, (const char* font, const char* text), {
    return Valdrin.textWidth(UTF8ToString(font), UTF8ToString(text));
});
EM_JS(int, js_font_height, (const char* font), { return Valdrin.fontHeight(UTF8ToString(font)); });
EM_JS(int, js_picture_size, (const char* asset, int want_w, int want_h, int* w, int* h), {
    const size = Valdrin.pictureSize(UTF8ToString(asset), want_w, want_h);
    if (!size) return 0;
    HEAP32[w >> 2] = size[0];
    HEAP32[h >> 2] = size[1];
    return 1;
});
EM_JS(int, js_has_pointer, (const char* file), { return Valdrin.hasPointer(UTF8ToString(file)) ? 1 : 0; });
EM_JS(void, js_set_pointer, (const char* file), { Valdrin.setPointer(UTF8ToString(file)); });
EM_JS(void, js_trace, (const char* line), { Valdrin.traceLine(UTF8ToString(line)); });
EM_JS(void, js_keep, (const char* text), { Valdrin.keep(UTF8ToString(text)); });
EM_JS(void, js_forget, (), { Valdrin.forget(); });
EM_JS(char*, js_kept, (), {
    const text = Valdrin.kept();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(double, js_sound_open, (const char* file), { return Valdrin.soundOpen(UTF8ToString(file)); });
EM_JS(void, js_sound_play, (double id), { Valdrin.soundPlay(id); });
EM_JS(void, js_sound_close, (double id), { Valdrin.soundClose(id); });
EM_JS(double, js_sound_position, (double id), { return Valdrin.soundPosition(id); });
EM_JS(void, js_sound_seek, (double id, double ms), { Valdrin.soundSeek(id, ms); });
EM_JS(void, js_sound_hold, (int held), { Valdrin.soundHold(held !== 0); });
EM_JS(void, js_sound_mute, (int muted), { Valdrin.soundMute(muted !== 0); });
// clang-format on

namespace valdrin::web {

namespace {

class PageClock final : public Clock {
public:
    Millis now() const override { return Millis(std::floor(emscripten_get_now())); }
};

class PageHost final : public WebHost {
public:
    void draw(const std::string& frame) override { js_draw(frame.c_str()); }
    int text_width(const std::string& font, std::string_view text) override
    {
        return js_text_width(font.c_str(), std::string(text).c_str());
    }
    int font_height(const std::string& font) override { return js_font_height(font.c_str()); }
    std::optional<PixelSize> picture_size(std::string_view asset, int want_w, int want_h) override
    {
        int w = 0;
        int h = 0;
        if (!js_picture_size(std::string(asset).c_str(), want_w, want_h, &w, &h))
            return std::nullopt;
        return PixelSize { w, h };
    }
    bool has_pointer_file(std::string_view file) override { return js_has_pointer(std::string(file).c_str()); }
    void set_pointer(std::string_view file) override { js_set_pointer(std::string(file).c_str()); }
};

// Sound through Web Audio: the page loads and decodes the .wav files and
// reads the songs behind the game (web/music.js plays them); one opened
// before it is in starts when it is, where it would be by then.
class PageAudio final : public AudioDevice {
public:
    SoundId open(const std::string& file, std::string_view) override { return SoundId(js_sound_open(file.c_str())); }
    void play(SoundId sound) override
    {
        if (sound)
            js_sound_play(double(sound));
    }
    void close(SoundId sound) override
    {
        if (sound)
            js_sound_close(double(sound));
    }
    Millis position(SoundId sound) const override { return sound ? Millis(js_sound_position(double(sound))) : 0; }
    void seek(SoundId sound, Millis at) override
    {
        if (sound)
            js_sound_seek(double(sound), double(at));
    }
    void set_paused(bool paused) override { js_sound_hold(paused); }
    void set_muted(bool muted) override { js_sound_mute(muted); }
};

int surface_size(float scale, bool wide)
{
    int size = 0;
    const ScreenCatalog& catalog = screens::game_catalog();
    for (const std::string_view name : catalog.names()) {
        const WindowSpec& w = catalog.find(name)->window;
        size = std::max(size, int(std::lround((wide ? w.width : w.height) / kTwipsPerPixel * scale)));
    }
    return size;
}

struct Game {
    PageClock clock;
    PageHost host;
    PageAudio audio;
    Trace trace;
    std::unique_ptr<WebSurface> surface;
    std::unique_ptr<Runtime> runtime;
    SessionKeeper keeper { SessionKeeper::Store {
        .keep = [](std::string_view text) { js_keep(std::string(text).c_str()); },
        .forget = [] { js_forget(); },
    } };
    bool muted { false };
    // The page paused the game when it was hidden, not the player.
    bool paused_while_hidden { false };
    std::string windows;
};

std::unique_ptr<Game> game;

void toggle_pause()
{
    Runtime& rt = *game->runtime;
    const bool paused = !rt.paused();
    rt.set_paused(paused);
    if (rt.paused() == paused)
        game->surface->show_paused(paused);
}

} // namespace

} // namespace valdrin::web

using namespace valdrin;
using namespace valdrin::web;

extern "C" {

// The surface at a scale, for the page to pick the largest scale that fits.
EMSCRIPTEN_KEEPALIVE int valdrin_surface_width(float scale) { return surface_size(scale, true); }
EMSCRIPTEN_KEEPALIVE int valdrin_surface_height(float scale) { return surface_size(scale, false); }

// Begins the game: the kept one unless `new_game`, else the splash.
// Returns 1 when a kept game was brought back.
EMSCRIPTEN_KEEPALIVE int valdrin_start(float scale, int trace, int new_game)
{
    game = std::make_unique<Game>();
    if (trace)
        game->trace.send_to([](std::string_view line) { js_trace(std::string(line).c_str()); });
    game->surface = std::make_unique<WebSurface>(
        game->host, scale, surface_size(scale, true), surface_size(scale, false));
    game->runtime = std::make_unique<Runtime>(
        screens::game_catalog(), Platform { game->clock, *game->surface, game->audio }, &game->trace);
    game->surface->attach(*game->runtime);
    game->runtime->set_keeper(&game->keeper);
    if (new_game)
        js_forget();
    else if (char* kept = js_kept()) {
        const std::string text(kept);
        free(kept);
        try {
            game->runtime->restore(text);
            // A game kept paused comes back paused, and says so.
            if (game->runtime->paused())
                game->surface->show_paused(true);
            return 1;
        } catch (const SnapshotError& e) {
            // A game this page cannot bring back is no use kept.
            emscripten_log(EM_LOG_CONSOLE, "valdrin: the kept game cannot be brought back (%s); a new game begins",
                e.what());
            js_forget();
        }
    }
    game->runtime->start("start1");
    return 0;
}

// Due timers, then a frame if anything changed. Returns the milliseconds
// until it must run again: -1 when only input can change anything, -2 once
// the game has ended.
EMSCRIPTEN_KEEPALIVE int valdrin_step()
{
    if (!game)
        return -1;
    Runtime& rt = *game->runtime;
    if (!rt.ended())
        if (const auto due = rt.next_deadline(); due && *due <= rt.now())
            rt.deliver_due_timers();
    if (rt.ended())
        return -2;
    game->surface->present_changes();
    const std::optional<Millis> deadline = rt.between_events();
    if (!deadline)
        return -1;
    return int(std::clamp<Millis>(*deadline - rt.now(), 0, INT_MAX));
}

// The pointer in surface pixels: 0 down, 1 up, 2 moved.
EMSCRIPTEN_KEEPALIVE void valdrin_pointer(int what, int x, int y, int shift, int clicks)
{
    if (!game || game->runtime->ended())
        return;
    Compositor& compositor = game->surface->compositor();
    if (what == 0)
        compositor.pointer_down(x, y, shift ? KeyMods::Shift : KeyMods::None, std::max(clicks, 1));
    else if (what == 1)
        compositor.pointer_up(x, y);
    else {
        compositor.pointer_move(x, y);
        game->surface->update_pointer(x, y);
    }
}

// A key the runtime knows, in the order of Key; 15 is Pause.
EMSCRIPTEN_KEEPALIVE void valdrin_key(int code, int shift, int ctrl, int repeat)
{
    if (!game || game->runtime->ended() || code < 0 || code > 15)
        return;
    if (code == 15) {
        if (!repeat)
            toggle_pause();
        return;
    }
    const KeyMods mods = (shift ? KeyMods::Shift : KeyMods::None) | (ctrl ? KeyMods::Ctrl : KeyMods::None);
    game->runtime->key_down(game->surface->compositor().key_window(), Key(code), mods,
        repeat ? KeyRepeat::Yes : KeyRepeat::No);
}

// Ctrl+C (12) or Ctrl+X (14) for the page's copy or cut event: the text the
// game put on its clipboard for the system's, or none when it put nothing.
EMSCRIPTEN_KEEPALIVE const char* valdrin_copy(int code)
{
    if (!game || (code != 12 && code != 14))
        return nullptr;
    const int writes = game->surface->clipboard_writes();
    valdrin_key(code, 0, 1, 0);
    if (game->surface->clipboard_writes() == writes)
        return nullptr;
    static std::string copied;
    copied = game->surface->clipboard_text();
    return copied.c_str();
}

// Ctrl+V for the page's paste event, with the system clipboard's text.
EMSCRIPTEN_KEEPALIVE void valdrin_paste(const char* text)
{
    if (!game || game->runtime->ended())
        return;
    game->surface->set_clipboard_text(text);
    valdrin_key(13, 0, 1, 0);
}

// Typed text. P and M pause and mute where they would type nothing: in a
// text box every letter is the text's.
EMSCRIPTEN_KEEPALIVE void valdrin_text(const char* text)
{
    if (!game || game->runtime->ended())
        return;
    Runtime& rt = *game->runtime;
    const std::string typed(text);
    const std::string window = game->surface->compositor().key_window();
    const Runtime::LetterKey letter
        = typed.size() == 1 ? rt.letter_key(window, typed[0]) : Runtime::LetterKey::Text;
    if (letter == Runtime::LetterKey::Pause) {
        toggle_pause();
        return;
    }
    if (letter == Runtime::LetterKey::Mute) {
        game->muted = !game->muted;
        game->audio.set_muted(game->muted);
        return;
    }
    if (!rt.message_box_open())
        rt.text_typed(window, typed);
}

// Each shown window, bottom first, in surface pixels.
EMSCRIPTEN_KEEPALIVE const char* valdrin_windows()
{
    if (!game)
        return "[]";
    game->windows = game->surface->windows_json();
    return game->windows.c_str();
}

EMSCRIPTEN_KEEPALIVE int valdrin_ended() { return game && game->runtime->ended() ? 1 : 0; }

// The page was hidden (another tab, a minimised browser) or shown again. A
// hidden page's timers are held back by the browser, which would lose the
// player's battle: the game pauses, and goes on when the page is back,
// unless the player had paused it first.
EMSCRIPTEN_KEEPALIVE void valdrin_hidden(int hidden)
{
    if (!game || game->runtime->ended())
        return;
    Runtime& rt = *game->runtime;
    // A hidden page may be closed next without another word: the hub is
    // kept now, still going, as the desktop keeps it on quitting.
    if (hidden)
        game->keeper.keep_now(rt);
    if (hidden && !rt.paused()) {
        toggle_pause();
        game->paused_while_hidden = true;
    } else if (!hidden && game->paused_while_hidden) {
        game->paused_while_hidden = false;
        if (rt.paused())
            toggle_pause();
    }
}

} // extern "C"
