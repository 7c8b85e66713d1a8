// valdrin-display-lists DIR: writes DIR/SCREEN.txt for every screen of the
// game, the display list its window shows as laid out, before any handler
// runs: drawn at scale 1 with the headless back end's fixed text sizes and
// pictures as big as their widgets ask.
#include "platform/headless/headless.h"
#include "runtime/draw_screen.h"
#include "screens/screens.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace valdrin;
    if (argc != 2) {
        std::cerr << "usage: valdrin-display-lists DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const headless::FixedTextMeasure text;
    const headless::FittingPictures pictures;
    const DrawContext context { text, pictures, 1.0f };
    const ScreenCatalog& catalog = screens::game_catalog();
    for (const std::string_view name : catalog.names()) {
        Screen screen(*catalog.find(name));
        std::ofstream out(dir / (std::string(name) + ".txt"), std::ios::binary);
        out << to_text(draw_screen(screen, context));
        if (!out) {
            std::cerr << "valdrin-display-lists: cannot write " << (dir / name).string() << ".txt\n";
            return 1;
        }
    }
    return 0;
}
