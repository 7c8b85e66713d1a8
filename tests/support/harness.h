// The whole runtime on the headless back end, as every test plays it: a
// virtual clock that moves only when told, windows and audio that record
// what they were asked, and the trace kept in memory.
#pragma once

#include "platform/headless/headless.h"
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

enum class Tracing { On, Off };

struct HarnessOptions {
    AudioDevice* audio { nullptr };  // the harness's recording device when null
    Millis start_time { 0 };         // the clock's reading when the game is made
    Tracing tracing { Tracing::On };
};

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

class Harness {
public:
    explicit Harness(ScreenCatalog catalog, HarnessOptions options = {});

    // Moves the clock on by MS (or to T), delivering every tick due on the
    // way at its own moment.
    void advance(Millis ms) { advance_to(clock.now() + ms); }
    void advance_to(Millis t) { headless::advance_virtual_time(rt, clock, t); }
    // Runs BODY as a handler would: writes, Shows and Unloads.
    void as_handler(const std::function<void()>& body) { rt.perform(body); }

    // The trace so far, line by line as it would be written.
    const std::vector<std::string>& trace_lines() const { return trace.kept_lines(); }
    // The trace's lines that have every one of the fields' values.
    std::vector<TraceEvent> traced(TraceMatch match = {}) const;

    // What the recording audio device heard.
    bool is_playing(std::string_view file) const;
    int audio_calls(std::string_view op, std::string_view file) const;

    const ScreenCatalog catalog;
    headless::VirtualClock clock;
    headless::HeadlessWindows windows;
    headless::RecordingAudio audio;
    Trace trace;
    Runtime rt;
};

} // namespace valdrin::test
