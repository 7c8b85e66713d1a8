// The settings the game keeps between runs, as the player last chose them:
// the scale, music and sound off or on, and how the windows are laid out.
// Reading and writing the text is apart from the file, which in a browser
// would be local storage instead.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::app {

// How the game's screens are laid out on the desktop.
enum class WindowChoice { Separate, One, FullScreen };

struct Settings {
    std::optional<float> scale {};  // none: auto, the largest whole scale that suits the display
    bool mute { false };
    std::optional<WindowChoice> window {};  // none: whatever suits the video driver
    bool operator==(const Settings&) const = default;
};

inline constexpr float kSmallestScale = 1.0f;
inline constexpr float kLargestScale = 4.0f;

// A scale from 1 to 4, fractions allowed; none for anything else.
std::optional<float> parse_scale(std::string_view text);
// The shortest text that reads back as the same scale.
std::string format_scale(float scale);

std::optional<WindowChoice> parse_window_choice(std::string_view text);
std::string_view window_choice_name(WindowChoice choice);

struct ParsedSettings {
    Settings settings;
    // One line for each line not understood, naming `source` and the line;
    // the rest of the text still counts.
    std::vector<std::string> problems;
};

// Lines of `key = value`; `#` and `;` start comment lines. A key given
// twice: the last one counts.
ParsedSettings parse_settings(std::string_view text, std::string_view source);

// The text of a settings file, with a comment at the top saying what it is.
std::string format_settings(const Settings& settings);

// The settings after the player switched full screen on or off: full
// screen is always one window, so off leaves one window.
Settings with_full_screen(Settings settings, bool full_screen);

// settings.ini on disk.
class SettingsFile {
public:
    // Problems are said on `messages`, one line each.
    SettingsFile(std::filesystem::path file, std::ostream& messages);

    const std::filesystem::path& path() const { return file_; }

    // The kept settings; a missing file is the usual settings, silently.
    Settings load();

    // Replaces the file whole. A failure is said once, not at every later
    // choice that fails the same way.
    bool save(const Settings& settings);

private:
    std::filesystem::path file_;
    std::ostream& messages_;
    std::string last_said_;
};

} // namespace valdrin::app
