// Every screen the game is built from. Each screen file defines its layout
// and handlers and exports one definition here.
#pragma once

#include "runtime/catalog.h"
#include "runtime/layout.h"

namespace valdrin::screens {

const ScreenDefinition& start1();
const ScreenDefinition& Menu();
const ScreenDefinition& info();
const ScreenDefinition& INTRO();
const ScreenDefinition& autodestruction();
const ScreenDefinition& win();
const ScreenDefinition& Failed();
const ScreenDefinition& vyber();
const ScreenDefinition& vybguner();
const ScreenDefinition& difficult();
const ScreenDefinition& Pass();
const ScreenDefinition& Alien();
const ScreenDefinition& water();
const ScreenDefinition& Animal();
const ScreenDefinition& swamp();
const ScreenDefinition& forest();

// The catalogue of every screen built so far, checked.
const ScreenCatalog& game_catalog();

} // namespace valdrin::screens
