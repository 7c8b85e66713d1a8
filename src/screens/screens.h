// Every screen the game is built from. A screen is one file under
// src/screens that defines `const ScreenDefinition& NAME()` (its layout
// beside its handlers) and one line in this list; the build picks up the file.
#pragma once

#include "runtime/catalog.h"
#include "runtime/layout.h"

// SCREEN(name) once for each screen, in the order the player meets them.
#define VALDRIN_SCREENS(SCREEN) \
    SCREEN(start1) \
    SCREEN(Menu) \
    SCREEN(info) \
    SCREEN(INTRO) \
    SCREEN(autodestruction) \
    SCREEN(win) \
    SCREEN(Failed) \
    SCREEN(vyber) \
    SCREEN(vybguner) \
    SCREEN(difficult) \
    SCREEN(Pass) \
    SCREEN(Alien) \
    SCREEN(water) \
    SCREEN(Animal) \
    SCREEN(swamp) \
    SCREEN(forest) \
    SCREEN(mise1) \
    SCREEN(mise2) \
    SCREEN(mise3) \
    SCREEN(Match) \
    SCREEN(Shop) \

namespace valdrin::screens {

#define VALDRIN_DECLARE_SCREEN(name) const ScreenDefinition& name();
VALDRIN_SCREENS(VALDRIN_DECLARE_SCREEN)
#undef VALDRIN_DECLARE_SCREEN

// The catalogue of every screen in the list, checked.
const ScreenCatalog& game_catalog();

} // namespace valdrin::screens
