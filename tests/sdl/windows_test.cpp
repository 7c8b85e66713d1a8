// The windows and the event loop on SDL's offscreen driver, with input
// pushed as SDL events.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/player_keys.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/sdl/sdl_windows.h"
#include "runtime/text_box.h"
#include "snapshot.h"
#include "test_screens.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace valdrin::sdl {
namespace {

// Runs once around the whole test program: SetUp before the first test and TearDown after the
// last. Every test and fixture here therefore finds SDL video and SDL_ttf already started.
class SdlEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // The variable must be set before SDL_Init, which reads it when video starts; overwrite 1
        // replaces any driver set in the shell.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // As the game does: no detour through OpenGL for the window surfaces.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override
    {
        TTF_Quit();
        SDL_Quit();
    }
};

// Registering at static initialisation puts the environment in place before RUN_ALL_TESTS.
// googletest takes ownership of the object.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new SdlEnvironment);

// These tests look at windows and input; what the players play is not theirs.
struct NoSound final : AudioDevice {
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
};

// The game's SDL side on the steady clock, for a catalogue of test screens.
struct SdlGame {
    explicit SdlGame(const ScreenCatalog& catalog, float scale = 1.0f)
        : fonts { scale }
        , runtime { catalog, Platform { clock, windows, audio } }
    {
    }
    const std::string assets = std::string(VALDRIN_SOURCE_DIR) + "/assets";
    PictureStore pictures { { assets + "/pictures" }, { assets + "/files" } };
    FontBook fonts;
    SdlWindows windows { pictures, fonts };
    SteadyClock clock;
    NoSound audio;
    Runtime runtime;
    SdlEventLoop loop { runtime, windows, clock };
};

class Windows : public testing::Test, protected SdlGame {
protected:
    Windows()
        : SdlGame(sdl_test::test_catalog())
    {
    }

    // Drops events still queued from earlier tests, such as those a shown window posts, so they
    // cannot reach this test's loop.
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    Screen& show(std::string_view name)
    {
        // The show runs inside perform, so the runtime does its follow-up work, such as drawing,
        // before the screen is looked up.
        runtime.perform([&] { runtime.show(name); });
        return *runtime.find(name);
    }

    Uint32 id(std::string_view screen) { return SDL_GetWindowID(windows.sdl_window(*runtime.find(screen))); }

    // The pixel at the centre of a widget.
    static SDL_Point centre(const Screen& s, std::string_view widget)
    {
        const Props& p = s.find(widget)->props;
        // Converts twips to window pixels. With the 15 twips per pixel that the tests' own
        // arithmetic assumes, Command2 at left 2040 and width 1815 gives (2040 + 907) / 15 = 196
        // across.
        return SDL_Point { int((p.left + p.width / 2) / kTwipsPerPixel), int((p.top + p.height / 2) / kTwipsPerPixel) };
    }

    void button(std::string_view screen, Uint32 type, SDL_Point at)
    {
        SDL_Event e {};
        e.type = type;
        // The window ID routes the event to that screen's window; an ID of no window would leave
        // the event without a target.
        e.button.windowID = id(screen);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = at.x;
        e.button.y = at.y;
        loop.handle(e);
    }

