// The headless game as every test plays it, with readers for what it
// recorded: the trace kept in memory and the audio device's calls.
#pragma once

#include "platform/headless/headless_game.h"
#include "runtime/catalog.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace valdrin::test {

using Tracing = headless::Tracing;
using HarnessOptions = headless::GameOptions;

// One line of the trace read back: strings without their quotes and
// escapes, numbers and booleans as written.
class TraceEvent {
public:
    explicit TraceEvent(std::string_view line);
    // The field's value; "" when the line has no such field.
    std::string operator[](std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

using TraceMatch = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Holds the catalogue a harness was given, so that it is there before the
// game that plays it.
struct OwnedCatalog {
    const ScreenCatalog catalog;
};

// The headless game with what tests read back from it: the trace line by
// line and what the audio device heard.
class Harness : public OwnedCatalog, public headless::Game {
public:
    explicit Harness(ScreenCatalog catalog, HarnessOptions options = {});

    // Runs BODY as a handler would: writes, Shows and Unloads.
    void as_handler(const std::function<void()>& body) { rt.perform(body); }

    // The trace so far, line by line as it would be written.
    const std::vector<std::string>& trace_lines() const { return trace.kept_lines(); }
    // The trace's lines that have every one of the fields' values.
    std::vector<TraceEvent> traced(TraceMatch match = {}) const;

    // What the recording audio device heard.
    bool is_playing(std::string_view file) const;
    int audio_calls(std::string_view op, std::string_view file) const;
};

} // namespace valdrin::test
