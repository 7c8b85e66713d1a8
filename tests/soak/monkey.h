// The monkey: a seeded random player that plays the whole game headless, on
// the virtual clock, and checks after every event that the game still holds
// together. The same seed plays the same game, event for event, so a
// failure is replayed by running its seed again.
#pragma once

#include "runtime/catalog.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace valdrin::soak {

struct SoakOptions {
    std::uint64_t seed { 1 };
    std::uint64_t events { 10000 };
    // Keeps the game's trace in memory while it plays and checks each line,
    // so that the trace writer is exercised too. The kept trace grows with
    // the game: one that passes 100000 lines gives way to a new game.
    bool trace { false };
    // The player never quits: no Exit on the menu or the hub, no window
    // closed, so that one game lasts as long as it can and shows whether
    // the game's memory stays flat over a long life.
    bool one_game { false };
    // Where the pointer files the shop and the gun screen load are found.
    std::string files_dir {};
};

struct SoakResult {
    bool passed { true };
    std::uint64_t events { 0 };       // events played, message box steps included
    std::uint64_t games { 0 };        // games started
    std::int64_t virtual_ms { 0 };    // game time played, over all games
    int handlers_run { 0 };           // distinct handlers that ran at least once
    int handlers_total { 0 };
    std::string never_run;            // the handlers that did not, space-separated
    std::vector<std::pair<std::string, std::uint64_t>> handler_runs;  // every handler and how often it ran
    std::string failure;              // what broke, where, and the steps before it
};

// Plays `options.events` events of `game` and stops at the first broken
// invariant, crash of a handler or run-time error of the game.
SoakResult run_soak(const ScreenCatalog& game, const SoakOptions& options);

} // namespace valdrin::soak
