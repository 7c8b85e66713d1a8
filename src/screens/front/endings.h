// What the victory and game-over screens share: opening the five worlds on
// the hub again after the last mission.
#pragma once

#include "runtime/runtime.h"
#include "screens/worlds/world_list.h"

#include <string_view>

namespace valdrin::screens {

// Each world button is enabled again and captioned with its world's short
// name, whatever it showed; the rest of the hub stays as it is, so a world
// completed again pays its bonus again but the all-worlds bonus does not come
// back.
inline void reopen_the_worlds(Runtime& rt)
{
    static constexpr auto kButtons = hub_order();
    for (const WorldEntry& world : kButtons) {
        WidgetRef button = rt.widget("vyber", world.hub_button);
        button.set_enabled(true);
        button.set_caption(world.hub_caption);
    }
}

} // namespace valdrin::screens
