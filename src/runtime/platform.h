// The services the runtime needs from the machine, one small interface per
// concern. The SDL back end gives the player real windows, pictures and
// sound; the headless back end runs the game in virtual time for tests.
#pragma once

#include "draw_screen.h"
#include "types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valdrin {

class Screen;
struct Widget;

// Time enters the game only through this clock; screens never read one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis now() const = 0;
};

enum class MsgBoxStyle { Plain = 0, Information = 64 };
enum class BoxAnswer { Open, Closed };

struct MessageBoxView {
    const Screen* owner { nullptr };
    std::string_view title;
    std::string_view prompt;
    MsgBoxStyle style { MsgBoxStyle::Plain };
    int width { 0 };   // pixels at the platform's scale
    int height { 0 };
};

// Top-level windows, one per screen. The runtime owns the screens; the
// windowing side draws them (draw_screen.h), which keeps the scroll of their
// text boxes, and is told when something changed.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // A screen was created: build its window hidden.
    virtual void create_window(Screen& screen) = 0;
    // The screen is about to be destroyed.
    virtual void destroy_window(const Screen& screen) = 0;
    // Make the window visible, bring it to the front and activate it.
    virtual void show_window(Screen& screen) = 0;
    // Widgets of the screen changed during the last handler.
    virtual void redraw(Screen& screen) = 0;
    // The screen's MousePointer or MouseIcon changed.
    virtual void pointer_changed(const Screen& screen) = 0;
    // A message box opens over `owner` (null: over the middle of the
    // display), its client area `width` × `height` pixels. The platform
    // shows it and returns at once; the player closes it later through the
    // runtime's input. A platform whose player has already read and closed
    // it (a test's) answers Closed.
    virtual BoxAnswer open_message_box(const MessageBoxView& box) = 0;
    // The open box's client area, drawn anew.
    virtual void draw_message_box(const DisplayList& list) = 0;
    // The box is closed: take it off the display.
    virtual void close_message_box() = 0;
    // Where the screen's window stands: its top left corner in twips from
    // the top left of the display (or of the game's one window), so that a
    // kept game puts it back at any scale. None where the window
    // system, not the game, keeps track of it.
    virtual std::optional<TwipsPoint> window_place(const Screen&) const { return std::nullopt; }
    // A window brought back goes where it stood, as far as the display allows.
    virtual void place_window(const Screen&, TwipsPoint) { }
    // How this platform measures text and pictures, and at what scale it
    // draws: the runtime lays out the message box and finds the character
    // under the pointer with it.
    virtual DrawContext drawing() = 0;
    // Whether a cursor or icon file can be used as a pointer (LoadPicture).
    virtual bool pointer_file_usable(const std::string& file) = 0;
    // The desktop's clipboard as UTF-8 text, "" when it holds none; the
    // text box's copy, cut and paste.
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(std::string_view text) = 0;
};

// Sound output for the MediaPlayer widgets. A handle of 0 means "silent":
// the file could not be opened, and play and close on it do nothing.
class AudioDevice {
public:
    using SoundId = std::uint64_t;
    virtual ~AudioDevice() = default;
    // Opens `file` (a bare name) for playing from its start; never waits for
    // more than it takes to open the file.
    virtual SoundId open(const std::string& file, std::string_view device_type) = 0;
    // Plays once from the current position and returns at once.
    virtual void play(SoundId sound) = 0;
    // Stops the sound if it plays and releases it.
    virtual void close(SoundId sound) = 0;

    // How far an open sound has played, in milliseconds from its start; 0
    // for a silent one. A kept game stores it so that a song goes on where
    // it was.
    virtual Millis position(SoundId) const { return 0; }
    // Moves an open sound that has not started playing to a point from its
    // start (a song resumed from a kept game).
    virtual void seek(SoundId, Millis) { }
    // The game is paused: every sound holds where it is, and goes on from
    // there when the game does.
    virtual void set_paused(bool) { }
    // The player turned music and sound off (or on again). Muted sounds
    // keep their time, so that they come back where they would have been.
    virtual void set_muted(bool) { }
};

struct Platform {
    Clock& clock;
    WindowSystem& windows;
    AudioDevice& audio;
};

} // namespace valdrin
