// The five worlds as the rest of the game walks them: the screen, the hub
// button that shows it and the short name that button shows once the worlds
// open again. Screens that write to every world do so in this order; the hub
// buttons come in another order (see `hub_order`).
#pragma once

#include <array>
#include <string_view>

namespace valdrin::screens {

struct WorldEntry {
    std::string_view screen;       // the world's screen, as other screens reach it
    std::string_view hub_button;   // vyber's button that shows it, and that "COMPLETE" disables
    std::string_view hub_caption;  // that button's caption when the worlds are reopened
};

inline constexpr std::array<WorldEntry, 5> kWorlds { {
    { "Alien", "Command1", "ALIEN" },
    { "water", "Command2", "WATER" },
    { "Animal", "Command5", "ANIMAL" },
    { "swamp", "Command4", "SWAMP" },
    { "forest", "Command3", "FOREST" },
} };

// The world of that name; a name that is no world does not compile where it
// is used in a constant.
constexpr const WorldEntry& world_entry(std::string_view screen)
{
    for (const WorldEntry& w : kWorlds)
        if (w.screen == screen)
            return w;
    throw "no such world";
}

// The worlds in the order of their hub buttons, Command1 first.
constexpr std::array<WorldEntry, 5> hub_order()
{
    std::array<WorldEntry, 5> sorted = kWorlds;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j].hub_button < sorted[j - 1].hub_button; --j)
            std::swap(sorted[j], sorted[j - 1]);
    return sorted;
}

} // namespace valdrin::screens
