/*
 * Turns settings.ini text into Settings and back, and reads and writes the file. parse_settings
 * walks the text line by line, trims each line, skips blanks and comments, and applies each `key =
 * value` it understands. Each line it does not understand becomes a problem message, up to ten,
 * and one more line counts the rest. format_settings writes the same keys in a form parse_settings
 * reads. SettingsFile::load falls back to the usual settings on any read failure and says why;
 * save does not repeat a failure identical to the one just before.
 */
#include "app/settings.h"

#include "app/file_store.h"
#include "app/text_trim.h"
#include "runtime/decimal.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace valdrin::app {

namespace {

// Larger than any settings file a person writes.
constexpr std::uintmax_t kLargestSettings = 64 * 1024;
// A file of garbage should not bury the terminal.
constexpr std::size_t kMostProblemsSaid = 10;

// Only ASCII A to Z are folded, so the result does not depend on the locale; other bytes pass
// unchanged.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The line as it can be shown on a terminal: control bytes as '?', and
// not a screenful of it.
std::string shown(std::string_view line)
{
    constexpr std::size_t kLongest = 60;
    std::string out;
    // At most 60 bytes are shown; a longer line gets "..." after them. Bytes of 0x80 and above
    // pass through as they are.
    for (const char c : line.substr(0, kLongest))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (line.size() > kLongest)
        out += "...";
    return out;
}

std::optional<bool> parse_on_off(std::string_view value)
{
    // Case does not matter ("ON", "Off"); anything else, the empty value included, is none.
    const std::string v = lower(value);
    if (v == "on")
        return true;
    if (v == "off")
        return false;
    return std::nullopt;
}

} // namespace

std::optional<float> parse_scale(std::string_view text)
{
    const std::optional<double> read = read_decimal(text);
    if (!read)
        return std::nullopt;
    const float scale = float(*read);
    // The negated comparison also refuses NaN, since every comparison with NaN is false. The range
    // is checked after narrowing to float.
    if (!(scale >= kSmallestScale && scale <= kLargestScale))
        return std::nullopt;
    return scale;
}

std::string format_scale(float scale)
{
    char buffer[32];
    // to_chars without a precision gives the shortest text that reads back as the same float, e.g.
    // 1.5f gives "1.5". On an error it writes "auto", which reads back as no scale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, scale);
    return ec == std::errc() ? std::string(buffer, end) : std::string("auto");
}

std::optional<WindowChoice> parse_window_choice(std::string_view text)
{
    const std::string v = lower(text);
    if (v == "separate")
        return WindowChoice::Separate;
    if (v == "one")
        return WindowChoice::One;
    if (v == "full-screen")
        return WindowChoice::FullScreen;
    return std::nullopt;
}

std::string_view window_choice_name(WindowChoice choice)
{
    switch (choice) {
    case WindowChoice::Separate:
        return "separate";
    case WindowChoice::One:
        return "one";
    case WindowChoice::FullScreen:
        return "full-screen";
    }
    // Reached only for a value outside the three enumerators.
    return "one";
}

ParsedSettings parse_settings(std::string_view text, std::string_view source)
{
    ParsedSettings parsed;
    std::size_t not_understood = 0;
    if (text.starts_with("\xEF\xBB\xBF"))  // some editors begin a file with a byte order mark
        text.remove_prefix(3);
    // number counts every line, blanks and comments included, so a problem names the line as an
    // editor numbers it.
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without '\n' has end == npos: substr takes the rest and the whole text goes,
        // which ends the loop. A final '\n' leaves empty text, so no extra empty line is read.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;

        bool understood = false;
        // Only the first '=' splits, so "scale = 2=3" has the value "2=3", which parse_scale
        // refuses.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            const std::string key = lower(trim(line.substr(0, equals)));
            const std::string_view value = trim(line.substr(equals + 1));
            if (key == "scale") {
                // "auto" in any case clears the scale, so a later auto line undoes an earlier
                // number.
                if (lower(value) == "auto") {
                    parsed.settings.scale.reset();
                    understood = true;
                } else if (const std::optional<float> scale = parse_scale(value)) {
                    parsed.settings.scale = scale;
                    understood = true;
                }
            } else if (key == "mute") {
                if (const std::optional<bool> mute = parse_on_off(value)) {
                    parsed.settings.mute = *mute;
                    understood = true;
                }
            } else if (key == "window") {
                if (const std::optional<WindowChoice> window = parse_window_choice(value)) {
                    parsed.settings.window = window;
                    understood = true;
                }
            }
        }
        if (understood)
            continue;
        // Counting goes on past ten so the summary can say how many were dropped: 13 bad lines
        // give ten messages and "3 more lines are not understood".
        if (++not_understood <= kMostProblemsSaid)
            parsed.problems.push_back("valdrin: " + std::string(source) + " line " + std::to_string(number) + ": '"
                                      + shown(line) + "' is not understood; ignored");
    }
    if (not_understood > kMostProblemsSaid)
        parsed.problems.push_back("valdrin: " + std::string(source) + ": "
                                  + std::to_string(not_understood - kMostProblemsSaid)
                                  + " more lines are not understood; ignored");
    return parsed;
}

std::string format_settings(const Settings& settings)
{
    std::string text = "# Valdrin's settings, as the player last chose them. The command line\n"
                       "# overrides them for one run without changing this file.\n"
                       "# scale: 1 to 4 (fractions allowed) or auto; mute: on or off;\n"
                       "# window: separate, one or full-screen.\n";
    // No scale is written as auto. window is left out when it is none, so reading the file back
    // leaves it none.
    text += "scale = " + (settings.scale ? format_scale(*settings.scale) : std::string("auto")) + '\n';
    text += std::string("mute = ") + (settings.mute ? "on" : "off") + '\n';
    if (settings.window)
        text += "window = " + std::string(window_choice_name(*settings.window)) + '\n';
    return text;
}

Settings with_full_screen(Settings settings, bool full_screen)
{
    // Off always gives One, not the earlier choice: Separate, then full screen on and off, ends as
    // One.
    settings.window = full_screen ? WindowChoice::FullScreen : WindowChoice::One;
    return settings;
}

SettingsFile::SettingsFile(std::filesystem::path file, std::ostream& messages)
    : file_(std::move(file)), messages_(messages)
{
}

Settings SettingsFile::load()
{
    const ReadResult read = read_file_limited(file_, kLargestSettings);
    switch (read.status) {
    case ReadResult::Status::Missing:
        return {};
    case ReadResult::Status::Failed:
        messages_ << "valdrin: the settings " << file_.string() << ' ' << read.problem
                  << "; the usual settings are used\n";
        return {};
    case ReadResult::Status::TooLarge:
        messages_ << "valdrin: the settings " << file_.string()
                  << " are larger than 64 KB, too large to be settings; the usual settings are used\n";
        return {};
    case ReadResult::Status::Read:
        break;
    }
    // Problems are said, but the settings parsed from the other lines are still used.
    ParsedSettings parsed = parse_settings(read.text, file_.string());
    for (const std::string& problem : parsed.problems)
        messages_ << problem << '\n';
    return parsed.settings;
}

bool SettingsFile::save(const Settings& settings)
{
    if (const std::optional<std::string> problem = write_file_atomically(file_, format_settings(settings))) {
        const std::string line = "valdrin: the settings cannot be kept in " + file_.string() + ": " + *problem;
        // Same one-line memory as say_once: a failure identical to the previous one is not said
        // again until a save succeeds.
        if (line != last_said_)
            messages_ << line << '\n';
        last_said_ = line;
        return false;
    }
    last_said_.clear();
    return true;
}

} // namespace valdrin::app