    void motion(std::string_view screen, SDL_Point at)
    {
        SDL_Event e {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id(screen);
        e.motion.x = at.x;
        e.motion.y = at.y;
        loop.handle(e);
    }

    void click(std::string_view screen, SDL_Point down, SDL_Point up)
    {
        button(screen, SDL_MOUSEBUTTONDOWN, down);
        button(screen, SDL_MOUSEBUTTONUP, up);
    }

    // A window of 0 means the event names no window; KeysWithoutAWindowGoToTheWindowShownLast
    // shows where such input goes.
    static SDL_Event key_event(SDL_Keycode sym, Uint32 window = 0, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }

    void key(SDL_Keycode sym, Uint32 window = 0, Uint16 mod = KMOD_NONE) { loop.handle(key_event(sym, window, mod)); }

    void text(const char* typed, Uint32 window = 0)
    {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        loop.handle(e);
    }

    std::string caption(std::string_view screen, std::string_view widget)
    {
        return runtime.find(screen)->find(widget)->props.caption;
    }
};

// A click counts only when the press and the release both land on the same visible, enabled
// widget. Each case clears Label9 first, so an empty caption means nothing was clicked.
TEST_F(Windows, AClickIsAPressAndAReleaseOverTheSameVisibleEnabledWidget)
{
    const Screen& s = show("start1");
    const SDL_Point image = centre(s, "Image3");
    const SDL_Point plain = centre(s, "Command2");
    const SDL_Point disabled = centre(s, "Command3");
    const SDL_Point hidden = centre(s, "Image8");
    const SDL_Point over = centre(s, "Command6");
    struct Case {
        const char* what;
        SDL_Point down;
        SDL_Point up;
        const char* clicked;
    };
    for (const Case& c : {
             Case { "a button", plain, plain, "Command2" },
             Case { "a picture", image, image, "Image3" },
             Case { "a button over a label", over, over, "Command6" },
             Case { "released elsewhere", plain, image, "" },
             Case { "pressed elsewhere", image, plain, "" },
             Case { "a disabled button", disabled, disabled, "" },
             Case { "a hidden picture", hidden, hidden, "" },
             Case { "the bare background", SDL_Point { 590, 390 }, SDL_Point { 590, 390 }, "" },
         }) {
        // Cleared through perform, like every change a handler would make, so the window sees the
        // change as it would from the game.
        runtime.perform([&] { runtime.widget("start1", "Label9").set_caption(""); });
        click("start1", c.down, c.up);
        EXPECT_EQ(caption("start1", "Label9"), c.clicked) << c.what;
    }
}

TEST_F(Windows, PointerMovementOverAButtonIsItsMouseMove)
{
    const Screen& s = show("start1");
    motion("start1", centre(s, "Command2"));
    EXPECT_EQ(caption("start1", "Label9"), "over Command2");
}

// Three captures compare the looks: before the press, while held over the button, and after the
// pointer moves off it while still held. Each must differ from the one before.
TEST_F(Windows, AButtonLooksPressedWhileHeldAndThePointerIsOverIt)
{
    const Screen& s = show("start1");
    const int before = windows.frames();
    SurfacePtr up = windows.capture(s);
    button("start1", SDL_MOUSEBUTTONDOWN, centre(s, "Command2"));
    SurfacePtr held = windows.capture(s);
    motion("start1", centre(s, "Image3"));
    SurfacePtr moved_off = windows.capture(s);
    button("start1", SDL_MOUSEBUTTONUP, centre(s, "Image3"));
    auto same = [](SDL_Surface* a, SDL_Surface* b) {
        // Compares whole buffers, padding bytes included, so the two captures must also have the
        // same height times pitch.
        return a->h * a->pitch == b->h * b->pitch && std::memcmp(a->pixels, b->pixels, a->h * a->pitch) == 0;
    };
    // Pressing also gives the button the keyboard focus.
    EXPECT_FALSE(same(up.get(), held.get()));
    EXPECT_FALSE(same(held.get(), moved_off.get()));
    EXPECT_GT(windows.frames(), before);
    EXPECT_EQ(caption("start1", "Label9"), "") << "no click: released over another widget";
}

// frames() counts drawn frames, so it shows which changes make the window draw again. Writing a
// value a widget already has must cost no frame, and a real change costs exactly one.
TEST_F(Windows, RedrawsOnlyWhatChanged)
{
    Screen& s = show("start1");
    const int frames = windows.frames();
    windows.redraw(s);
    EXPECT_EQ(windows.frames(), frames) << "nothing changed";
    // Command2 is already enabled, so setting it enabled again changes nothing.
    runtime.perform([&] { runtime.widget("start1", "Command2").set_enabled(true); });
    EXPECT_EQ(windows.frames(), frames) << "the same value written again";
    runtime.perform([&] { runtime.widget("start1", "Command2").set_caption("New"); });
    EXPECT_EQ(windows.frames(), frames + 1);
    // repaint draws even with nothing changed, as an exposed window needs.
    windows.repaint(s);
    EXPECT_EQ(windows.frames(), frames + 2) << "exposed windows are drawn again";
}

// A change repaints only part of the window: what it leaves on screen must
// be what drawing the whole window again gives, pictures cut by the
// repainted part and slanted lines included.
TEST(WindowDamage, RepaintingWhatChangedLooksLikeRepaintingAll)
{
    struct Change {
        const char* what;
        const char* widget;
        // An empty function selects the set_focus branch below instead of a perform.
        std::function<void(WidgetRef)> make;  // none: the focus moves to the widget
    };
    const std::vector<Change> changes {
        { "a caption", "Label1", [](WidgetRef w) { w.set_caption("Short"); } },
        { "a label behind pictures moved", "Label5", [](WidgetRef w) { w.move(600, 1500); } },
        { "a picture shown", "Image8", [](WidgetRef w) { w.set_visible(true); } },
        { "a stretched picture moved", "Image1", [](WidgetRef w) { w.move(300, 1300); } },
        { "a picture moved onto a slanted line", "Image7", [](WidgetRef w) { w.move(6000, 2200); } },
        { "a button enabled", "Command3", [](WidgetRef w) { w.set_enabled(true); } },
        { "the focus moved", "Command2", {} },
        { "a button hidden", "Command6", [](WidgetRef w) { w.set_visible(false); } },
    };
    for (const float scale : { 1.0f, 2.0f, 1.5f }) {
        // A fresh game for each scale, because the FontBook scale is fixed when the windows are
        // built.
        SdlGame game(sdl_test::test_catalog(), scale);
        game.runtime.perform([&] { game.runtime.show("start1"); });
        const Screen& s = *game.runtime.find("start1");
        SDL_Renderer* renderer = SDL_GetRenderer(game.windows.sdl_window(s));
        ASSERT_NE(renderer, nullptr);
        for (const Change& change : changes) {
            const int frames = game.windows.frames();
            Runtime& rt = game.runtime;
            if (change.make)
                rt.perform([&] { change.make(rt.widget("start1", change.widget)); });
            else
                rt.set_focus("start1", change.widget);
            EXPECT_EQ(game.windows.frames(), frames + 1) << change.what;
            // What is on screen now, read without drawing.
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            // Reads what the partial redraw left without drawing anything; capture below draws the
            // whole window for comparison.
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels, shown->pitch), 0);
            SurfacePtr whole = game.windows.capture(s);
            ASSERT_TRUE(shown && whole);
            int differ = 0;
            // Compares only w*4 bytes of each row, because the two surfaces may pad their rows to
            // different pitches.
            for (int y = 0; y < h; ++y)
                differ += std::memcmp(static_cast<Uint8*>(shown->pixels) + y * shown->pitch,
                              static_cast<Uint8*>(whole->pixels) + y * whole->pitch, std::size_t(w) * 4)
                    != 0;
            EXPECT_EQ(differ, 0) << change.what << " at scale " << scale << ": rows that differ";
            game.windows.repaint(s);
        }
    }
}

