// Screens made for testing the windows: every widget kind in its states.
// They borrow the game's screen names (a catalogue takes no others) but
// nothing else of the game.
#pragma once

#include "runtime/catalog.h"

namespace valdrin::sdl_test {

// "start1": every widget kind; "Pass": a text box with text and buttons to
// press; "Shop": a tab strip with three pages; "vyber": a custom pointer
// and a button that opens a message box.
const ScreenCatalog& test_catalog();

} // namespace valdrin::sdl_test
