/*
 * Starts a run from the kept session unless a new game was asked for; a session that restore
 * rejects is set aside with its reason, and the game starts from first_screen.
 */
#include "resume.h"

namespace valdrin::app {

void begin_game(Runtime& rt, SessionFile* session, bool new_game, std::string_view first_screen)
{
    if (session && !new_game)
        if (const std::optional<std::string> kept = session->load()) {
            try {
                rt.restore(*kept);
                return;
            } catch (const SnapshotError& e) {
                session->set_aside(std::string("cannot be brought back: ") + e.what());
            }
        }
    rt.start(first_screen);
}

} // namespace valdrin::app
