/*
 * Turns the kept trace lines back into fields and answers the tests' questions about them and
 * about the recording audio device. TraceEvent reads one flat JSON object: keys and quoted values
 * go through read_string, and any other value is kept as its raw text. Harness::traced parses
 * every kept line again on each call and keeps those whose fields all equal the asked values.
 * is_playing and audio_calls read the audio member that Harness gets from headless::Game.
 */
#include "harness.h"

#include <algorithm>
#include <stdexcept>

namespace valdrin::test {

namespace {

// Reads a JSON string starting at its opening quote; `at` ends past the
// closing one. Only the escapes the trace writes are undone.
std::string read_string(std::string_view line, std::size_t& at)
{
    std::string out;
    // A backslash in the last position is copied as it stands.
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\' || at + 1 >= line.size()) {
            out += line[at];
            continue;
        }
        switch (const char c = line[++at]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
            out += char(std::stoi(std::string(line.substr(at + 1, 4)), nullptr, 16));
            at += 4;
            break;
        default: out += c;
        }
    }
    // Steps over the closing quote; when no closing quote comes, at ends one past the line's end.
    ++at;
    return out;
}

} // namespace

TraceEvent::TraceEvent(std::string_view line)
{
    if (line.size() < 2 || line.front() != '{' || line.back() != '}')
        throw std::invalid_argument("not a trace line: " + std::string(line));
    std::size_t at = 1;
    // Reads pairs for as long as the next one begins with a quote, as the trace writes them, with
    // no spaces between.
    while (at < line.size() && line[at] == '"') {
        std::string key = read_string(line, at);
        ++at;  // ':'
        std::string value;
        if (line[at] == '"') {
            value = read_string(line, at);
        } else {
            // A value without quotes is its raw text up to the next ',' or '}': {"n":15,"ok":true}
            // gives "15" and "true".
            const auto end = line.find_first_of(",}", at);
            value = line.substr(at, end - at);
            at = end;
        }
        m_fields.emplace_back(std::move(key), std::move(value));
        ++at;  // ',' or the closing '}'
    }
}

std::string TraceEvent::operator[](std::string_view key) const
{
    // The first field with the key wins. An absent key gives "", the same as an empty value.
    for (const auto& [k, v] : m_fields)
        if (k == key)
            return v;
    return {};
}

// OwnedCatalog is listed first among the bases, so its catalog is built before headless::Game is
// given it.
Harness::Harness(ScreenCatalog catalog_, HarnessOptions options)
    : OwnedCatalog { std::move(catalog_) }
    , headless::Game(catalog, options)
{
}

std::vector<TraceEvent> Harness::traced(TraceMatch match) const
{
    std::vector<TraceEvent> out;
    for (const std::string& line : trace_lines()) {
        TraceEvent event(line);
        // An empty match keeps every line; a pair asking for "" also matches lines without that
        // field.
        if (std::all_of(match.begin(), match.end(), [&](const auto& f) { return event[f.first] == f.second; }))
            out.push_back(std::move(event));
    }
    return out;
}

bool Harness::is_playing(std::string_view file) const
{
    const auto now = audio.playing();
    return std::find(now.begin(), now.end(), file) != now.end();
}

int Harness::audio_calls(std::string_view op, std::string_view file) const
{
    return int(std::count_if(audio.calls().begin(), audio.calls().end(),
        [&](const headless::AudioCall& c) { return c.op == op && c.file == file; }));
}

} // namespace valdrin::test