// The same in the one window: a change under another window, or under the
// title bar of one, leaves what drawing the whole surface gives.
TEST(SurfaceDamage, RepaintingWhatChangedLooksLikeRepaintingAll)
{
    const std::string assets = std::string(VALDRIN_SOURCE_DIR) + "/assets";
    PictureStore pictures { { assets + "/pictures" }, { assets + "/files" } };
    FontBook fonts { 1.0f };
    SdlSurface surface(pictures, fonts, 640, 480);
    SteadyClock clock;
    NoSound audio;
    Runtime runtime(sdl_test::test_catalog(), Platform { clock, surface, audio });
    // attach connects the surface to this runtime before any screen is shown.
    surface.attach(runtime);
    runtime.perform([&] { runtime.show("start1"); });
    // Over the middle of start1, its title bar over start1's widgets.
    runtime.perform([&] { runtime.show("Pass"); });
    surface.present_changes();
    SDL_Renderer* renderer = SDL_GetRenderer(surface.sdl_window());
    ASSERT_NE(renderer, nullptr);
    struct Change {
        const char* what;
        const char* screen;
        const char* widget;
        std::function<void(WidgetRef)> make;
    };
    const std::vector<Change> changes {
        { "a caption under the other window", "start1", "Label1", [](WidgetRef w) { w.set_caption("Short"); } },
        { "a stretched picture moved", "start1", "Image1", [](WidgetRef w) { w.move(300, 1300); } },
        { "a picture moved onto a slanted line", "start1", "Image7", [](WidgetRef w) { w.move(6000, 2200); } },
        { "a label behind pictures moved", "start1", "Label5", [](WidgetRef w) { w.move(600, 1500); } },
        { "a button hidden under a title bar", "start1", "Command3", [](WidgetRef w) { w.set_visible(false); } },
        { "a button in front enabled", "Pass", "Command1", [](WidgetRef w) { w.set_enabled(false); } },
    };
    for (const Change& change : changes) {
        const int frames = surface.frames();
        runtime.perform([&] { change.make(runtime.widget(change.screen, change.widget)); });
        surface.present_changes();
        EXPECT_EQ(surface.frames(), frames + 1) << change.what;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels, shown->pitch), 0);
        SurfacePtr whole = surface.capture();
        ASSERT_TRUE(shown && whole);
        int differ = 0;
        for (int y = 0; y < h; ++y)
            differ += std::memcmp(static_cast<Uint8*>(shown->pixels) + y * shown->pitch,
                          static_cast<Uint8*>(whole->pixels) + y * whole->pitch, std::size_t(w) * 4)
                != 0;
        EXPECT_EQ(differ, 0) << change.what << ": rows that differ";
    }
}

// Traced: "ab" and "c" give "abc". The Space key types a space, and its text event " " is not
// typed again. "é" is typed, then BackSpace removes its two bytes together. Home and Delete drop
// the 'a', leaving "bc ". End and a paste of "d\ne" give "bc d e", the line break becoming a
// space.
TEST_F(Windows, KeyboardMovesFocusClicksAndEditsTheTextBox)
{
    const Screen& s = show("Pass");
    EXPECT_EQ(s.widgets()[s.focus()].name, "Text1") << "first in the tab order";
    text("ab");
    text("c", id("Pass"));
    key(SDLK_SPACE);
    text(" ");  // the space bar's text comes as a key as well
    text("\xC3\xA9");
    key(SDLK_BACKSPACE);
    key(SDLK_HOME);
    key(SDLK_DELETE);
    key(SDLK_END);
    SDL_SetClipboardText("d\ne");
    key(SDLK_v, 0, KMOD_LCTRL);
    EXPECT_EQ(s.find("Text1")->props.text, "bc d e");
    // With repeat set, SDL marks the key as held; in the text box each repeat still types.
    SDL_Event held_space = key_event(SDLK_SPACE);
    held_space.key.repeat = 1;
    loop.handle(held_space);
    loop.handle(held_space);
    EXPECT_EQ(s.find("Text1")->props.text, "bc d e  ") << "a held space bar types on";
    key(SDLK_TAB);
    EXPECT_EQ(s.widgets()[s.focus()].name, "Command1");
    key(SDLK_RETURN);
    key(SDLK_SPACE);
    // On a button, Return and Space each click once, while repeats of held keys click nothing. The
    // count in Label9 therefore ends at 2 and not 4.
    SDL_Event repeat = key_event(SDLK_RETURN);
    repeat.key.repeat = 1;
    loop.handle(repeat);
    loop.handle(held_space);
    EXPECT_EQ(caption("Pass", "Label9"), "2") << "Return and Space click; held keys do not repeat clicks";
}

