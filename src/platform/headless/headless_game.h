// One whole game on the headless back end, as the tests and the scenario
// runner play it: the virtual clock, the recording windows and audio, the
// trace, and the runtime over them. Time moves only when the game is told.
#pragma once

#include "platform/headless/headless.h"
#include "runtime/catalog.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

namespace valdrin::headless {

// On keeps the trace in memory, for the game's readers.
enum class Tracing { On, Off };

struct GameOptions {
    AudioDevice* audio { nullptr };  // the game's own recording device when null
    Millis start_time { 0 };         // the clock's reading when the game is made
    Tracing tracing { Tracing::On };
    // A trace of the caller's (a file, say) to write instead of the game's
    // own; `tracing` then has no say.
    Trace* trace { nullptr };
};

class Game {
public:
    // The catalogue must outlive the game.
    explicit Game(const ScreenCatalog& catalog, GameOptions options = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Moves the clock on by MS (or to T), stopping at every timer deadline
    // on the way so that each tick is delivered at its own moment, in time
    // order. While a message box is open nothing is delivered: the clock
    // just moves.
    void advance(Millis ms) { advance_to(clock.now() + ms); }
    void advance_to(Millis t);

    VirtualClock clock;
    HeadlessWindows windows;
    RecordingAudio audio;
    // Kept in memory unless the options said otherwise.
    Trace trace;
    Runtime rt;
};

} // namespace valdrin::headless
