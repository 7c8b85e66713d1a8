// How the game begins on the desktop: where the player left it, or anew.
#pragma once

#include "app/session_file.h"
#include "runtime/runtime.h"

#include <string_view>

namespace valdrin::app {

// The kept session brought back, when there is one and the player did not
// ask for a new game. One that cannot be brought back (damaged, from a
// version this game cannot read, naming what the game does not have) is
// said in one line and moved aside, and a new game begins from
// `first_screen`, as it does without a session.
void begin_game(Runtime& rt, SessionFile* session, bool new_game, std::string_view first_screen = "start1");

} // namespace valdrin::app
