/*
 * Plays the game with a seeded pseudo-random player for a set number of events, and checks after
 * every step, and while each message box waits, that the game's invariants still hold. Monkey
 * copies each screen definition and wraps every handler, so that each run is counted, named in the
 * step log and checked for whether it may run at all. run loops over play_step and check_all, and
 * starts a fresh test::Harness game whenever there is none, the last one has ended or its trace
 * has grown too long. A broken invariant is thrown as Broken and becomes a report of the last
 * steps, with a command line that replays the run.
 */
#include "monkey.h"

#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "screens/worlds/world_list.h"
#include "support/harness.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace valdrin::soak {

namespace {

// SplitMix64: the same numbers from the same seed with every compiler and
// standard library, which the standard distributions do not promise.
class Dice {
public:
    // The whole sequence follows from the seed, so the same seed and event count replay the same
    // run, which the report's replay line relies on.
    explicit Dice(std::uint64_t seed) : m_state(seed) { }

    // Each call adds a fixed constant to the state and mixes the result with shifts and
    // multiplies. Unsigned arithmetic wraps modulo 2^64, so the sums and products stay well
    // defined.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a value in [0, n). An n of 0 gives 0 rather than dividing by zero.
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
    // Inclusive at both ends.
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + std::int64_t(below(std::uint64_t(hi - lo + 1))); }
    // percent(40) is true when below(100) gives 0 to 39, which is 40 times in 100 on average.
    bool percent(int p) { return below(100) < std::uint64_t(p); }
    // Every call site in this file makes sure the container is not empty before it picks.
    template <typename T> const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& a) { return a[below(N)]; }

private:
    // Advanced once on every call of next.
    std::uint64_t m_state;
};

// An invariant that no longer holds.
struct Broken {
    // Thrown by the checks and by wrapped handlers; run catches it and puts what into the failure
    // report.
    std::string what;
};

// The step log holds at most this many lines. log_step drops the oldest line when the log is full,
// so a report shows the last 30 steps.
constexpr std::size_t kStepsKept = 30;
// Handlers named in one step's line of the log; a long wait runs thousands.
constexpr int kHandlersNamed = 8;
// A player who has filled the text box this far clears it rather than type on.
constexpr std::size_t kFullTextBox = 64 * 1024;
// The game's own strings (captions, file names) never grow with play; a
// generous bound catches one that does.
constexpr std::size_t kCaptionBytes = 64 * 1024;
// A game whose kept trace passes this many lines gives way to a new one.
constexpr std::size_t kTraceLinesKept = 100000;

// The keys the player may press, each with the name the step log shows for it.
constexpr std::array<std::pair<Key, std::string_view>, 15> kKeys { {
    { Key::Return, "Return" }, { Key::Escape, "Escape" }, { Key::Tab, "Tab" }, { Key::Space, "space" },
    { Key::BackSpace, "BackSpace" }, { Key::Delete, "Delete" }, { Key::Left, "Left" }, { Key::Right, "Right" },
    { Key::Home, "Home" }, { Key::End, "End" }, { Key::Insert, "Insert" }, { Key::A, "a" }, { Key::C, "c" },
    { Key::V, "v" }, { Key::X, "x" },
} };

// What a player who knows the game might type on the password screen,
// beside the noise: each password in one or more of its accepted forms, and
// two near misses.
constexpr std::array<std::string_view, 14> kPasswords {
    "Ohdkm Fluyqxwc", "miqml ybxcohgq", "BIYVRJ IGHTCXFP", "Lumora", "daxeq gmcuaguw", "Hisdgc Dddzmbyd",
    "Ktw Htwlasbq", "ktw htwlasbq", "KTW HTWLASBQ", "lumora", "Daxeq Gmcuaguw", "Biyvrj Ightcxfp",
    "Ktw Htwlasbq ", "ktw Htwlasbq",
};

// Text beyond ASCII: accents, other scripts, four-byte characters,
// combining marks, invisible and right-to-left characters.
constexpr std::array<std::string_view, 14> kWideText {
    "é", "Vzdát se", "věnuji", "Žluťoučký kůň", "中文", "日本語", "😀", "𝄞", "e\u0301", "\u200b", "\ufeff",
    "שלום", "Ωμέγα", "ﬁ",
};

