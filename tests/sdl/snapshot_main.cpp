// valdrin-snapshot: draws the snapshots of a table (such as
// tests/sdl/snapshots.txt) and checks them against their reference pictures
// in REFERENCES, or writes new references there.
//
//   valdrin-snapshot TABLE REFERENCES [--assets DIR] [--only NAME] --check --out DIR
//   valdrin-snapshot TABLE REFERENCES [--assets DIR] [--only NAME] --update
//
// --assets names the game's assets folder (pictures and files); by default
// that of the source tree it was built from.
#include "snapshot.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

// Exits with 0 when every selected snapshot was drawn and then matched or written, 1 when any
// failed, and 2 on a bad command line or when SDL or SDL_ttf cannot start.
int main(int argc, char** argv)
{
    // Positional arguments in the order given: exactly two are required, the first read as the
    // table and the second as the references folder.
    std::vector<std::string> places;  // the table and the references folder
    std::string assets = VALDRIN_ASSET_DIR;
    std::string only;
    std::string out = ".";
    bool update = false;
    bool check = false;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value flag takes the next argument only when there is one. A "--assets" given last has
        // no value, so it falls through to the final branch and asks for the usage text, as any
        // unknown "--" word does.
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--update")
            update = true;
        else if (arg == "--check")
            check = true;
        else if (!arg.starts_with("--"))
            places.push_back(arg);
        else
            usage = true;
    }
    if (usage || places.size() != 2) {
        std::cerr << "usage: valdrin-snapshot TABLE REFERENCES [--assets DIR] [--only NAME] "
                     "(--check --out DIR | --update)\n";
        return 2;
    }
    const std::string& table = places[0];
    const std::string& references = places[1];
    // Equal flags mean both or neither were given, and exactly one mode is required.
    if (update == check) {
        std::cerr << "valdrin-snapshot: say --check or --update\n";
        return 2;
    }
    // Drawn without a display, exactly as on one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The driver variable and these hints must be set before SDL_Init, which reads them when video
    // starts; set afterwards, they would not affect the windows drawn here.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::cerr << "valdrin-snapshot: SDL: " << SDL_GetError() << '\n';
        return 2;
    }
    // failures counts each snapshot that could not be drawn, written, read or matched, plus a
    // table that fails to parse. done counts the snapshots selected, whatever became of them.
    int failures = 0;
    int done = 0;
    try {
        const auto specs = valdrin::sdl_test::read_snapshot_table(table);
        for (const auto& spec : specs) {
            // With --only, every other row is skipped. done stays 0 if no row has that name, and
            // this is reported after the loop.
            if (!only.empty() && spec.name != only)
                continue;
            ++done;
            const std::string reference = references + "/" + spec.name + ".png";
            valdrin::sdl::SurfacePtr actual;
            // A snapshot that cannot be drawn is counted, and the run moves on to the next row
            // instead of stopping.
            try {
                actual = valdrin::sdl_test::render_snapshot(spec, assets);
            } catch (const std::exception& e) {
                std::cerr << spec.name << ": " << e.what() << '\n';
                ++failures;
                continue;
            }
            if (update) {
                if (IMG_SavePNG(actual.get(), reference.c_str()) != 0) {
                    std::cerr << spec.name << ": cannot write " << reference << ": " << IMG_GetError() << '\n';
                    ++failures;
                } else {
                    std::cout << "wrote " << reference << " (" << actual->w << "x" << actual->h << ")\n";
                }
                continue;
            }
            // Creating the folder can throw std::filesystem::filesystem_error. The outer catch
            // then reports it and ends the whole run, not just this snapshot.
            std::filesystem::create_directories(out);
            const std::string actual_path = out + "/" + spec.name + ".png";
            // The drawn picture is saved before the reference is loaded, so it is on disk to look
            // at even when no reference exists yet.
            IMG_SavePNG(actual.get(), actual_path.c_str());
            valdrin::sdl::SurfacePtr expected(IMG_Load(reference.c_str()));
            if (!expected) {
                std::cerr << spec.name << ": no reference picture " << reference
                          << " (write it with --update, then look at it)\n";
                ++failures;
                continue;
            }
            // The diff surface has the drawn picture's size. compare_pictures is given it to paint
            // into, and it is written out only when both pictures had the same size.
            valdrin::sdl::SurfacePtr diff(
                SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_ARGB8888));
            // Acceptable means the same size and at most one pixel in a thousand off. For 640 by
            // 480, which is 307200 pixels, up to 307 may differ by more than 24 in a channel.
            const auto c = valdrin::sdl_test::compare_pictures(*actual, *expected, 24, diff.get());
            if (!c.acceptable()) {
                const std::string diff_path = out + "/" + spec.name + ".diff.png";
                if (c.same_size)
                    IMG_SavePNG(diff.get(), diff_path.c_str());
                std::cerr << spec.name << ": differs from " << reference << ": "
                          << (c.same_size ? std::to_string(c.differing) + " of " + std::to_string(c.total)
                                      + " pixels (worst channel difference " + std::to_string(c.worst) + ")"
                                          : "sizes " + std::to_string(actual->w) + "x" + std::to_string(actual->h)
                                      + " and " + std::to_string(expected->w) + "x" + std::to_string(expected->h))
                          << "; drawn now: " << actual_path << (c.same_size ? ", differences: " + diff_path : "")
                          << '\n';
                ++failures;
            } else {
                std::cout << spec.name << ": matches (" << c.differing << " pixels off)\n";
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "valdrin-snapshot: " << e.what() << '\n';
        failures++;
    }
    // Checked after the loop, so that a name matching no row fails the run instead of passing with
    // nothing checked.
    if (done == 0 && !only.empty()) {
        std::cerr << "valdrin-snapshot: no snapshot named " << only << '\n';
        failures++;
    }
    TTF_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
