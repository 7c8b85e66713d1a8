// The headless back end: a virtual clock that moves only when told, windows
// that exist only as records, and an audio device that records what it was
// asked to play. Tests and the scenario runner run the whole game on it,
// exactly and fast, through headless::Game (headless_game.h).
#pragma once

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

class HeadlessWindows final : public WindowSystem {
public:
    void create_window(const Screen& screen) override;
    void destroy_window(const Screen& screen) override;
    void show_window(const Screen& screen) override;
    void redraw(const Screen&) override { ++m_redraws; }
    void pointer_changed(const Screen&) override { }
    void message_box(const Screen* owner, std::string_view title, std::string_view prompt, MsgBoxStyle style) override;
    bool pointer_file_usable(const std::string& file) override;
    // An in-memory clipboard of this game's own.
    std::string clipboard_text() override { return m_clipboard; }
    void set_clipboard_text(std::string_view text) override { m_clipboard = text; }

    // Runs while a message box is open; it returns when the player closes
    // the box. Without one the box is closed at once.
    std::function<void(const MessageBoxRecord&)> on_message_box;
    // Directory that pointer files are looked up in (the working directory
    // when empty).
    std::string pointer_dir;

    // Screens with a window, front first.
    const std::vector<std::string>& front_to_back() const { return m_front_to_back; }
    const std::vector<MessageBoxRecord>& message_boxes() const { return m_boxes; }
    int redraws() const { return m_redraws; }

private:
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

    const std::vector<AudioCall>& calls() const { return m_calls; }
    // Files that are playing now (opened, played, not closed).
    std::vector<std::string> playing() const;

private:
    std::vector<AudioCall> m_calls;
    std::map<SoundId, std::string> m_open;
    std::map<SoundId, bool> m_playing;
    SoundId m_next { 1 };
};

} // namespace valdrin::headless
