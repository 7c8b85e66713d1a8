// The trace: one JSON object per line for every screen created, shown and
// unloaded, every handler run, every property a handler writes, every message
// box and sound command, and the end. Flushed at every line so that it
// survives a crash. Should the disk refuse a line, the trace says so once on
// stderr and stops; the game goes on.
#pragma once

#include "types.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace valdrin {

class Trace {
public:
    Trace() = default;
    // Opens FILE for writing; returns false when it cannot be created, with
    // the reason in error().
    bool open(const std::string& path);
    const std::string& error() const { return m_error; }
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Keeps the lines in memory instead, without their line ends, for tests
    // to read back.
    void keep_in_memory() { m_in_memory = true; }
    const std::vector<std::string>& kept_lines() const { return m_kept; }

    // Hands every line, without its line end, to `sink` instead (a page
    // keeps them for its tests).
    void send_to(std::function<void(std::string_view line)> sink) { m_sink = std::move(sink); }

    bool enabled() const { return m_file != nullptr || m_in_memory || m_sink; }

    // How a field's value is written: as a JSON string, or as it stands
    // (numbers and booleans).
    enum class Form { String, Literal };
    struct Field {
        std::string_view key;
        std::string value;
        Form form { Form::String };
    };
    void write(Millis t, std::string_view ev, const std::vector<Field>& fields);

private:
    std::FILE* m_file { nullptr };
    bool m_in_memory { false };
    std::vector<std::string> m_kept;
    std::function<void(std::string_view)> m_sink;
    std::string m_path;
    std::string m_error;
};

// JSON string escaping, shared with the scenario runner's reports.
std::string json_quote(std::string_view text);

} // namespace valdrin
