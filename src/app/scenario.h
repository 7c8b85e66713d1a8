// The scenario runner: plays a script of player actions and expectations
// against the whole game on the headless back end, in virtual time.
//
// One command per line; `#` starts a comment; strings are in double quotes
// with \" and \\ escapes:
//   wait MS                          advance the clock, delivering every tick
//   click SCREEN.WIDGET              a left click on the widget's centre
//   move SCREEN.WIDGET               the pointer moves over the widget
//   tab SCREEN.WIDGET "CAPTION"      a left click on the tab of that caption
//   type SCREEN.WIDGET "TEXT"        typed into the text box, one character at a time
//   key SCREEN KEY                   Return, Escape, Tab, space, BackSpace, Delete,
//                                    Left, Right, Home, End, Insert, and a, c, v, x
//                                    (with ctrl); held keys before it: shift+Left,
//                                    ctrl+a, ctrl+shift+Right
//   close SCREEN                     the window's close button
//   msgbox ok                        closes the open message box
//   set SCREEN.WIDGET.PROP "VALUE"   a handler's write
//   show SCREEN                      a handler's Show
//   expect SCREEN.WIDGET.PROP "VALUE"   (a tab strip's Tab is the selected tab's caption,
//                                    a text box's selection is SelText)
//   expect SCREEN state absent|hidden|visible
//   expect SCREEN.MousePointer "N" / expect SCREEN.MouseIcon "FILE"
//   expect msgbox "TITLE" "PROMPT" / expect no msgbox
//   expect sound SCREEN.PLAYER "FILE" / expect sound SCREEN.PLAYER none
//   expect ended
//   pause / resume                   the player pauses the game and goes on
//   save FILE                        keeps the whole game in FILE
//   restore FILE                     the game kept in FILE replaces the one being played,
//                                    as a player's next start would bring it back
#pragma once

#include "runtime/catalog.h"
#include "runtime/trace.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace valdrin {

class Runtime;

struct ScenarioOptions {
    Trace* trace { nullptr };
    std::string pointer_dir {};  // where pointer files are found
    // Called with the game as a script that held left it (snapshot tests
    // draw its screens).
    std::function<void(Runtime&)> at_end {};
};

// Runs the script; returns 0 when every expectation held, otherwise writes
// the failing line, what was expected and what was found to `report` and
// returns 1.
int run_scenario(const ScreenCatalog& catalog, std::istream& script, const std::string& script_name,
    std::ostream& report, const ScenarioOptions& options = {});

} // namespace valdrin