// Each case first selects all with Ctrl+A and types "abc def", which replaces the previous text,
// and then empties the clipboard. Every case thus starts from the same text with the caret at its
// end.
TEST_F(Windows, TheTextBoxSelectsWithKeysAndPointerAndUsesTheSystemClipboard)
{
    const Screen& s = show("Pass");
    const Widget& box = *s.find("Text1");
    // The box's text starts 12 pixels in; past its last letter lies blank.
    const int start = 12;
    // 300 pixels across lies past the last letter of "abc def" but inside the box.
    const int blank = 300;
    const int y = centre(s, "Text1").y;
    const auto press = [&](int x, Uint8 clicks = 1) {
        SDL_Event e {};
        e.type = SDL_MOUSEBUTTONDOWN;
        // Fields in SDL_MouseButtonEvent order: type, timestamp, windowID, which, button, state,
        // clicks, padding, x and y. clicks is 2 for the double-click case.
        e.button = { SDL_MOUSEBUTTONDOWN, 0, id("Pass"), 0, SDL_BUTTON_LEFT, SDL_PRESSED, clicks, 0, x, y };
        loop.handle(e);
    };
    const auto release = [&](int x) { button("Pass", SDL_MOUSEBUTTONUP, SDL_Point { x, y }); };
    const auto shift_left = [&] { key(SDLK_LEFT, 0, KMOD_LSHIFT); };
    struct Case {
        const char* what;
        std::function<void()> steps;
        const char* text;
        const char* selected;
        const char* clipboard;
    };
    // Case two: Left puts the caret before 'f', and Shift+Home selects back to the start, which is
    // "abc de". Case four: one Shift+Left selects 'f', and the paste replaces it with "x y",
    // giving "abc dex y".
    const Case cases[] = {
        { "Shift with the arrows, then Ctrl+C",
            [&] { shift_left(); shift_left(); shift_left(); key(SDLK_c, 0, KMOD_LCTRL); }, "abc def", "def", "def" },
        { "Shift+Home and Shift+End", [&] { key(SDLK_LEFT); key(SDLK_HOME, 0, KMOD_RSHIFT); }, "abc def", "abc de",
            "" },
        { "Ctrl+A, Ctrl+X", [&] { key(SDLK_a, 0, KMOD_LCTRL); key(SDLK_x, 0, KMOD_RCTRL); }, "", "", "abc def" },
        { "Ctrl+V over a selection, lines made one",
            [&] { SDL_SetClipboardText("x\ny"); shift_left(); key(SDLK_v, 0, KMOD_LCTRL); }, "abc dex y", "",
            "x\ny" },
        { "typing over a selection", [&] { key(SDLK_HOME, 0, KMOD_LSHIFT); text("z"); }, "z", "", "" },
        { "Ctrl+Shift+Left, Shift+Delete", [&] { key(SDLK_LEFT, 0, KMOD_LCTRL | KMOD_LSHIFT); key(SDLK_DELETE, 0, KMOD_LSHIFT); },
            "abc ", "", "def" },
        { "a drag over the text", [&] { press(start); motion("Pass", SDL_Point { blank, y }); release(blank); },
            "abc def", "abc def", "" },
        { "a drag on past the box", [&] { press(start); motion("Pass", SDL_Point { 400, y }); release(400); },
            "abc def", "abc def", "" },
        { "a Shift press extends", [&] {
             key(SDLK_HOME);
             // The mouse event carries no modifiers, so Shift is set in SDL's keyboard state just
             // for the press and cleared before the release.
             SDL_SetModState(KMOD_LSHIFT);
             press(blank);
             SDL_SetModState(KMOD_NONE);
             release(blank);
         }, "abc def", "abc def", "" },
        { "a double-click selects a word", [&] { press(start + 2); release(start + 2); press(start + 2, 2); release(start + 2); },
            "abc def", "abc", "" },
        { "a press ends the selection", [&] { key(SDLK_a, 0, KMOD_LCTRL); press(blank); release(blank); text("!"); },
            "abc def!", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(SDLK_a, 0, KMOD_LCTRL);
        text("abc def");
        SDL_SetClipboardText("");
        c.steps();
        EXPECT_EQ(box.props.text, c.text);
        EXPECT_EQ(text_box::selected_text(box), c.selected);
        char* clip = SDL_GetClipboardText();
        EXPECT_STREQ(clip, c.clipboard);
        SDL_free(clip);
    }
}

// The dark pixels in a column range of a widget's rows.
int dark_pixels(SDL_Surface* shot, int x0, int x1, int y0, int y1)
{
    SurfacePtr argb(SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0));
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            dark += (static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFF) < 0x80;
    return dark;
}

// A paste of about 1 MiB is cut to kMaxCharacters. Drawing must stay bounded: only what the box
// shows is drawn and kept. With quarter = (303 - 10) / 4 = 73, the text or caret must show in
// columns 10 to 230. The right quarter, from 234 to 303 (4 pixels of margin), is blank only where
// the caret sits at three quarters or the text is gone.
TEST_F(Windows, ALongTextIsDrawnOnlyAsFarAsTheBoxShowsIt)
{
    const Screen& s = show("Pass");
    std::string long_text;
    while (long_text.size() < (1u << 20))
        long_text += "lorem ipsum dolor sit amet ";
    SDL_SetClipboardText(long_text.c_str());
    key(SDLK_v, 0, KMOD_LCTRL);
    // The box takes as much of it as it holds.
    ASSERT_TRUE(s.find("Text1")->props.text == long_text.substr(0, text_box::kMaxCharacters));
    // The box's inside: pixels 10 to 303 across, 10 to 31 down.
    const int left = 10;
    const int right = 303;
    const int quarter = (right - left) / 4;
    struct Step {
        const char* what;
        SDL_Keycode sym;
        Uint16 mod;
        bool right_quarter_blank;
    };
    for (const Step& step : {
             Step { "End: the caret at three quarters", SDLK_END, KMOD_NONE, true },
             Step { "Home: the box full from the left", SDLK_HOME, KMOD_NONE, false },
             Step { "Shift+End: all selected", SDLK_END, KMOD_LSHIFT, true },
             Step { "BackSpace: all gone", SDLK_BACKSPACE, KMOD_NONE, true },
         }) {
        SCOPED_TRACE(step.what);
        key(step.sym, 0, step.mod);
        SurfacePtr shot = windows.capture(s);
        EXPECT_GT(dark_pixels(shot.get(), left, right - quarter, 10, 31), 0) << "text or the caret shows";
        EXPECT_EQ(dark_pixels(shot.get(), right - quarter + 4, right, 10, 31) == 0, step.right_quarter_blank);
        // The whole text drawn would take megabytes.
        EXPECT_LT(windows.text_cache_bytes(s), std::size_t(256) << 10);
    }
}

