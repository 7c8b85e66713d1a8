// valdrin-scenario SCRIPT... [--trace FILE] [--files DIR]: plays scenario
// scripts against the game in virtual time and says whether every
// expectation held. Several scripts (without a trace) are played one after
// the other in the one process, as a benchmark of replay speed does.
#include "app/scenario.h"
#include "screens/screens.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

int play(const char* script_path, const char* trace_path, const char* pointer_dir)
{
    std::ifstream script(script_path);
    if (!script) {
        std::cerr << "valdrin-scenario: cannot read " << script_path << '\n';
        return 2;
    }
    valdrin::Trace trace;
    if (trace_path && !trace.open(trace_path)) {
        std::cerr << "valdrin-scenario: cannot write the trace " << trace_path << " (" << trace.error() << ")\n";
        return 2;
    }
    valdrin::ScenarioOptions options;
    options.trace = &trace;
    if (pointer_dir)
        options.pointer_dir = pointer_dir;
    try {
        return valdrin::run_scenario(valdrin::screens::game_catalog(), script, script_path, std::cerr, options);
    } catch (const std::exception& e) {
        std::cerr << "valdrin-scenario: " << e.what() << '\n';
        return 2;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> scripts;
    const char* trace_path = nullptr;
    const char* pointer_dir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc)
            trace_path = argv[++i];
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            pointer_dir = argv[++i];
        else if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << "usage: valdrin-scenario SCRIPT... [--trace FILE] [--files DIR]\n"
                         "Plays each SCRIPT against the game in virtual time; exits 0 when every expectation held.\n";
            return 0;
        } else {
            scripts.push_back(argv[i]);
        }
    }
    if (scripts.empty() || (trace_path && scripts.size() > 1)) {
        std::cerr << "usage: valdrin-scenario SCRIPT [--trace FILE] [--files DIR]\n"
                     "       valdrin-scenario SCRIPT SCRIPT... [--files DIR]\n";
        return 2;
    }
    int worst = 0;
    for (const char* script_path : scripts)
        worst = std::max(worst, play(script_path, trace_path, pointer_dir));
    return worst;
}