// Quotes text for the log with json_quote, cut to limit bytes. Longer text gets its full size
// appended: a 3000-byte paste shows its first 40 bytes and then "... (3000 bytes)".
std::string printable(std::string_view text, std::size_t limit = 40)
{
    std::string out = json_quote(text.substr(0, limit));
    if (text.size() > limit)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Allows an optional leading minus followed by one or more digits. "-12" and "0" pass; "", "-",
// "1.5" and " 3" do not.
bool whole_number(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes a twips point as "(x,y)" using twips_text.
std::string point_text(Twips x, Twips y) { return "(" + twips_text(x) + "," + twips_text(y) + ")"; }

// One soak run: the wrapped catalogue, the dice, the game being played, and the counters and step
// log that the checks and the report read.
class Monkey {
public:
    // Handlers are wrapped only once. Every game of the run uses the same catalogue, so the run
    // counts add up across games.
    Monkey(const ScreenCatalog& game, const SoakOptions& options)
        : m_options(options)
        , m_dice(options.seed)
    {
        wrap_handlers(game);
    }

    // Runs until the event budget is spent or an invariant breaks. The result comes back either
    // way, with failure left empty on a pass.
    SoakResult run()
    {
        SoakResult result;
        try {
            // in_message_box also raises m_events, so events spent inside boxes count toward the
            // budget. A box closes itself once the budget is reached, so that the step can return.
            while (m_events < m_options.events) {
                // An ended game cannot take more steps. A game whose trace has passed
                // kTraceLinesKept is replaced, so the memory the trace uses stays bounded.
                if (!m_game || m_game->rt.ended() || trace_full())
                    new_game();
                play_step();
                check_all();
            }
        } catch (const Broken& broken) {
            // A Broken from a check or a wrapped handler gives the report its message as it
            // stands.
            result.failure = report(broken.what);
        } catch (const std::exception& e) {
            // Any other exception that comes out of the game is reported as well.
            result.failure = report(std::string("the game threw: ") + e.what());
        }
        result.passed = result.failure.empty();
        result.events = m_events;
        result.games = m_games;
        // The virtual time of finished games, banked in m_virtual_ms, plus the current game's
        // clock.
        result.virtual_ms = m_virtual_ms + (m_game ? m_game->clock.now() : 0);
        result.handlers_total = int(m_handler_names.size());
        // Names and run counts share an index, set in wrap_handlers. handlers_run counts the
        // handlers that ran at least once; never_run lists the rest, separated by spaces.
        for (std::size_t i = 0; i < m_handler_names.size(); ++i) {
            result.handler_runs.emplace_back(m_handler_names[i], m_handler_runs[i]);
            if (m_handler_runs[i] > 0)
                ++result.handlers_run;
            else
                result.never_run += (result.never_run.empty() ? "" : " ") + m_handler_names[i];
        }
        // Whatever a failure left half done goes with the game, quietly.
        if (m_game)
            m_game->windows.on_message_box = nullptr;
        return result;
    }

private:
    // --- The game the monkey plays -------------------------------------------

    // The game's own screens with every handler wrapped, so that the monkey
    // sees each one run: what ran, and whether it may run at all.
    void wrap_handlers(const ScreenCatalog& game)
    {
        // Each screen in the catalogue gets a copy of its definition with wrapped handlers.
        // m_definitions keeps those copies alive for as long as the Monkey lives.
        for (const std::string_view name : game.names()) {
            auto definition = std::make_unique<ScreenDefinition>(*game.find(name));
            for (HandlerBinding& binding : definition->handlers) {
                // id indexes both m_handler_names and m_handler_runs, so the two vectors grow
                // together.
                const int id = int(m_handler_names.size());
                // Names take the form screen_widget_event, with the event written by to_string.
                m_handler_names.push_back(
                    std::string(name) + "_" + std::string(binding.widget) + "_" + std::string(to_string(binding.event)));
                m_handler_runs.push_back(0);
                // The wrapper captures this, so the wrapped catalogue must not be used after the
                // Monkey is gone. entering runs first and may throw Broken before the moved-in
                // original handler runs at all.
                binding.handler = [this, id, screen = name, widget = binding.widget, event = binding.event,
                                      inner = std::move(binding.handler)](Runtime& rt) {
                    entering(rt, id, screen, widget, event);
                    inner(rt);
                };
            }
            m_catalog.add(*definition);
            m_definitions.push_back(std::move(definition));
        }
    }

    // Replaces the current game, if there is one, with a new harness over the wrapped catalogue.
    void new_game()
    {
        // The old game's clock time is banked, and its message box callback cleared, before the
        // harness is destroyed.
        if (m_game) {
            m_virtual_ms += m_game->clock.now();
            m_game->windows.on_message_box = nullptr;
        }
        // Worked out before the reset, because it reads the old game; the log then says why the
        // game was replaced.
        const bool trace_was_full = m_game && !m_game->rt.ended() && trace_full();
        m_game.reset();
        // Tracing follows the trace option. Only a traced game fills trace_lines and so can become
        // trace_full.
        m_game = std::make_unique<test::Harness>(
            m_catalog, test::HarnessOptions { .tracing = m_options.trace ? test::Tracing::On : test::Tracing::Off });
        m_game->windows.pointer_dir = m_options.files_dir;
        // Each message box the game opens calls in_message_box, which plays on while the handler
        // that opened the box waits.
        m_game->windows.on_message_box = [this](const headless::MessageBoxRecord& box) { in_message_box(box); };
        // These counters index the new harness's own records of boxes, audio calls and trace
        // lines, so each one starts again from zero.
        m_boxes_closed = 0;
        m_audio_seen = 0;
        m_trace_seen = 0;
        m_open_sounds.clear();
        ++m_games;
        log_step(trace_was_full ? "new game: the last one's trace is full" : "new game");
        // check_all runs straight after start, so the invariants must hold as soon as the first
        // screen is loaded, before any step.
        m_game->rt.start();
        check_all();
    }

    // Only valid while m_game is set.
    Runtime& rt() { return m_game->rt; }

    // --- Steps -----------------------------------------------------------------

    void play_step()
    {
        // Each step counts as one event, however many handlers it sets off.
        ++m_events;
        // m_mood_left starts at 0, so the first step picks a mood. The player is eager 65 times in
        // 100, for 50 to 1000 steps; otherwise the player fools about for 20 to 300 steps.
        if (--m_mood_left <= 0) {
            m_eager = m_dice.percent(65);
            m_mood_left = m_eager ? m_dice.between(50, 1000) : m_dice.between(20, 300);
            log_step(m_eager ? "the player means business" : "the player fools about");
        }
        if (m_eager)
            act_eagerly();
        else
            act(false);
        // The platform delivers what fell due while the player was busy.
        rt().deliver_due_timers();
    }

    // The handler that opened the box waits here while the player does
    // other things, which the game must ignore, until the box is closed.
    void in_message_box(const headless::MessageBoxRecord& box)
    {
        // A box whose prompt starts with "Run-time error" fails the run at once.
        if (box.prompt.starts_with("Run-time error"))
            throw Broken { "run-time error: " + box.prompt };
        // m_box_open still being set means this box opened from inside another box's wait.
        if (m_box_open)
            throw Broken { "a second message box opened over " + printable(m_box_title) };
        // An empty owner is allowed; a named owner must be a screen that is shown.
        if (!box.owner.empty() && rt().state(box.owner) != ScreenState::Visible)
            throw Broken { "a message box stands over " + box.owner + ", which is not shown" };
        m_box_open = true;
        m_box_title = box.title;
        append_to_step("message box " + printable(box.title) + " " + printable(box.prompt));
        // Each pass checks the windows and the game state, then either ends the box or plays one
        // more action with in_box set. Leaving the loop returns to the harness, which counts as
        // the player closing the box.
        while (true) {
            check_windows();
            check_game_state();
            // While a box waits, the runtime must report that it is in a modal wait.
            if (!rt().in_modal())
                throw Broken { "a message box is open but the game does not wait for it" };
            // At the end of the run the box is closed, so that the game can
            // be put away.
            if (m_events >= m_options.events) {
                log_step("close the message box: the run is over");
                break;
            }
            // The player closes the box with odds of 40 in 100 on each pass, so a box lasts 2.5
            // passes on average.
            if (m_dice.percent(40)) {
                ++m_events;
                log_step("close the message box");
                break;
            }
            ++m_events;
            act(true);
        }
        // check_all compares m_boxes_closed with the harness's list of boxes, so every box that
        // opened must have come through here.
        m_box_open = false;
        ++m_boxes_closed;
    }

    // One event of the player's: a click, a pointer movement, a key, typing,
    // a tab, a window closed or a wait.
    void act(bool in_box)
    {
        // With no screen shown, the only thing a player can do is wait.
        const std::vector<Screen*> shown = shown_screens();
        if (shown.empty()) {
            wait();
            return;
        }
        Screen& s = front_screen_or_any(shown);
        // Roll bands: 0-29 click a widget, 30-34 click a point, 35-46 point at a widget, 47-49
        // point anywhere, 50-57 press a key, 58-63 type, 64-66 point into text, 67-69 switch tabs,
        // 70-71 close a window, 72 fill the clipboard, 73-74 click a centre. The rest wait, except
        // inside a box, where 85-99 click a widget.
        const int roll = int(m_dice.below(100));
        if (roll < 30)
            click_widget(s);
        else if (roll < 35)
            click_point(s);
        else if (roll < 47)
            move_over_widget(s);
        else if (roll < 50)
            move_point(s);
        else if (roll < 58)
            press_key(s);
        else if (roll < 64)
            type(s);
        else if (roll < 67)
            point_into_text(s);
        else if (roll < 70)
            switch_tab(s);
        else if (roll < 72)
            close_window(shown);
        else if (roll < 73)
            fill_clipboard();
        else if (roll < 75)
            click_any_centre(s);
        else if (in_box && roll >= 85)
            click_widget(s);  // clicks on the screens behind the box
        else
            wait();
    }

    // Stretches of purposeful play, without which the monkey would rarely
    // get past the first creature: it clicks what the window in front
    // offers, mostly the pictures, types passwords and waits only briefly.
    void act_eagerly()
    {
        // Same start as act: with no screen shown there is only a wait.
        const std::vector<Screen*> shown = shown_screens();
        if (shown.empty())
            return wait();
        // With 100 percent, this is the front window whenever it is a shown screen, and any shown
        // screen otherwise.
        Screen& front = front_screen_or_any(shown, 100);
        // A step just after typing is a short wait of 1 to 400 ms; exchange clears the flag as it
        // reads it.
        if (std::exchange(m_look_after_typing, false))
            return wait(m_dice.between(1, 400));
        // On a screen with a text box, 40 eager steps in 100 are typing, from the draw that
        // favours passwords.
        if (!widgets_of(front, WidgetKind::TextBox).empty() && m_dice.percent(40)) {
            m_look_after_typing = true;
            return type(front, true);
        }
        // 0-61 click with pictures counted four times, never on the Exit buttons; 62-69 point at a
        // widget; 70-74 switch tabs; 75-99 wait, 1 to 400 ms 80 times in 100 and 401 to 5000 ms
        // otherwise.
        const int roll = int(m_dice.below(100));
        if (roll < 62)
            click_widget(front, 4, Leaving::Never);
        else if (roll < 70)
            move_over_widget(front);
        else if (roll < 75)
            switch_tab(front);
        else
            wait(m_dice.percent(80) ? m_dice.between(1, 400) : m_dice.between(401, 5000));
    }

    // Each visible screen is looked up again by name, so the actions get a non-const Screen.
    std::vector<Screen*> shown_screens()
    {
        std::vector<Screen*> out;
        for (const Screen* s : rt().screens())
            if (s->visible())
                out.push_back(rt().find(s->name()));
        return out;
    }

    // Mostly the window in front, as a player plays; now and then one behind.
    Screen& front_screen_or_any(const std::vector<Screen*>& shown, int front_percent = 65)
    {
        // The first name in front_to_back is the frontmost window.
        const auto& windows = m_game->windows.front_to_back();
        if (!windows.empty() && m_dice.percent(front_percent))
            if (Screen* front = rt().find(windows.front()); front && front->visible())
                return *front;
        return *m_dice.pick(shown);
    }

    // Only visible, enabled images and command buttons on the shown tab page count. entering asks
    // the same of a click's widget, and also that its screen is visible.
    static bool clickable(const Screen& s, const Widget& w)
    {
        return (w.kind == WidgetKind::Image || w.kind == WidgetKind::CommandButton) && w.props.visible
            && w.props.enabled && s.on_shown_page(w);
    }

    // Every widget of one kind, whether shown, enabled or not.
    std::vector<const Widget*> widgets_of(const Screen& s, WidgetKind kind) const
    {
        std::vector<const Widget*> out;
        for (const Widget& w : s.widgets())
            if (w.kind == kind)
                out.push_back(&w);
        return out;
    }

    // A random point inside the widget's box, in twips. A width or height of 0 or less counts as
    // 1, which puts the point on the left or top edge.
    std::pair<Twips, Twips> point_in(const Widget& w)
    {
        const Props& p = w.props;
        return { p.left + Twips(m_dice.below(std::uint64_t(std::max<Twips>(p.width, 1)))),
            p.top + Twips(m_dice.below(std::uint64_t(std::max<Twips>(p.height, 1)))) };
    }

    // Anywhere on the window, from 0 up to width - 1 and height - 1.
    std::pair<Twips, Twips> point_on(const Screen& s)
    {
        return { Twips(m_dice.below(std::uint64_t(s.window().width))),
            Twips(m_dice.below(std::uint64_t(s.window().height))) };
    }

    // A log suffix naming the widget under the point, or nothing when there is none.
    std::string hit(const Screen& s, Twips x, Twips y) const
    {
        const Widget* w = s.widget_at(x, y);
        return w ? " on " + w->name : "";
    }

    // The buttons that end the game or throw away the hub with its progress.
    static bool leaves(const Screen& s, const Widget* w)
    {
        return w && w->kind == WidgetKind::CommandButton && w->props.caption == "Exit"
            && (s.name() == "Menu" || s.name() == "vyber");
    }

    // Eager clicks pass Never. The one_game option also keeps every action off the Exit buttons.
    enum class Leaving { Sometimes, Never };

    // A picture counts `picture_weight` times in the draw, a button once.
    void click_widget(Screen& s, int picture_weight = 1, Leaving leaving = Leaving::Sometimes)
    {
        // Each image goes in picture_weight times. With weight 4, a screen with two images and one
        // button draws an image 8 times in 9.
        std::vector<const Widget*> targets;
        for (const Widget& w : s.widgets())
            if (clickable(s, w) && !((leaving == Leaving::Never || m_options.one_game) && leaves(s, &w)))
                for (int n = w.kind == WidgetKind::Image ? picture_weight : 1; n > 0; --n)
                    targets.push_back(&w);
        // With nothing clickable, a random point on the screen is clicked instead.
        if (targets.empty())
            return click_point(s);
        const Widget& w = *m_dice.pick(targets);
        const auto [x, y] = point_in(w);
        // Neighbouring buttons overlap a little: the point may be on Exit.
        if ((leaving == Leaving::Never || m_options.one_game) && leaves(s, s.widget_at(x, y)))
            return wait();
        // The click goes to the point, so whatever widget is really there receives it.
        const std::string screen(s.name());
        log_step("click " + screen + "." + w.name + " at " + point_text(x, y) + hit(s, x, y));
        rt().click_at(screen, x, y);
    }

    // A click anywhere in the window, checked against Exit only under one_game.
    void click_point(Screen& s)
    {
        const auto [x, y] = point_on(s);
        // Under one_game, a point that lands on Exit becomes a wait.
        if (m_options.one_game && leaves(s, s.widget_at(x, y)))
            return wait();
        const std::string screen(s.name());
        log_step("click " + screen + " at " + point_text(x, y) + hit(s, x, y));
        rt().click_at(screen, x, y);
    }

    // The centre of any Image or button, hidden, disabled or covered.
    void click_any_centre(Screen& s)
    {
        // Images first, then buttons, all of them whatever their state; rt().click then targets
        // the widget by name.
        std::vector<const Widget*> targets = widgets_of(s, WidgetKind::Image);
        for (const Widget* w : widgets_of(s, WidgetKind::CommandButton))
            targets.push_back(w);
        if (targets.empty())
            return click_point(s);
        const Widget& target = *m_dice.pick(targets);
        // Integer halves: left 120 and width 495 give a centre x of 120 + 247 = 367.
        const auto centre = std::pair { target.props.left + target.props.width / 2, target.props.top + target.props.height / 2 };
        if (m_options.one_game && leaves(s, s.widget_at(centre.first, centre.second)))
            return wait();
        const std::string screen(s.name());
        const std::string widget = target.name;
        log_step("click the centre of " + screen + "." + widget);
        rt().click(screen, widget);
    }

    // Pointing cannot press anything, so no widget is kept out here.
    void move_over_widget(Screen& s)
    {
        std::vector<const Widget*> targets;
        for (const Widget& w : s.widgets())
            if (clickable(s, w))
                targets.push_back(&w);
        if (targets.empty())
            return move_point(s);
        const Widget& w = *m_dice.pick(targets);
        const auto [x, y] = point_in(w);
        const std::string screen(s.name());
        log_step("point at " + screen + "." + w.name + " at " + point_text(x, y) + hit(s, x, y));
        rt().mouse_move_at(screen, x, y);
    }

    void move_point(Screen& s)
    {
        const auto [x, y] = point_on(s);
        const std::string screen(s.name());
        log_step("point at " + screen + " " + point_text(x, y) + hit(s, x, y));
        rt().mouse_move_at(screen, x, y);
    }

    void press_key(Screen& s)
    {
        const auto& [key, name] = m_dice.pick(kKeys);
        static constexpr std::array<KeyMods, 4> mods { KeyMods::None, KeyMods::Shift, KeyMods::Ctrl,
            KeyMods::Shift | KeyMods::Ctrl };
        // 60 presses in 100 have no modifier, and the rest pick one of four sets, one of which is
        // None: so 70 in 100 have no modifier.
        const KeyMods held_mods = m_dice.percent(60) ? KeyMods::None : m_dice.pick(mods);
        std::string described = std::string(held(held_mods, KeyMods::Ctrl) ? "ctrl+" : "")
            + (held(held_mods, KeyMods::Shift) ? "shift+" : "") + std::string(name);
        // Return and Space count as pressing, so under one_game they become a wait when a focused
        // widget is an Exit button.
        const bool presses = key == Key::Return || key == Key::Space;
        if (m_options.one_game && presses && s.focus() >= 0 && leaves(s, &s.widgets()[std::size_t(s.focus())]))
            return wait();
        const std::string screen(s.name());
        log_step("key " + screen + " " + described);
        rt().press_key(screen, key, held_mods);
    }

    // Below password_percent the text is a known password. Otherwise: rolls under 45 or from 95 up
    // give short ASCII, under 60 a long paste, under 75 control characters, and the rest wide
    // text. With 70, rolls 70-74 give control characters, 75-94 wide text and 95-99 ASCII.
    std::string random_text(int password_percent = 25)
    {
        const int roll = int(m_dice.below(100));
        if (roll < password_percent)
            return std::string(m_dice.pick(kPasswords));
        if (roll < 45 || roll >= 95) {
            // Letters, digits, space and some punctuation, including the quote and the backslash,
            // which json_quote has to escape in the log.
            static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.,!?'\"\\";
            std::string out;
            for (auto n = m_dice.between(1, 12); n > 0; --n)
                out += letters[m_dice.below(letters.size())];
            return out;
        }
        if (roll < 60) {
            // A long paste of everything at once, now and then a very long one.
            std::string out;
            // 2 pastes in 100 are 20000 to 100000 bytes; the rest are 100 to 3000.
            const auto n = m_dice.percent(2) ? m_dice.between(20000, 100000) : m_dice.between(100, 3000);
            // A wide piece is appended whole, so the text may end a few bytes past n.
            while (std::int64_t(out.size()) < n) {
                if (m_dice.percent(10))
                    out += m_dice.pick(kWideText);
                else
                    out += char(m_dice.between(0x20, 0x7E));
            }
            return out;
        }
        if (roll < 75) {
            std::string out;
            for (auto n = m_dice.between(1, 5); n > 0; --n) {
                const auto c = m_dice.below(33);
                out += c == 32 ? char(0x7F) : char(c + 1);  // 0x01-0x1F and DEL; never NUL
            }
            return out;
        }
        std::string out;
        for (auto n = m_dice.between(1, 6); n > 0; --n)
            out += m_dice.pick(kWideText);
        return out;
    }

    // Typing goes to the focused text box; a player usually clicks into the
    // box first.
    void type(Screen& s, bool knows_passwords = false)
    {
        const auto boxes = widgets_of(s, WidgetKind::TextBox);
        if (boxes.empty())
            return press_key(s);
        const std::string screen(s.name());
        const Widget& box = *m_dice.pick(boxes);
        // Past kFullTextBox bytes the box is cleared with ctrl+a and BackSpace rather than typed
        // into, which keeps its text from growing without end.
        if (box.props.text.size() > kFullTextBox) {
            log_step("clear " + screen + "." + box.name + " (ctrl+a, BackSpace)");
            rt().press_key(screen, Key::A, KeyMods::Ctrl);
            rt().press_key(screen, Key::BackSpace);
            return;
        }
        const bool focus_first = m_dice.percent(50);
        const std::string text = random_text(knows_passwords ? 70 : 25);
        const bool replace_all = knows_passwords && m_dice.percent(80);
        // Only text of 40 bytes or less is typed one character at a time, 70 times in 100; the
        // rest goes in with one call.
        const bool by_character = text.size() <= 40 && m_dice.percent(70);
        log_step("type " + std::string(by_character ? "" : "at once ") + "into " + screen
            + (focus_first ? "." + box.name : " (focused)") + (replace_all ? " over all (ctrl+a)" : "") + " "
            + printable(text));
        if (focus_first)
            rt().set_focus(screen, box.name);
        if (replace_all)
            rt().press_key(screen, Key::A, KeyMods::Ctrl);
        if (!by_character) {
            rt().type_text(screen, text);
            return;
        }
        // Cuts the text at UTF-8 character boundaries: a lead byte and the continuation bytes
        // after it (10xxxxxx) go together. "é" is typed as one 2-byte piece, and an emoji as one
        // 4-byte piece.
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                ++n;
            rt().type_text(screen, std::string_view(text).substr(i, n));
            i += n;
        }
    }

    void point_into_text(Screen& s)
    {
        const auto boxes = widgets_of(s, WidgetKind::TextBox);
        if (boxes.empty())
            return move_point(s);
        const Widget& box = *m_dice.pick(boxes);
        static constexpr std::array<std::pair<TextPointer, std::string_view>, 3> ways { {
            { TextPointer::Press, "press" }, { TextPointer::Drag, "drag" },
            { TextPointer::DoubleClick, "double-click" } } };
        const auto& [how, name] = m_dice.pick(ways);
        // A little past the end too, where the box is wider than its text.
        const std::size_t offset = m_dice.below(box.props.text.size() + 3);
        const std::string screen(s.name());
        log_step(std::string(name) + " in " + screen + "." + box.name + " at byte " + std::to_string(offset));
        rt().point_text_box(screen, box.name, offset, how);
    }

    void switch_tab(Screen& s)
    {
        const auto strips = widgets_of(s, WidgetKind::TabStrip);
        // With no tab strip on the screen, a widget is clicked instead.
        if (strips.empty())
            return click_widget(s);
        const Widget& strip = *m_dice.pick(strips);
        // The page count comes from the strip's caption through tab_captions. An empty list still
        // gives page 0.
        const int page = int(m_dice.below(tab_captions(strip.props.caption).size()));
        const std::string screen(s.name());
        // Half the time the tab is selected directly; otherwise a random point in its box from
        // tab_box is clicked.
        if (m_dice.percent(50)) {
            log_step("select tab " + std::to_string(page) + " of " + screen + "." + strip.name);
            rt().select_tab(screen, strip.name, page);
            return;
        }
        const TabBox b = tab_box(strip, page);
        const Twips x = b.left + Twips(m_dice.below(std::uint64_t(std::max<Twips>(b.width, 1))));
        const Twips y = b.top + Twips(m_dice.below(std::uint64_t(std::max<Twips>(b.height, 1))));
        log_step("click tab " + std::to_string(page) + " of " + screen + "." + strip.name + " at " + point_text(x, y));
        rt().click_at(screen, x, y);
    }

    // Only screens with a border can be closed. Under one_game none can, so each roll that would
    // close a window waits instead.
    void close_window(const std::vector<Screen*>& shown)
    {
        std::vector<Screen*> closable;
        for (Screen* s : shown)
            if (s->window().border != Border::None && !m_options.one_game)
                closable.push_back(s);
        if (closable.empty())
            return wait();
        const std::string screen(m_dice.pick(closable)->name());
        log_step("close the window of " + screen);
        rt().close_window(screen);
    }

    // Another program puts something on the clipboard, line breaks and all.
    void fill_clipboard()
    {
        std::string text = random_text();
        // 30 texts in 100 get a second piece after a CRLF or an LF, each equally likely.
        if (m_dice.percent(30))
            text += m_dice.percent(50) ? "\r\n" + random_text() : "\n" + random_text();
        log_step("another program copies " + printable(text));
        m_game->windows.set_clipboard_text(text);
    }

    // 40 waits in 100 last 1-20 ms, 45 last 21-2000 ms, 14 last 2001-60000 ms and 1 lasts
    // 60001-300000 ms.
    Millis wait_length()
    {
        const int roll = int(m_dice.below(100));
        if (roll < 40)
            return m_dice.between(1, 20);
        if (roll < 85)
            return m_dice.between(21, 2000);
        if (roll < 99)
            return m_dice.between(2001, 60000);
        return m_dice.between(60001, 300000);
    }

    void wait() { wait(wait_length()); }

    // The wait is logged before the harness's clock is moved on, so handlers run by timers during
    // the wait are named on this step's line.
    void wait(Millis ms)
    {
        log_step("wait " + std::to_string(ms) + " ms");
        m_game->advance(ms);
    }

    // --- Invariants ------------------------------------------------------------

    // A handler is about to run: may it?
    void entering(Runtime& game, int id, std::string_view screen, std::string_view widget, Event event)
    {
        // The run is counted and named in the log before any check, so a failure report shows the
        // handler that broke the rule.
        ++m_handler_runs[std::size_t(id)];
        note_handler(id);
        const std::string& name = m_handler_names[std::size_t(id)];
        // Nothing may run while a box waits: the handler that opened it is held inside
        // in_message_box.
        if (m_box_open)
            throw Broken { name + " ran while a message box was open" };
        const Screen* s = game.find(screen);
        if (!s)
            throw Broken { name + " ran while its screen was absent" };
        // Load and Unload belong to the screen, so no widget is looked up for them.
        const Widget* w = event == Event::Load || event == Event::Unload ? nullptr : s->find(widget);
        // A tick is only allowed from an enabled timer with a positive interval.
        if (event == Event::Timer && (!w->props.enabled || w->props.interval <= 0))
            throw Broken { name + " ticked while its timer was stopped" };
        // Clicks and pointer movement need a visible screen, and a widget that clickable would
        // accept.
        if ((event == Event::Click || event == Event::MouseMove)
            && (!s->visible() || !w->props.visible || !w->props.enabled || !s->on_shown_page(*w)))
            throw Broken { name + " ran on a widget out of the player's reach" };
    }

    void check_all()
    {
        // Once the game has ended, only the teardown is checked: no screens, no windows and no
        // open sounds may be left.
        if (rt().ended()) {
            follow_audio();
            if (!rt().screens().empty() || !m_game->windows.front_to_back().empty())
                throw Broken { "the game has ended but screens or windows are left" };
            if (!m_open_sounds.empty())
                throw Broken { "the game has ended but " + std::to_string(m_open_sounds.size()) + " sounds are open" };
            return;
        }
        // Between steps nothing may still be running a handler or waiting on a box.
        if (rt().in_modal() || rt().busy() || m_box_open)
            throw Broken { "the step is over but a handler or a message box is still running" };
        // Every box the harness recorded must have gone through in_message_box and been closed
        // there.
        if (m_game->windows.message_boxes().size() != m_boxes_closed)
            throw Broken { "a message box was opened but never closed by the player" };
        check_windows();
        check_game_state();
        check_timers();
        check_trace();
    }

    // The trace is written as the game goes: one JSON object per line,
    // control characters escaped, whatever the player typed.
    void check_trace()
    {
        // m_trace_seen carries on from the last check, so each line is checked only once.
        const auto& lines = m_game->trace_lines();
        for (; m_trace_seen < lines.size(); ++m_trace_seen) {
            const std::string& line = lines[m_trace_seen];
            // A line fails if it is shorter than 2 bytes, does not start with { and end with }, or
            // holds any byte below 0x20.
            if (line.size() < 2 || line.front() != '{' || line.back() != '}'
                || std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                throw Broken { "the trace wrote " + printable(line, 200) };
        }
    }

    // The in-memory trace grows with the game; a game that has written
    // this much gives way to a new one.
    bool trace_full() const { return m_game->trace_lines().size() > kTraceLinesKept; }

    // Every screen is absent, hidden, or shown in a window of its own.
    void check_windows()
    {
        // Each window name is searched for again further down the list; a second copy means a
        // screen has two windows.
        const auto& windows = m_game->windows.front_to_back();
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (std::find(windows.begin() + std::ptrdiff_t(i) + 1, windows.end(), windows[i]) != windows.end())
                throw Broken { windows[i] + " has two windows" };
        for (const std::string_view name : m_catalog.names()) {
            const bool has_window = std::find(windows.begin(), windows.end(), name) != windows.end();
            const ScreenState state = rt().state(name);
            // A screen must have a window exactly when its state is Visible.
            if (has_window != (state == ScreenState::Visible))
                throw Broken { std::string(name) + " is " + std::string(to_string(state)) + " but its window is "
                    + (has_window ? "shown" : "not shown") };
        }
    }

    // The hub's balance, the worlds' creatures, and that nothing grows.
    void check_game_state()
    {
        // When the vyber screen is present, the caption of its Label3 must pass whole_number.
        if (const Screen* hub = rt().find("vyber")) {
            const std::string& balance = hub->find("Label3")->props.caption;
            if (!whole_number(balance))
                throw Broken { "the balance reads " + printable(balance) };
        }
        // Each world screen that is present may show at most one Image at a time.
        for (const screens::WorldEntry& world : screens::kWorlds) {
            const Screen* s = rt().find(world.screen);
            if (!s)
                continue;
            int creatures = 0;
            for (const Widget& w : s->widgets())
                if (w.kind == WidgetKind::Image && w.props.visible)
                    ++creatures;
            if (creatures > 1)
                throw Broken { std::to_string(creatures) + " creatures of " + std::string(world.screen)
                    + " are visible at once" };
        }
        const auto present = rt().screens();
        // More screens present than the catalogue defines means a screen was loaded twice.
        if (present.size() > m_catalog.size())
            throw Broken { std::to_string(present.size()) + " screens are present" };
        // Sound ids held by all the players across all screens; a failed insert means two players
        // share one id.
        std::set<AudioDevice::SoundId> held_sounds;
        for (const Screen* s : present) {
            // Widgets are never added or removed at run time, so the count must match the
            // definition.
            if (s->widgets().size() != s->definition().widgets.size())
                throw Broken { std::string(s->name()) + " has " + std::to_string(s->widgets().size())
                    + " widgets, its layout " + std::to_string(s->definition().widgets.size()) };
            // -1 means no focus; any other value must index a widget.
            if (s->focus() < -1 || s->focus() >= int(s->widgets().size()))
                throw Broken { std::string(s->name()) + " has its focus on widget " + std::to_string(s->focus()) };
            // Adds up the mouse icon file name, every caption and every player file name, which
            // are bounded by kCaptionBytes.
            std::size_t caption_bytes = s->mouse_icon_file().size();
            for (const Widget& w : s->widgets()) {
                caption_bytes += w.props.caption.size() + w.player.file_name.size();
                if (w.player.sound && !held_sounds.insert(w.player.sound).second)
                    throw Broken { "two players hold sound " + std::to_string(w.player.sound) };
                // The caret and the anchor are byte offsets that may equal the text's size but
                // never pass it.
                if (w.kind == WidgetKind::TextBox && (w.caret > w.props.text.size() || w.anchor > w.props.text.size()))
                    throw Broken { std::string(s->name()) + "." + w.name + " has its caret past its text" };
                if (w.kind == WidgetKind::TextBox && text_box::count_characters(w.props.text) > text_box::kMaxCharacters)
                    throw Broken { std::string(s->name()) + "." + w.name + " holds more than its limit of characters" };
            }
            if (caption_bytes > kCaptionBytes)
                throw Broken { std::string(s->name()) + " holds " + std::to_string(caption_bytes) + " bytes of captions" };
        }
        follow_audio();
        // Sounds the device holds open, replayed from its calls, must be exactly those the players
        // hold.
        if (held_sounds != m_open_sounds)
            throw Broken { std::to_string(m_open_sounds.size()) + " sounds are open on the device but the players hold "
                + std::to_string(held_sounds.size()) };
    }

    // Every timer that should count counts, and none is left overdue.
    void check_timers()
    {
        // Runs after play_step's deliver_due_timers, so no tick may still be due at or before now.
        const Millis now = rt().now();
        for (const Screen* s : rt().screens())
            for (const Widget& w : s->widgets()) {
                if (w.kind != WidgetKind::Timer)
                    continue;
                // A timer counts exactly when it is enabled and has a positive interval.
                if (w.counting() != (w.props.enabled && w.props.interval > 0))
                    throw Broken { std::string(s->name()) + "." + w.name + " is "
                        + (w.counting() ? "counting while stopped" : "stopped while enabled") };
                if (w.counting() && *w.next_tick <= now)
                    throw Broken { std::string(s->name()) + "." + w.name + " is overdue since "
                        + std::to_string(*w.next_tick) + " ms" };
            }
    }

    // The sounds the device holds open, from what it was asked.
    void follow_audio()
    {
        // Replays only the calls made since the last look: open adds the id and close removes it.
        const auto& calls = m_game->audio.calls();
        for (; m_audio_seen < calls.size(); ++m_audio_seen) {
            const headless::AudioCall& call = calls[m_audio_seen];
            if (call.op == "open")
                m_open_sounds.insert(call.id);
            else if (call.op == "close")
                m_open_sounds.erase(call.id);
        }
    }

    // --- The log of the last steps ---------------------------------------------

    void log_step(std::string what)
    {
        // Lines read like "#120 game 2 t=3500ms: wait 40 ms", with the time taken from the current
        // game's clock.
        std::string line = "#" + std::to_string(m_events) + " game " + std::to_string(m_games) + " t="
            + std::to_string(m_game ? m_game->clock.now() : 0) + "ms: " + std::move(what);
        if (m_steps.size() == kStepsKept)
            m_steps.pop_front();
        m_steps.push_back({ std::move(line), 0 });
    }

    // Adds to the latest step, as a message box does to the action that opened it.
    void append_to_step(const std::string& text)
    {
        if (!m_steps.empty())
            m_steps.back().line += " | " + text;
    }

    // The first handler follows " -> " and the next seven follow ", "; the ninth adds ", ..."
    // once. The count keeps going, so that the report can show the full number.
    void note_handler(int id)
    {
        if (m_steps.empty())
            return;
        Step& step = m_steps.back();
        if (step.handlers < kHandlersNamed)
            step.line += (step.handlers == 0 ? " -> " : ", ") + m_handler_names[std::size_t(id)];
        else if (step.handlers == kHandlersNamed)
            step.line += ", ...";
        ++step.handlers;
    }

    // What broke, then the kept steps, then a replay command line.
    std::string report(const std::string& what) const
    {
        std::ostringstream out;
        out << "FAILED at event " << m_events << " of game " << m_games << " (seed " << m_options.seed << "): " << what
            << "\nthe last " << m_steps.size() << " steps:\n";
        for (const Step& step : m_steps)
            out << "  " << step.line << (step.handlers > kHandlersNamed ? " (" + std::to_string(step.handlers) + " handlers)" : "")
                << '\n';
        // The replay stops at the event count the run reached when it failed, so the same seed
        // replays up to the failure.
        out << "replay: valdrin-soak --seed " << m_options.seed << " --events " << m_events
            << (m_options.trace ? " --trace" : "") << (m_options.one_game ? " --one-game" : "") << '\n';
        return out.str();
    }

    // A logged line and how many handlers ran during that step.
    struct Step {
        std::string line;
        int handlers;
    };

    // A copy, kept for the report's replay line.
    const SoakOptions m_options;
    Dice m_dice;
    ScreenCatalog m_catalog;
    // The wrapped definitions that m_catalog was built from, kept alive here.
    std::vector<std::unique_ptr<ScreenDefinition>> m_definitions;
    std::vector<std::string> m_handler_names;
    // Run counts, one for each name at the same index.
    std::vector<std::uint64_t> m_handler_runs;

    std::unique_ptr<test::Harness> m_game;
    std::uint64_t m_events { 0 };
    std::uint64_t m_games { 0 };
    // Clock time of the games already replaced.
    Millis m_virtual_ms { 0 };
    bool m_eager { false };
    bool m_look_after_typing { false };  // a purposeful player waits to see what the typing did
    // Steps left in the current mood; 0 or less makes play_step pick a new mood.
    std::int64_t m_mood_left { 0 };
    bool m_box_open { false };
    std::string m_box_title;
    // Boxes closed in the current game, compared with the harness's list of boxes.
    std::size_t m_boxes_closed { 0 };
    // Index of the first audio call that follow_audio has not yet read.
    std::size_t m_audio_seen { 0 };
    // Index of the first trace line that check_trace has not yet checked.
    std::size_t m_trace_seen { 0 };
    // Sound ids open on the device, as follow_audio works them out.
    std::set<AudioDevice::SoundId> m_open_sounds;
    std::deque<Step> m_steps;
};

} // namespace

// Builds one Monkey over the game's catalogue and plays the whole run.
SoakResult run_soak(const ScreenCatalog& game, const SoakOptions& options)
{
    Monkey monkey(game, options);
    return monkey.run();
}

} // namespace valdrin::soak
