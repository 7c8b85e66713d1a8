#include "session_keeper.h"

namespace valdrin {

namespace {

// The hub: while it is present, the game holds progress worth keeping.
constexpr std::string_view kHub = "vyber";

// "Play this game again" on the game's last screen: the player starts over.
bool starts_over(const PlayerAction& action)
{
    return action.window == "Failed" && action.widget == "Command1";
}

bool hub_present(const Runtime& rt)
{
    return !rt.ended() && rt.find(kHub) != nullptr;
}

} // namespace

SessionKeeper::SessionKeeper(Store store, Millis every)
    : m_store(std::move(store))
    , m_every(every)
{
}

void SessionKeeper::before_action(const Runtime& rt, const PlayerAction&)
{
    m_before.reset();
    if (hub_present(rt))
        m_before = rt.save();
}

void SessionKeeper::after_action(const Runtime& rt, const PlayerAction& action)
{
    std::optional<std::string> before = std::move(m_before);
    m_before.reset();
    if (starts_over(action) && !hub_present(rt)) {
        m_since.reset();
        if (m_store.forget)
            m_store.forget();
        return;
    }
    if (before && !hub_present(rt)) {
        m_since.reset();
        if (m_store.keep)
            m_store.keep(*before);
    }
}

std::optional<Millis> SessionKeeper::between_events(const Runtime& rt)
{
    if (!hub_present(rt)) {
        m_since.reset();
        return std::nullopt;
    }
    // The game's time stands while it is paused, and so does nothing to keep.
    if (rt.paused() || rt.busy())
        return std::nullopt;
    const Millis t = rt.played();
    if (!m_since)
        m_since = t;
    if (t - *m_since >= m_every) {
        if (m_store.keep)
            m_store.keep(rt.save());
        m_since = t;
    }
    return *m_since + m_every - t;
}

void SessionKeeper::keep_now(const Runtime& rt)
{
    if (!hub_present(rt) || rt.busy())
        return;
    if (m_store.keep)
        m_store.keep(rt.save());
    m_since = rt.played();
}

} // namespace valdrin
