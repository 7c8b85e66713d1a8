/*
 * Builds a headless game over its own members and moves its virtual clock, delivering due timers
 * one deadline at a time.
 */
#include "headless_game.h"

#include <algorithm>

namespace valdrin::headless {

namespace {

Trace* chosen_trace(Trace& own, const GameOptions& options)
{
    if (options.trace)
        return options.trace;
    if (options.tracing == Tracing::Off)
        return nullptr;
    own.keep_in_memory();
    return &own;
}

} // namespace

Game::Game(const ScreenCatalog& catalog, GameOptions options)
    : clock(options.start_time)
    , rt(catalog, Platform { clock, windows, options.audio ? *options.audio : audio }, chosen_trace(trace, options))
{
}

void Game::advance_to(Millis t)
{
    if (!rt.in_modal()) {
        while (!rt.ended()) {
            const auto due = rt.next_deadline();
            // With deadlines at 100 and 250 and t of 200, the tick due at 100 is delivered at 100,
            // then the loop stops and the clock is set to 200; the clock never moves back.
            if (!due || *due > t)
                break;
            clock.set(std::max(clock.now(), *due));
            rt.deliver_due_timers();
        }
    }
    clock.set(std::max(clock.now(), t));
}

} // namespace valdrin::headless
