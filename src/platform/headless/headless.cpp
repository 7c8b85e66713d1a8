/*
 * Stands in for the desktop without a screen: text sizes come from fixed per-character figures,
 * windows live only as names in front-to-back order plus the display list last drawn for each,
 * message boxes become records, and sounds become a log of calls. Showing a window first stores
 * its list; a redraw refreshes only a stored one.
 */
#include "headless.h"

#include "runtime/screen.h"

#include "runtime/text_wrap.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace valdrin::headless {

namespace {

// Scales a size given at 8.25 points by the font's points and the scale, rounding to the nearest
// pixel: three characters (21 pixels) at 12 points and scale 1 give 21 × 12 / 8.25 ≈ 30.5, so 31.
int sized(double pixels_at_8_25, const Font& font, float scale)
{
    return int(std::lround(pixels_at_8_25 * font.points / 8.25 * scale));
}

} // namespace

int FixedTextMeasure::width(const Font& font, std::string_view text) const
{
    int characters = 0;
    // Counts one per step of utf8_char_length over the text, and the width is then rounded once
    // for the whole text, not per character.
    for (std::size_t i = 0; i < text.size(); i += utf8_char_length(text, i))
        ++characters;
    return sized(7.0 * characters, font, m_scale);
}

int FixedTextMeasure::line_skip(const Font& font) const
{
    return sized(15, font, m_scale);
}

int FixedTextMeasure::height(const Font& font) const
{
    return sized(13, font, m_scale);
}

void HeadlessWindows::create_window(Screen&) { }

void HeadlessWindows::destroy_window(const Screen& screen)
{
    // Drops both the window's place in the order and its drawing, so redraws skip it until it is
    // shown again.
    std::erase(m_front_to_back, std::string(screen.name()));
    if (const auto it = m_drawn.find(screen.name()); it != m_drawn.end())
        m_drawn.erase(it);
}

void HeadlessWindows::show_window(Screen& screen)
{
    // Removing the name first keeps each name in the order at most once; the shown window then
    // goes to the front.
    std::erase(m_front_to_back, std::string(screen.name()));
    m_front_to_back.insert(m_front_to_back.begin(), std::string(screen.name()));
    draw(screen);
}

void HeadlessWindows::redraw(Screen& screen)
{
    // Counted even when nothing gets drawn.
    ++m_redraws;
    // Only a window that is shown is drawn, as on a real desktop.
    if (record_drawing == Drawing::Recorded && m_drawn.contains(screen.name()))
        draw(screen);
}

void HeadlessWindows::draw(Screen& screen)
{
    if (record_drawing == Drawing::Skipped)
        return;
    const DrawContext context { m_text, m_pictures, 1.0f };
    m_drawn.insert_or_assign(std::string(screen.name()), draw_screen(screen, context));
}

const DisplayList* HeadlessWindows::display_list(std::string_view screen) const
{
    const auto it = m_drawn.find(screen);
    return it == m_drawn.end() ? nullptr : &it->second;
}

BoxAnswer HeadlessWindows::open_message_box(const MessageBoxView& box)
{
    m_boxes.push_back({ std::string(box.title), std::string(box.prompt), box.style,
        box.owner ? std::string(box.owner->name()) : "" });
    // A new box has no drawing until draw_message_box supplies one.
    m_box_list.clear();
    if (on_message_box)
        on_message_box(m_boxes.back());
    return boxes == Boxes::LeaveOpen ? BoxAnswer::Open : BoxAnswer::Closed;
}

std::optional<TwipsPoint> HeadlessWindows::window_place(const Screen& screen) const
{
    const auto it = places.find(screen.name());
    return it == places.end() ? std::nullopt : std::optional(it->second);
}

void HeadlessWindows::place_window(const Screen& screen, TwipsPoint place)
{
    places[std::string(screen.name())] = place;
}

bool HeadlessWindows::pointer_file_usable(const std::string& file)
{
    const std::string path = pointer_dir.empty() ? file : pointer_dir + "/" + file;
    std::ifstream in(path, std::ios::binary);
    char header[4] {};
    // A missing file, or one shorter than four bytes, is not usable.
    if (!in.read(header, 4))
        return false;
    // Icon and cursor files start with a zero word and the type 1 or 2.
    return header[0] == 0 && header[1] == 0 && (header[2] == 1 || header[2] == 2) && header[3] == 0;
}

AudioDevice::SoundId RecordingAudio::open(const std::string& file, std::string_view)
{
    // Ids start at 1 and only grow, so a closed sound's id is never handed out again.
    const SoundId id = m_next++;
    m_calls.push_back({ "open", file, id });
    m_open[id] = file;
    return id;
}

void RecordingAudio::play(SoundId sound)
{
    // An id that is not open is still logged, with an empty file name, but never counts as
    // playing.
    m_calls.push_back({ "play", m_open.count(sound) ? m_open[sound] : std::string(), sound });
    if (m_open.count(sound))
        m_playing[sound] = true;
}

void RecordingAudio::close(SoundId sound)
{
    m_calls.push_back({ "close", m_open.count(sound) ? m_open[sound] : std::string(), sound });
    m_open.erase(sound);
    m_playing.erase(sound);
}

std::vector<std::string> RecordingAudio::playing() const
{
    std::vector<std::string> out;
    for (const auto& [id, on] : m_playing)
        if (on)
            out.push_back(m_open.at(id));
    return out;
}

} // namespace valdrin::headless
