#include "headless.h"

#include "runtime/screen.h"

#include <algorithm>
#include <fstream>

namespace valdrin::headless {

void HeadlessWindows::create_window(const Screen&) { }

void HeadlessWindows::destroy_window(const Screen& screen)
{
    std::erase(m_front_to_back, std::string(screen.name()));
}

void HeadlessWindows::show_window(const Screen& screen)
{
    std::erase(m_front_to_back, std::string(screen.name()));
    m_front_to_back.insert(m_front_to_back.begin(), std::string(screen.name()));
}

void HeadlessWindows::message_box(
    const Screen* owner, std::string_view title, std::string_view prompt, MsgBoxStyle style)
{
    m_boxes.push_back({ std::string(title), std::string(prompt), style, owner ? std::string(owner->name()) : "" });
    if (on_message_box)
        on_message_box(m_boxes.back());
}

bool HeadlessWindows::pointer_file_usable(const std::string& file)
{
    const std::string path = pointer_dir.empty() ? file : pointer_dir + "/" + file;
    std::ifstream in(path, std::ios::binary);
    char header[4] {};
    if (!in.read(header, 4))
        return false;
    // Icon and cursor files start with a zero word and the type 1 or 2.
    return header[0] == 0 && header[1] == 0 && (header[2] == 1 || header[2] == 2) && header[3] == 0;
}

AudioDevice::SoundId RecordingAudio::open(const std::string& file, std::string_view)
{
    const SoundId id = m_next++;
    m_calls.push_back({ "open", file, id });
    m_open[id] = file;
    return id;
}

void RecordingAudio::play(SoundId sound)
{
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
