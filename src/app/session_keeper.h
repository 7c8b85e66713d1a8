// The player's session: the last state of the game in which the hub was
// present, kept for the next start to resume. It is kept every 30 seconds
// of play while the hub is there, and at once, as it stood just before,
// when an action of the player takes the hub away or ends the program, so
// that closing the hub (which ends the game, as it always has), a killed
// program or a power cut lose at most 30 seconds. Starting over from the
// game's last screen ("Play this game again") forgets it.
//
// Where the text goes is the caller's: a file on the desktop, the page's
// storage in a browser.
#pragma once

#include "runtime/runtime.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace valdrin {

class SessionKeeper final : public GameKeeper {
public:
    static constexpr Millis kEvery = 30000;

    struct Store {
        std::function<void(std::string_view kept)> keep;
        std::function<void()> forget;
    };
    explicit SessionKeeper(Store store, Millis every = kEvery);

    void before_action(const Runtime& rt, const PlayerAction& action) override;
    void after_action(const Runtime& rt, const PlayerAction& action) override;
    std::optional<Millis> between_events(const Runtime& rt) override;
    // Keeps the game as it stands, if the hub is there: for a page being
    // hidden, which may be the last the page hears before it is closed.
    void keep_now(const Runtime& rt);

private:
    Store m_store;
    Millis m_every;
    // The game as it stood before the action under way, while the hub is there.
    std::optional<std::string> m_before;
    // The time played when the game was last kept, or since when the hub has been there.
    std::optional<Millis> m_since;
};

} // namespace valdrin
