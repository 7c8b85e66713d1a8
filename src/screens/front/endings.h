// What the victory and game-over screens share: opening the five worlds on
// the hub again after the last mission.
#pragma once

#include "runtime/runtime.h"

#include <string_view>

namespace valdrin::screens {

// Each world button is enabled again and captioned with its world's short
// name, whatever it showed; the rest of the hub stays as it is, so a world
// completed again pays its bonus again but the all-worlds bonus does not come
// back.
inline void reopen_the_worlds(Runtime& rt)
{
    struct Reopened {
        std::string_view button;
        std::string_view caption;
    };
    static constexpr Reopened kWorlds[] = {
        { "Command1", "ALIEN" },
        { "Command2", "WATER" },
        { "Command3", "FOREST" },
        { "Command4", "SWAMP" },
        { "Command5", "ANIMAL" },
    };
    for (const auto& [button, caption] : kWorlds) {
        WidgetRef world = rt.widget("vyber", button);
        world.set_enabled(true);
        world.set_caption(caption);
    }
}

} // namespace valdrin::screens
