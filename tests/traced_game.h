// The whole game on the headless back end, in virtual time, with a trace of
// everything that happened in a file of its own, removed with the game.
// Screen tests hold one (or derive from it) to look at what a scenario
// script cannot see.
#pragma once

#include "platform/headless/headless.h"
#include "runtime/runtime.h"
#include "screens/screens.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::test {

class TracedGame {
public:
    // `tag` names the trace file, beside the process id and a run number.
    explicit TracedGame(std::string_view tag)
        : m_trace_path(std::filesystem::temp_directory_path()
              / ("valdrin-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-"
                  + std::to_string(++s_runs) + ".jsonl"))
    {
        m_trace_opened = m_trace.open(m_trace_path.string());
    }

    ~TracedGame() { std::filesystem::remove(m_trace_path); }
    TracedGame(const TracedGame&) = delete;
    TracedGame& operator=(const TracedGame&) = delete;

    bool trace_opened() const { return m_trace_opened; }

    void advance(Millis ms) { headless::advance_virtual_time(rt, clock, clock.now() + ms); }

    // The trace so far, one JSON object a line.
    std::vector<std::string> trace_lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_trace_path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The value of a field of a trace line ("" when absent), quotes dropped.
    static std::string field(const std::string& line, const std::string& key)
    {
        const std::string tag = "\"" + key + "\":";
        const auto at = line.find(tag);
        if (at == std::string::npos)
            return {};
        const auto from = at + tag.size();
        if (line[from] == '"')
            return line.substr(from + 1, line.find('"', from + 1) - from - 1);
        return line.substr(from, line.find_first_of(",}", from) - from);
    }

private:
    inline static int s_runs = 0;
    std::filesystem::path m_trace_path;
    Trace m_trace;
    bool m_trace_opened { false };

public:
    headless::VirtualClock clock;
    headless::HeadlessWindows windows;
    headless::RecordingAudio audio;
    Runtime rt { screens::game_catalog(), Platform { clock, windows, audio }, &m_trace };
};

} // namespace valdrin::test
