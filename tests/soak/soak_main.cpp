// valdrin-soak [--seed N] [--events N] [--trace] [--one-game] [--counts]
// [--files DIR]: a monkey plays the whole game headless in virtual time and
// checks the game after every event (see monkey.h); --counts lists how
// often each handler ran. It prints its seed first; on a failure it
// prints the seed, the event and the steps before it, and exits 1. The same
// seed and at least as many events play the same game again.
//
// The suite runs a short soak (ctest -R soak). The long one, on demand:
//
//     cmake --build build --target valdrin-soak -j2
//     build/tests/soak/valdrin-soak --events 1000000
//
// without --seed a new seed is drawn; give --seed to replay one.
#include "monkey.h"
#include "screens/screens.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#ifndef VALDRIN_SOAK_FILES
#define VALDRIN_SOAK_FILES ""
#endif

namespace {

constexpr const char* kUsage = "usage: valdrin-soak [--seed N] [--events N] [--trace] [--one-game] [--counts] [--files DIR]\n";

bool read_count(const char* text, std::uint64_t& out)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-')
        return false;
    out = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    valdrin::soak::SoakOptions options;
    bool counts = false;
    options.seed = std::random_device {}();
    options.files_dir = VALDRIN_SOAK_FILES;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
            if (!read_count(argv[++i], options.seed)) {
                std::cerr << "valdrin-soak: --seed wants a whole number, not '" << argv[i] << "'\n";
                return 2;
            }
        } else if (std::strcmp(argv[i], "--events") == 0 && has_value) {
            if (!read_count(argv[++i], options.events)) {
                std::cerr << "valdrin-soak: --events wants a whole number, not '" << argv[i] << "'\n";
                return 2;
            }
        } else if (std::strcmp(argv[i], "--one-game") == 0) {
            options.one_game = true;
        } else if (std::strcmp(argv[i], "--counts") == 0) {
            counts = true;
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            options.trace = true;
        } else if (std::strcmp(argv[i], "--files") == 0 && has_value) {
            options.files_dir = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "valdrin-soak: unexpected argument '" << argv[i] << "'\n" << kUsage;
            return 2;
        }
    }

    std::cout << "valdrin-soak: seed " << options.seed << ", " << options.events << " events" << std::endl;
    const auto started = std::chrono::steady_clock::now();
    const valdrin::soak::SoakResult result = valdrin::soak::run_soak(valdrin::screens::game_catalog(), options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "valdrin-soak: " << result.events << " events in " << result.games << " games, "
              << result.virtual_ms / 1000 << " s of game time, in " << seconds << " s; peak memory "
              << usage.ru_maxrss / 1024 << " MiB\n"
              << "valdrin-soak: handlers run " << result.handlers_run << " of " << result.handlers_total << '\n';
    if (counts)
        for (const auto& [handler, runs] : result.handler_runs)
            std::cout << "  " << handler << ' ' << runs << '\n';
    if (!result.never_run.empty())
        std::cout << "valdrin-soak: never run: " << result.never_run << '\n';
    if (!result.passed) {
        std::cerr << "valdrin-soak: seed " << options.seed << ' ' << result.failure;
        return 1;
    }
    std::cout << "valdrin-soak: passed (seed " << options.seed << ")\n";
    return 0;
}
