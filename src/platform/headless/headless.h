// The headless back end: a virtual clock that moves only when told, windows
// that exist only as records, and an audio device that records what it was
// asked to play. Tests and the scenario runner run the whole game on it,
// exactly and fast, through headless::Game (headless_game.h).
#pragma once

#include "runtime/draw_screen.h"
#include "runtime/platform.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valdrin::headless {

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Millis start = 0)
        : m_now(start)
    {
    }
    Millis now() const override { return m_now; }
    void set(Millis t) { m_now = t; }
    void advance(Millis ms) { m_now += ms; }

private:
    Millis m_now { 0 };
};

struct MessageBoxRecord {
    std::string title;
    std::string prompt;
    MsgBoxStyle style;
    std::string owner {};  // the screen the box stands over, if any
};

// Fixed text sizes, the same on every machine, for drawing without fonts: at
// 8.25 points and scale 1 a character is 7 pixels wide, a line 13 pixels
// high and 15 from the next, all growing with the points and the scale and
// rounded once per text. Bold and faces make no difference.
class FixedTextMeasure final : public TextMeasure {
public:
    explicit FixedTextMeasure(float scale = 1.0f)
        : m_scale(scale)
    {
    }
    int width(const Font& font, std::string_view text) const override;
    int line_skip(const Font& font) const override;
    int height(const Font& font) const override;

private:
    float m_scale;
};

// Every picture is there and as big as its widget asks.
class FittingPictures final : public PictureMeasure {
public:
    std::optional<PixelSize> size(std::string_view, int want_w, int want_h) const override
    {
        return PixelSize { want_w, want_h };
    }
};

class HeadlessWindows final : public WindowSystem {
public:
    void create_window(Screen& screen) override;
    void destroy_window(const Screen& screen) override;
    void show_window(Screen& screen) override;
    void redraw(Screen& screen) override;
    void pointer_changed(const Screen&) override { }
    BoxAnswer open_message_box(const MessageBoxView& box) override;
    void draw_message_box(const DisplayList& list) override { m_box_list = list; }
    void close_message_box() override { m_box_list.clear(); }
    std::optional<TwipsPoint> window_place(const Screen& screen) const override;
    void place_window(const Screen& screen, TwipsPoint place) override;
    // At scale 1, with fixed text sizes.
    DrawContext drawing() override { return DrawContext { m_text, m_pictures, 1.0f }; }
    bool pointer_file_usable(const std::string& file) override;
    // An in-memory clipboard of this game's own.
    std::string clipboard_text() override { return m_clipboard; }
    void set_clipboard_text(std::string_view text) override { m_clipboard = text; }

    // Runs when a message box opens. The box is then closed at once, as
    // though read, unless the boxes are left open for the player's input
    // to close.
    std::function<void(const MessageBoxRecord&)> on_message_box;
    enum class Boxes { CloseAtOnce, LeaveOpen };
    Boxes boxes { Boxes::CloseAtOnce };
    // Whether shown windows are drawn, as a desktop would, into display
    // lists that tests can read; a replay of scripts that only looks at the
    // trace skips it.
    enum class Drawing { Recorded, Skipped };
    Drawing record_drawing { Drawing::Recorded };
    // Directory that pointer files are looked up in (the working directory
    // when empty).
    std::string pointer_dir;

    // Where the player has moved windows to; a window never moved has none.
    std::map<std::string, TwipsPoint, std::less<>> places;
    // Screens with a window, front first.
    const std::vector<std::string>& front_to_back() const { return m_front_to_back; }
    const std::vector<MessageBoxRecord>& message_boxes() const { return m_boxes; }
    int redraws() const { return m_redraws; }
    // What the screen's window showed when it was last drawn, at scale 1
    // with fixed text sizes; null before it is first shown.
    const DisplayList* display_list(std::string_view screen) const;
    // What the open message box shows; empty while none is open.
    const DisplayList& message_box_list() const { return m_box_list; }

private:
    void draw(Screen& screen);

    FixedTextMeasure m_text;
    FittingPictures m_pictures;
    std::map<std::string, DisplayList, std::less<>> m_drawn;
    DisplayList m_box_list;
    std::vector<std::string> m_front_to_back;
    std::vector<MessageBoxRecord> m_boxes;
    int m_redraws { 0 };
    std::string m_clipboard;
};

struct AudioCall {
    std::string op;    // "open", "play", "close"
    std::string file;  // the file the sound came from
    AudioDevice::SoundId id;
};

class RecordingAudio final : public AudioDevice {
public:
    SoundId open(const std::string& file, std::string_view device_type) override;
    void play(SoundId sound) override;
    void close(SoundId sound) override;
    void set_paused(bool paused) override { m_paused = paused; }
    void set_muted(bool muted) override { m_muted = muted; }

    bool paused() const { return m_paused; }
    bool muted() const { return m_muted; }
    const std::vector<AudioCall>& calls() const { return m_calls; }
    // Files that are playing now (opened, played, not closed).
    std::vector<std::string> playing() const;

private:
    std::vector<AudioCall> m_calls;
    std::map<SoundId, std::string> m_open;
    std::map<SoundId, bool> m_playing;
    SoundId m_next { 1 };
    bool m_paused { false };
    bool m_muted { false };
};

} // namespace valdrin::headless
