/*
 * Builds the game's screen catalogue once, on first call, adding each listed screen in list order.
 */
#include "screens.h"

namespace valdrin::screens {

const ScreenCatalog& game_catalog()
{
    static const ScreenCatalog catalog = [] {
        ScreenCatalog c;
#define VALDRIN_ADD_SCREEN(name) c.add(name());
        VALDRIN_SCREENS(VALDRIN_ADD_SCREEN)
#undef VALDRIN_ADD_SCREEN
        return c;
    }();
    return catalog;
}

} // namespace valdrin::screens