// 400 texts that differ each frame would fill any plain cache. The kept bytes must never pass
// kTextCacheBytes, yet must come past three quarters of it, which shows that old texts are evicted
// rather than never kept.
TEST_F(Windows, DrawnTextsAreKeptWithinTheirByteBound)
{
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    Canvas canvas(renderer.get(), pictures, fonts, 1.0f);
    TTF_Font* font = fonts.dialog_font();
    ASSERT_NE(font, nullptr);
    const std::string line(120, 'W');
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        // Ticking numbers and moving captions: a new text every frame.
        canvas.text(font, line + std::to_string(i), SDL_Color { 0, 0, 0, 255 }, 0, 0);
        canvas.text(font, "drawn every frame", SDL_Color { 0, 0, 0, 255 }, 0, 20);
        ASSERT_LE(canvas.text_cache_bytes(), Canvas::kTextCacheBytes) << i;
        most = std::max(most, canvas.text_cache_bytes());
    }
    EXPECT_GT(most, Canvas::kTextCacheBytes * 3 / 4) << "the bound was reached";
    // A text bigger than the bound alone is drawn and not kept.
    const std::size_t before = canvas.text_cache_bytes();
    // 40000 characters drawn as one line exceed the bound alone, so the cache keeps exactly what
    // it held before.
    canvas.text(font, std::string(40000, 'W'), SDL_Color { 0, 0, 0, 255 }, 0, 40);
    EXPECT_EQ(canvas.text_cache_bytes(), before);
}

// The strip is 5175 twips wide with three equal tabs, 360 twips high. The third tab starts at 2 *
// 5175 / 3 / 15 = 230 pixels and is 115 by 24, so the press lands at 240 by 10.
TEST_F(Windows, ClickingATabShowsItsPageOnly)
{
    const Screen& s = show("Shop");
    const SDL_Point buy = centre(s, "Command3");
    // Page 0 shows first, so Command3 on page 2 takes no click and Label9 stays empty.
    click("Shop", buy, buy);
    EXPECT_EQ(caption("Shop", "Label9"), "") << "the third page's button is out of sight";
    const SDL_Rect third { 2 * 5175 / 3 / 15, 0, 5175 / 3 / 15, 360 / 15 };
    button("Shop", SDL_MOUSEBUTTONDOWN, SDL_Point { third.x + 10, third.y + 10 });
    button("Shop", SDL_MOUSEBUTTONUP, SDL_Point { third.x + 10, third.y + 10 });
    EXPECT_EQ(s.tab_page(), 2);
    click("Shop", buy, buy);
    EXPECT_EQ(caption("Shop", "Label9"), "Command3");
    EXPECT_EQ(s.widgets()[s.focus()].name, "Command3") << "the focus stays on the page shown";
    button("Shop", SDL_MOUSEBUTTONDOWN, SDL_Point { 10, 10 });
    EXPECT_EQ(s.tab_page(), 0) << "the page changes as the button goes down";
    button("Shop", SDL_MOUSEBUTTONUP, SDL_Point { 10, 10 });
    EXPECT_EQ(s.widgets()[s.focus()].name, "SSTab1") << "the selected tab has the focus";
    key(SDLK_RIGHT, id("Shop"));
    key(SDLK_RIGHT, id("Shop"));
    EXPECT_EQ(s.tab_page(), 2);
    key(SDLK_LEFT, id("Shop"));
    EXPECT_EQ(s.tab_page(), 1);
}

// The close event unloads just that screen. Because start1 stays loaded, the program does not end.
TEST_F(Windows, CloseButtonUnloadsTheScreen)
{
    show("start1");
    show("Pass");
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = id("Pass");
    loop.handle(e);
    EXPECT_EQ(runtime.state("Pass"), ScreenState::Absent);
    EXPECT_FALSE(runtime.ended()) << "start1 is still open";
}

// Pass is shown, then start1, then Pass again, so Pass is the last shown. Text with window 0 then
// reaches Pass's focused text box.
TEST_F(Windows, KeysWithoutAWindowGoToTheWindowShownLast)
{
    show("Pass");
    show("start1");
    const Screen& pass = show("Pass");
    text("x");
    EXPECT_EQ(pass.find("Text1")->props.text, "x");
}

