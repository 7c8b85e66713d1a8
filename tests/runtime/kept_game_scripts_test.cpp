// A kept game comes back exactly, and a paused one goes on exactly: every
// scenario script of the suite is played once straight through, and again
// with the game kept and brought back into a fresh runtime, or paused for a
// minute, at points along the way (with a message box open, in the middle
// of countdowns and of the flyer's flight, with credit makers running and
// weapon pointers set, wherever the scripts go). The trace of both must be
// the same, byte for byte, but for the pause's own lines.
#include "app/scenario.h"
#include "runtime/trace.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace valdrin {
namespace {

namespace fs = std::filesystem;

// How many evenly spread points of each script the game is kept at, beside
// every point where a message box is open.
constexpr std::size_t kSpreadCuts = 8;

std::vector<fs::path> all_scripts()
{
    std::vector<fs::path> scripts;
    for (const char* root : { VALDRIN_SOURCE_TESTS, VALDRIN_BINARY_TESTS })
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".scn")
                scripts.push_back(entry.path());
    std::ranges::sort(scripts);
    return scripts;
}

std::vector<std::string> read_lines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool is_command(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] != '#';
}

bool closes_box(const std::string& line)
{
    return line.find("msgbox ok") != std::string::npos && is_command(line);
}

// Line indexes before which the game is kept and brought back.
std::set<std::size_t> cut_points(const std::vector<std::string>& lines)
{
    std::vector<std::size_t> commands;
    std::set<std::size_t> cuts;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (is_command(lines[i])) {
            commands.push_back(i);
            if (closes_box(lines[i]))
                cuts.insert(i);
        }
    for (std::size_t k = 0; k < kSpreadCuts && !commands.empty(); ++k)
        cuts.insert(commands[k * commands.size() / kSpreadCuts]);
    cuts.insert(lines.size());
    return cuts;
}

struct Played {
    int status;
    std::string report;
    std::vector<std::string> trace;
};

Played play(const std::vector<std::string>& lines, const std::string& name)
{
    std::ostringstream text;
    for (const std::string& line : lines)
        text << line << '\n';
    std::istringstream script(text.str());
    Trace trace;
    trace.keep_in_memory();
    std::ostringstream report;
    const int status = run_scenario(screens::game_catalog(), script, name, report,
        { .trace = &trace, .pointer_dir = VALDRIN_FILES_DIR });
    return { status, report.str(), trace.kept_lines() };
}

// The script with `inserted` before line `cut`.
std::vector<std::string> with_lines(
    const std::vector<std::string>& lines, std::size_t cut, std::initializer_list<std::string> inserted)
{
    std::vector<std::string> out(lines.begin(), lines.begin() + std::ptrdiff_t(cut));
    out.insert(out.end(), inserted);
    out.insert(out.end(), lines.begin() + std::ptrdiff_t(cut), lines.end());
    return out;
}

void expect_same_trace(const std::vector<std::string>& straight, const std::vector<std::string>& broken_off)
{
    const auto [a, b] = std::ranges::mismatch(straight, broken_off);
    EXPECT_TRUE(a == straight.end() && b == broken_off.end())
        << "first difference at trace line " << (a - straight.begin()) + 1
        << "\n  straight:     " << (a == straight.end() ? "(end)" : *a)
        << "\n  broken off:   " << (b == broken_off.end() ? "(end)" : *b);
}

class Scripts : public testing::TestWithParam<fs::path> { };

TEST_P(Scripts, AKeptGameComesBackAsIfNeverInterrupted)
{
    const fs::path& path = GetParam();
    const std::vector<std::string> lines = read_lines(path);
    const Played straight = play(lines, path.string());
    ASSERT_EQ(straight.status, 0) << straight.report;
    const std::string kept = (fs::path(testing::TempDir()) / ("kept-" + path.stem().string() + ".json")).string();

    for (const std::size_t cut : cut_points(lines)) {
        SCOPED_TRACE("kept before line " + std::to_string(cut + 1) + " of " + path.string());
        const Played resumed
            = play(with_lines(lines, cut, { "save \"" + kept + "\"", "restore \"" + kept + "\"" }), path.string());
        ASSERT_EQ(resumed.status, 0) << resumed.report;
        expect_same_trace(straight.trace, resumed.trace);
    }
    fs::remove(kept);
}

TEST_P(Scripts, APausedGameGoesOnWithTheTimeItHadLeft)
{
    const fs::path& path = GetParam();
    const std::vector<std::string> lines = read_lines(path);
    const Played straight = play(lines, path.string());
    ASSERT_EQ(straight.status, 0) << straight.report;

    for (const std::size_t cut : cut_points(lines)) {
        SCOPED_TRACE("paused before line " + std::to_string(cut + 1) + " of " + path.string());
        Played paused = play(with_lines(lines, cut, { "pause", "wait 60000", "resume" }), path.string());
        ASSERT_EQ(paused.status, 0) << paused.report;
        std::erase_if(paused.trace, [](const std::string& line) {
            return line.find("\"ev\":\"pause\"") != std::string::npos
                || line.find("\"ev\":\"resume\"") != std::string::npos;
        });
        expect_same_trace(straight.trace, paused.trace);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScript, Scripts, testing::ValuesIn(all_scripts()),
    [](const testing::TestParamInfo<fs::path>& info) {
        std::string name = fs::relative(info.param.parent_path(), info.param.parent_path().parent_path()).string()
            + "_" + info.param.stem().string();
        std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
} // namespace valdrin
