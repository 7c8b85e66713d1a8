// The two ways the game can go wrong.
//
// A ProgrammingError is a mistake in the game's own tables or handlers (a
// widget name that does not exist); tests and start-up catch it. A RunTimeFault
// is what the player would see as a fatal run-time error: a caption that is
// not a number, a result that is not finite. The event loop reports it in a
// message box and ends the game.
#pragma once

#include <stdexcept>
#include <string>

namespace valdrin {

struct ProgrammingError : std::logic_error {
    using std::logic_error::logic_error;
};

struct RunTimeFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A kept game that cannot be brought back: the text is damaged, from a
// version this game cannot read, or names what the game does not have.
struct SnapshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace valdrin