// The click on Pass and the closing key are queued with SDL_PushEvent and taken by one step. The
// click must be ignored while the box is open, leaving Label9 at "0", and the key must close the
// box without ending the program. Each closing key is tried on a fresh box.
TEST_F(Windows, MessageBoxIsModalAndClosesWithItsKeys)
{
    show("vyber");
    const Screen& other = show("Pass");
    for (const SDL_Keycode close_key : { SDLK_RETURN, SDLK_ESCAPE, SDLK_KP_ENTER }) {
        const Screen& s = *runtime.find("vyber");
        button("vyber", SDL_MOUSEBUTTONDOWN, centre(s, "Command1"));
        button("vyber", SDL_MOUSEBUTTONUP, centre(s, "Command1"));
        ASSERT_TRUE(runtime.message_box_open()) << "key " << close_key;
        ASSERT_NE(windows.message_box(), nullptr);
        // While the box is open a click on another window does nothing.
        const SDL_Point ok = centre(other, "Command1");
        SDL_Event press {};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button = { SDL_MOUSEBUTTONDOWN, 0, id("Pass"), 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, ok.x, ok.y };
        SDL_Event release = press;
        release.type = release.button.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&press);
        SDL_PushEvent(&release);
        SDL_Event k = key_event(close_key);
        SDL_PushEvent(&k);
        // One step takes the waiting input and returns: nothing waits for the box.
        loop.step();
        EXPECT_FALSE(runtime.message_box_open()) << "key " << close_key;
        EXPECT_EQ(windows.message_box(), nullptr);
        EXPECT_FALSE(runtime.ended()) << "key " << close_key;
        EXPECT_EQ(caption("Pass", "Label9"), "0");
        // Anything left queued from this round could reach the next one, so the queue is emptied.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// A pixel counts as blue when its lowest byte, blue in ARGB8888, is above 0xA0 and bits 16 to 23,
// red, are below 0x60. The box with the icon must have over 100 of them, and the plain box none,
// so the blue comes from the icon alone.
TEST_F(Windows, MessageBoxShowsItsInformationIcon)
{
    int blue_with_icon = 0;
    int blue_without = 0;
    for (const auto& [style, count] : { std::pair { MsgBoxStyle::Information, &blue_with_icon },
             std::pair { MsgBoxStyle::Plain, &blue_without } }) {
        const SurfacePtr pixels = sdl_test::capture_message_box(windows, "Title",
            "A prompt long enough to be wrapped onto a second line of its own in the box, as the options text is",
            style);
        ASSERT_NE(pixels, nullptr);
        SurfacePtr argb(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                const Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
                *count += (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x60;
            }
    }
    EXPECT_GT(blue_with_icon, 100);
    EXPECT_EQ(blue_without, 0);
}

// A second SdlWindows, built on a FontBook of scale 2, opens its own window for the same screen.
// The window is 2 * 4680 / 15 = 624 by 2 * 1485 / 15 = 198 pixels. It is destroyed at the end so
// the fixture's windows keep the screen.
TEST_F(Windows, WindowSizeFollowsTheScale)
{
    FontBook large { 2.0f };
    SdlWindows scaled { pictures, large };
    Screen& s = show("Pass");
    scaled.create_window(s);
    int w = 0, h = 0;
    SDL_GetWindowSize(scaled.sdl_window(s), &w, &h);
    EXPECT_EQ(w, 2 * 4680 / 15);
    EXPECT_EQ(h, 2 * 1485 / 15);
    scaled.destroy_window(s);
}

TEST_F(Windows, PointerFilesAreCheckedAndMissingOnesKeepThePointer)
{
    const Screen& s = show("vyber");
    EXPECT_TRUE(windows.pointer_file_usable("EXPLORE.cur"));
    EXPECT_TRUE(windows.pointer_file_usable("Shop01.ico"));
    EXPECT_FALSE(windows.pointer_file_usable("no_such_pointer.cur"));
    // The message printed for the missing file is captured only to keep the test output quiet; its
    // text is not checked.
    testing::internal::CaptureStderr();
    runtime.perform([&] { runtime.set_pointer_from_file("vyber", "no_such_pointer.cur"); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.mouse_icon_file(), "");
    // The offscreen driver makes no cursors; the game goes on without.
    runtime.perform([&] { runtime.set_pointer_from_file("vyber", "zamer1.cur"); });
    EXPECT_EQ(s.mouse_icon_file(), "zamer1.cur");
}

// A missing script font still gives a font, and the same pointer on the second call, with one
// report naming the file. find equal to rfind allows at most one "cannot open". With all four
// files missing, there is nothing to fall back to and the result is null.
TEST(Fonts, MissingFontFilesFallBackAndAreReportedOnce)
{
    FontFiles files;
    files.script_bold = "/nonexistent/script.otf";
    FontBook book { 1.0f, files };
    testing::internal::CaptureStderr();
    TTF_Font* script = book.font({ "Viner Hand ITC", 15.75f, true });
    TTF_Font* again = book.font({ "Viner Hand ITC", 15.75f, true });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(script, nullptr) << "Liberation Sans Bold stands in";
    EXPECT_EQ(script, again);
    EXPECT_NE(said.find("script.otf"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot open"), said.rfind("cannot open")) << said;

    FontBook none { 1.0f, FontFiles { "/no/a", "/no/b", "/no/c", "/no/d" } };
    testing::internal::CaptureStderr();
    EXPECT_EQ(none.font(arial_bold(8.25f)), nullptr);
    EXPECT_EQ(none.dialog_font(), nullptr);
    testing::internal::GetCapturedStderr();
}

// At 96 dots per inch, 15.75 pt is 15.75 * 96 / 72 = 21 px. Ascent plus descent near 1.15 em gives
// about 24.15 px at scale 1, and the tolerance grows with the scale.
TEST(Fonts, PointsBecomePixelsAtNinetySixDotsPerInchTimesTheScale)
{
    for (const float scale : { 1.0f, 2.0f, 1.5f }) {
        FontBook book { scale };
        TTF_Font* f = book.font(arial_bold(15.75f));
        ASSERT_NE(f, nullptr);
        // Liberation Sans: ascent plus descent is about 1.15 em; 15.75 pt is 21 px.
        EXPECT_NEAR(TTF_FontHeight(f), 21 * 1.15 * scale, 1.5 * scale) << scale;
    }
}

// The result is whole milliseconds until the deadline, rounded up, so a wait never ends just
// before the timer is due. 1.5 ms left waits 2, 0.001 ms left waits 1, a passed deadline waits 0,
// and no deadline gives -1.
TEST(WaitTimeout, RoundsUpToTheNextDeadline)
{
    struct Case {
        std::optional<Millis> deadline;
        std::int64_t now_micros;
        int timeout;
    };
    for (const Case& c : {
             Case { std::nullopt, 0, -1 },
             Case { 100, 100'000, 0 },
             Case { 100, 150'000, 0 },
             Case { 100, 99'999, 1 },
             Case { 100, 98'500, 2 },
             Case { 100, 0, 100 },
             Case { 2000, 1'000, 1999 },
         })
        EXPECT_EQ(wait_timeout(c.deadline, c.now_micros), c.timeout)
            << (c.deadline ? *c.deadline : -1) << " at " << c.now_micros;
}

// The event loop between timer ticks: a key pressed during a tick is played
// before the next tick, whether that tick is still some way off or already
// due when the first one ends (a handler slower than its interval).
struct Ticking {
    static inline std::vector<std::string> happened;
    static inline int busy_ms = 0;
    static inline Uint32 window = 0;

    static void tick(Runtime& rt)
    {
        happened.push_back("tick");
        // Only the first tick queues the key, while the handler still runs, as if pressed during
        // it.
        if (happened.size() == 1) {
            // The player presses Return on the button while this handler runs.
            SDL_Event e {};
            e.type = SDL_KEYDOWN;
            e.key.windowID = window;
            e.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&e);
        }
        // With busy_ms above the interval, the next tick is already due when this one returns.
        SDL_Delay(Uint32(busy_ms));
        // The tick after the key ends the test; and so does a loop that
        // never looks at input, in bounded time.
        if (std::ranges::count(happened, "key") > 0 || happened.size() >= 50)
            rt.end_program();
    }

    static void key(Runtime&) { happened.push_back("key"); }

    static const ScreenCatalog& catalog(int interval)
    {
        static ScreenDefinition d {
            .name = "Ticking",
            .window = { .title = "Ticking", .border = Border::Fixed, .width = 3000, .height = 1500,
                .back_color = 0x00FFFFFF },
            .widgets = {
                { WidgetKind::Timer, "Timer1", { .interval = 0 } },
                { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 0, .width = 1500, .height = 600,
                    .caption = "Press" } },
            },
            .handlers = { { "Timer1", Event::Timer, &Ticking::tick }, { "Command1", Event::Click, &Ticking::key } },
        };
        // The interval is rewritten on every call, but the catalogue below is filled only on the
        // first.
        d.widgets[0].props.interval = interval;
        static ScreenCatalog c;
        if (!c.find("Ticking"))
            c.add(d);
        return c;
    }
};

// Interval 40 with instant ticks leaves the next tick some way off. Interval 1 with 5 ms ticks has
// it due at once. In both, the order must be exactly tick, key, tick, the second tick ending the
// run.
TEST(EventLoop, AKeyPressedDuringATickIsPlayedBeforeTheNextTick)
{
    struct Case {
        int interval;
        int busy_ms;
    };
    for (const Case c : { Case { 40, 0 }, Case { 1, 5 } }) {
        Ticking::happened.clear();
        Ticking::busy_ms = c.busy_ms;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SdlGame game { Ticking::catalog(c.interval) };
        game.runtime.start("Ticking");
        Ticking::window = SDL_GetWindowID(game.windows.sdl_window(*game.runtime.find("Ticking")));
        // Only the key waits: not the window's own events from being shown.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        game.loop.run();
        const std::vector<std::string> expected { "tick", "key", "tick" };
        EXPECT_EQ(Ticking::happened, expected) << "interval " << c.interval << " ms, ticks lasting " << c.busy_ms
                                               << " ms";
    }
}

// The sound as the game's keys leave it.
struct MuteProbe final : AudioDevice {
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
    void set_muted(bool on) override { muted = on; }
    bool muted { false };
};

// A second event loop, keys, is built with PlayerKeys, which report mute changes into told. probe
// and told are declared before keys, so they exist when its initialiser takes their address and
// captures this.
class PlayerKeysTest : public Windows {
protected:
    std::string title(std::string_view screen) { return SDL_GetWindowTitle(windows.sdl_window(*runtime.find(screen))); }

    MuteProbe probe;
    std::vector<bool> told;
    SdlEventLoop keys { runtime, windows, clock,
        PlayerKeys { .audio = &probe, .mute_changed = [this](bool muted) { told.push_back(muted); } } };
};

// P and M are the game's only where they would type nothing; passwords
// hold both letters. Pause works everywhere; Ctrl and Alt leave letters alone.
TEST_F(PlayerKeysTest, LettersAreTheGamesKeysOnlyWhereTheyWouldTypeNothing)
{
    const Screen& s = show("Pass");
    const std::string plain(s.window().title);
    struct Case {
        const char* what;
        const char* focus;
        SDL_Keycode sym;
        Uint16 mod;
        const char* typed;  // the text SDL sends with the key
        bool pauses;
        bool mutes;
    };
    for (const Case& c : {
             Case { "P in the text box", "Text1", SDLK_p, KMOD_NONE, "p", false, false },
             Case { "Shift+M in the text box", "Text1", SDLK_m, KMOD_LSHIFT, "M", false, false },
             Case { "Pause in the text box", "Text1", SDLK_PAUSE, KMOD_NONE, nullptr, true, false },
             Case { "P on a button", "Command1", SDLK_p, KMOD_NONE, "p", true, false },
             Case { "Shift+P on a button", "Command1", SDLK_p, KMOD_LSHIFT, "P", true, false },
             Case { "M on a button", "Command1", SDLK_m, KMOD_NONE, "m", false, true },
             Case { "Ctrl+P on a button", "Command1", SDLK_p, KMOD_LCTRL, nullptr, false, false },
             Case { "Alt+M on a button", "Command1", SDLK_m, KMOD_LALT, nullptr, false, false },
         }) {
        SCOPED_TRACE(c.what);
        runtime.set_focus("Pass", c.focus);
        const std::string before = s.find("Text1")->props.text;
        told.clear();
        keys.handle(key_event(c.sym, id("Pass"), c.mod));
        // SDL sends the text event right after the key when the key types, so the test does the
        // same. Ctrl, Alt and Pause send none, which is why typed is null for them.
        if (c.typed) {
            SDL_Event e {};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = id("Pass");
            SDL_strlcpy(e.text.text, c.typed, sizeof e.text.text);
            keys.handle(e);
        }
        const bool typing = std::string_view(c.focus) == "Text1" && c.typed;
        EXPECT_EQ(s.find("Text1")->props.text, before + (typing ? c.typed : ""));
        EXPECT_EQ(runtime.paused(), c.pauses);
        EXPECT_EQ(title("Pass"), c.pauses ? plain + " (paused)" : plain);
        EXPECT_EQ(probe.muted, c.mutes);
        EXPECT_EQ(told, c.mutes ? std::vector<bool> { true } : std::vector<bool> {});
        // The same key again undoes it, a held one does nothing more.
        SDL_Event held = key_event(c.sym, id("Pass"), c.mod);
        held.key.repeat = 1;
        keys.handle(held);
        EXPECT_EQ(runtime.paused(), c.pauses);
        // Only a key that paused or muted is pressed again, which must undo it; the checks below
        // then hold for every case.
        if (c.pauses || c.mutes)
            keys.handle(key_event(c.sym, id("Pass"), c.mod));
        EXPECT_FALSE(runtime.paused());
        EXPECT_EQ(title("Pass"), plain);
        EXPECT_FALSE(probe.muted);
    }
}

// With a message box open there is no text box to type in: P, M and Ctrl+Q
// are the game's, and the box stays open through pause and mute.
TEST_F(PlayerKeysTest, AnOpenMessageBoxLeavesTheLettersToTheGame)
{
    const Screen& s = show("Pass");
    runtime.set_focus("Pass", "Text1");
    show("vyber");
    button("vyber", SDL_MOUSEBUTTONDOWN, centre(*runtime.find("vyber"), "Command1"));
    button("vyber", SDL_MOUSEBUTTONUP, centre(*runtime.find("vyber"), "Command1"));
    ASSERT_TRUE(runtime.message_box_open());
    const Uint32 box = SDL_GetWindowID(windows.message_box()->window());
    keys.handle(key_event(SDLK_p, box));
    EXPECT_TRUE(runtime.paused());
    EXPECT_EQ(title("vyber"), std::string(runtime.find("vyber")->window().title) + " (paused)");
    keys.handle(key_event(SDLK_p, box));
    EXPECT_FALSE(runtime.paused());
    keys.handle(key_event(SDLK_m, box));
    EXPECT_TRUE(probe.muted);
    EXPECT_TRUE(runtime.message_box_open());
    EXPECT_EQ(s.find("Text1")->props.text, "");
    keys.handle(key_event(SDLK_q, box, KMOD_LCTRL));
    EXPECT_TRUE(runtime.ended());
}

// The name is built from the broken-down time, with tm_year counted from 1900 and tm_mon from 0.
// Each call after a file is written picks the next free name: none, then -2, then -3.
TEST(Screenshots, AreNamedByTheTimeAndNeverOverwriteOne)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("valdrin-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::tm when {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 3;
    when.tm_hour = 4;
    when.tm_min = 5;
    when.tm_sec = 9;
    const std::string base = (dir / "valdrin-2026-12-03-04-05-09").string();
    for (const std::string& expected : { base + ".png", base + "-2.png", base + "-3.png" }) {
        const std::string path = screenshot_path(dir.string(), when);
        EXPECT_EQ(path, expected);
        std::ofstream(path) << "taken";
    }
    fs::remove_all(dir);
}

// F12 saves the window in front as drawn into a folder made when needed; a
// folder that cannot be made is said in one line and the game goes on.
TEST_F(Windows, F12SavesTheWindowInFrontAsAPicture)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("valdrin-f12-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // A regular file where a folder is needed makes creating root/a-file/shots fail.
    std::ofstream(root / "a-file") << "not a folder";
    const Screen& s = show("Pass");
    struct Case {
        const char* what;
        fs::path dir;
        bool saved;
    };
    for (const Case& c : { Case { "a folder to be made", root / "new" / "deeper", true },
             Case { "a file in the way", root / "a-file" / "shots", false } }) {
        SCOPED_TRACE(c.what);
        SdlEventLoop keys { runtime, windows, clock, PlayerKeys { .screenshot_dir = c.dir.string() } };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        keys.handle(key_event(SDLK_F12));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // Either outcome prints exactly one line, counted across stdout and stderr together.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n') + std::count(err.begin(), err.end(), '\n'), 1)
            << out << err;
        EXPECT_FALSE(runtime.ended());
        if (!c.saved) {
            EXPECT_NE(err.find("valdrin: no screenshot"), std::string::npos) << err;
            continue;
        }
        const std::string prefix = "valdrin: screenshot saved in ";
        ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
        // The path is what follows the prefix, minus the trailing newline.
        const std::string path = out.substr(prefix.size(), out.size() - prefix.size() - 1);
        EXPECT_EQ(fs::path(path).parent_path(), c.dir);
        SurfacePtr saved(IMG_Load(path.c_str()));
        ASSERT_TRUE(saved) << IMG_GetError();
        const SDL_Point size = window_size(s.window(), 1.0f);
        EXPECT_EQ(saved->w, size.x);
        EXPECT_EQ(saved->h, size.y);
    }
    fs::remove_all(root);
}

// Pictures grow by repeating pixels at any scale, never by blending them,
// whatever SDL is told elsewhere: at 1.25 the game's own pictures keep
// exactly their own colours.
TEST(PictureScaling, PicturesStaySharpAtFractionalScales)
{
    const std::string assets = std::string(VALDRIN_SOURCE_DIR) + "/assets";
    PictureStore pictures { { assets + "/pictures" }, { assets + "/files" } };
    FontBook fonts { 1.25f };
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A checker board of two colours, as a layout picture.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    Canvas canvas(renderer.get(), pictures, fonts, 1.25f);
    Picture checker;
    checker.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            static_cast<Uint32*>(checker.surface->pixels)[y * 8 + x] = (x + y) % 2 ? 0xFF000000 : 0xFFFFFFFF;
    canvas.picture(checker, SDL_Rect { 0, 0, 10, 10 });
    SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Uint32 p = static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
            EXPECT_TRUE(p == 0xFF000000 || p == 0xFFFFFFFF) << x << "," << y << ": " << std::hex << p;
        }
}

} // namespace
} // namespace valdrin::sdl
