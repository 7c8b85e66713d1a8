// The screen runtime: the registry of the game's 21 screens, the event loop
// that runs one handler at a time, the timers, and every operation that
// handlers use on screens and widgets.
//
// A screen is absent until something touches it (reads or writes a widget,
// moves one, shows the screen or sets its pointer); the touch creates it
// hidden from its layout, starts its enabled timers and runs its Load
// handler. Unload runs the Unload handler and destroys the screen with all
// that was written to it.
//
// Events come from the platform as plain input (the pointer going down, up
// and moving over a window, keys, typed text, a close request) and from the
// timers, which the platform drives by calling `deliver_due_timers()` at or
// after `next_deadline()`. The runtime decides what the input means: a click
// is a press and a release over the same enabled widget. A handler runs to
// its end before the next event; while a message box is open nothing else
// runs.
#pragma once

#include "catalog.h"
#include "text_box.h"
#include "widget_class.h"
#include "message_box_view.h"
#include "errors.h"
#include "numeric_caption.h"
#include "platform.h"
#include "screen.h"
#include "tab_strip.h"
#include "trace.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace valdrin {

class Runtime;

// A handler's view of one widget of one screen, by name. Every call touches
// the screen, so that a widget of an absent screen comes into being as the
// game expects. A name that does not exist is a ProgrammingError.
class WidgetRef {
public:
    WidgetRef(Runtime& runtime, std::string_view screen, std::string_view widget)
        : m_runtime(runtime)
        , m_screen(screen)
        , m_widget(widget)
    {
    }

    std::string caption();
    void set_caption(std::string_view caption);
    bool visible();
    void set_visible(bool visible);
    bool enabled();
    void set_enabled(bool enabled);
    int interval();
    void set_interval(long long interval);
    Twips left();
    Twips top();
    void move(Twips left);
    void move(Twips left, Twips top);
    void set_border_style(int style);
    // The text as the box holds it, good until the box or its screen next
    // changes: a look at a long text copies nothing.
    std::string_view text();

    // NumericCaption: the caption read as a number, and a whole number
    // written back as plain integer text ("366", "-732", "0").
    double number();
    void set_number(double value);
    void add(double amount) { set_number(number() + amount); }

    // MediaPlayer properties; writing Command performs it at once.
    void set_notify(bool notify);
    void set_wait(bool wait);
    void set_shareable(bool shareable);
    void set_device_type(std::string_view type);
    void set_file_name(std::string_view file);
    void set_command(std::string_view command);

private:
    using Access = PropertyRule::Access;
    // The widget, a programming error unless its kind lets handlers read or
    // write the property.
    Widget* resolve(std::string_view property, Access access);
    Widget* resolve_any(std::string_view property);
    // The screen resolve() has made present.
    Screen& screen() const;
    // Writes a property that is drawn; the screen is drawn again only when
    // the value changed.
    template <typename Field, typename Value> void assign_drawn(Field& field, const Value& value);

    Runtime& m_runtime;
    std::string_view m_screen;
    std::string_view m_widget;
};

enum class ScreenState { Absent, Hidden, Visible };
std::string_view to_string(ScreenState state);

// What the left button does at a point of a text box (tests and the random
// player point at byte offsets).
using TextPointer = text_box::Pointing;

enum class KeyRepeat { No, Yes };

// The name under which input for the open message box arrives.
inline constexpr std::string_view kMessageBoxWindow = "(message box)";

// What runs when the player closes a message box: the rest of the handler
// that opened it.
using AfterBox = std::function<void(Runtime&)>;
// The name the game's fault box is kept under: closing it ends the program.
inline constexpr std::string_view kRunTimeErrorBox = "(run-time error)";

// What the player did: the window, and the widget a click or key went to
// ("" for none).
struct PlayerAction {
    std::string_view window;
    std::string_view widget;
};

// Keeps the game as the player goes (a session file, a page's storage). It
// hears of every action of the player that may change the game (a click, a
// key, a close request, quitting, closing a message box) before the
// action's handlers run and after they have, so that a game an action ends
// can be kept as it stood just before.
class GameKeeper {
public:
    virtual ~GameKeeper() = default;
    virtual void before_action(const Runtime& rt, const PlayerAction& action) = 0;
    virtual void after_action(const Runtime& rt, const PlayerAction& action) = 0;
    // A turn between events, to keep the game from time to time; returns
    // how many milliseconds until it wants the next, none while it wants
    // none.
    virtual std::optional<Millis> between_events(const Runtime&) { return std::nullopt; }
};

class Runtime {
public:
    Runtime(const ScreenCatalog& catalog, Platform platform, Trace* trace = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Program start: create and show the startup screen.
    void start(std::string_view first_screen = "start1");
    bool ended() const { return m_ended; }

    // --- Operations for handlers -------------------------------------------
    WidgetRef widget(std::string_view screen, std::string_view name) { return { *this, screen, name }; }
    void show(std::string_view screen);
    void unload(std::string_view screen);
    // LoadPicture(file) as the screen's MouseIcon, then MousePointer 99.
    void set_pointer_from_file(std::string_view screen, const std::string& file);
    // A handler's last act: the box opens and the handler ends; the screen's
    // `after_box` binding named `after` (none when empty) runs, as the rest
    // of that handler, once the player has closed the box. A name the
    // handler's screen does not bind is a ProgrammingError.
    void msg_box(std::string_view prompt, MsgBoxStyle style, std::string_view title, std::string_view after = {});
    // Ends the game at once: no Unload handler runs.
    [[noreturn]] void end_program();

    // --- Input from the platform -----------------------------------------------
    // The left button and the pointer over a window's client area, in twips.
    // `clicks` is 2 for the second press of a double-click.
    void pointer_down(std::string_view window, Twips x, Twips y, KeyMods mods = KeyMods::None, int clicks = 1);
    void pointer_up(std::string_view window, Twips x, Twips y);
    void pointer_move(std::string_view window, Twips x, Twips y);
    // A key went down in a window; a held key repeats.
    void key_down(std::string_view window, Key key, KeyMods mods, KeyRepeat repeat = KeyRepeat::No);
    // Text typed in a window (the space bar comes as a key).
    void text_typed(std::string_view window, std::string_view text);
    // The close box of a window, or the window manager asked it to close.
    void close_requested(std::string_view window);
    // The player asked the whole program to quit.
    void quit_requested();

    // The player closed the open message box.
    void close_message_box();

    // --- Keeping the game -------------------------------------------------------
    // The whole game as text: each present screen with what differs from
    // its layout, its timers' time left, its sounds and where they have got
    // to, and the open message box. Not while a handler runs.
    std::string save() const;
    // Builds the game kept in `text` on a runtime that has not started,
    // running no Load handler and writing nothing to the trace; the game
    // goes on as if it had never stopped. Throws SnapshotError, with the
    // runtime untouched, for a damaged text, one of a version this game
    // cannot read, or one naming screens or widgets it does not have.
    void restore(std::string_view text);

    void set_keeper(GameKeeper* keeper) { m_keeper = keeper; }
    // Between events: the keeper's turn, then when the game must next run,
    // the next timer or the keeper's next turn, whichever comes first.
    std::optional<Millis> between_events();

    // --- Pause ----------------------------------------------------------------
    // The player paused the game: its clock stops, no timer ticks, sounds
    // hold and the screens take no pointer or key; going on, every timer has
    // exactly the time it had left. Closing a window and quitting still work.
    void set_paused(bool paused);
    bool paused() const { return m_paused_at.has_value(); }
    // Whether a text box of the window has the keyboard focus.
    bool typing_in(std::string_view window) const;
    // What a letter typed in a window (without Ctrl or Alt) means. P and M
    // pause and mute where they would type nothing; while a text box of the
    // window has the keyboard every letter is the text's, since passwords
    // hold P and M. Under a message box they are the game's.
    enum class LetterKey { Text, Pause, Mute };
    LetterKey letter_key(std::string_view window, char letter) const;
    bool message_box_open() const { return m_box.has_value(); }

    // --- Events ---------------------------------------------------------------
    // Each runs the bound handler (if any) as one event, then redraws what
    // changed and ends the game when no screen is visible any more. Events
    // that arrive while a handler or message box is running are dropped.
    std::optional<Millis> next_deadline() const;
    // Runs `body` as one event, the way a handler would run (a test and
    // scenario convenience: `set` and `show` from a script).
    void perform(const std::function<void()>& body);
    void deliver_due_timers();
    // A left click or pointer movement at a point of the screen's client
    // area goes to the topmost widget there, if it is a visible, enabled
    // picture or button.
    void click_at(std::string_view screen, Twips x, Twips y);
    void mouse_move_at(std::string_view screen, Twips x, Twips y);
    // The same at the centre of a named widget (which may be covered).
    void click(std::string_view screen, std::string_view widget);
    void mouse_move(std::string_view screen, std::string_view widget);
    void close_window(std::string_view screen);
    // Typing and editing keys go to the widget with the keyboard focus.
    void type_text(std::string_view screen, std::string_view text);
    void press_key(std::string_view screen, Key key, KeyMods mods = KeyMods::None);
    // The pointer at a byte offset of a text box's text (the platform
    // knows what is drawn where); the box takes the keyboard focus.
    void point_text_box(std::string_view screen, std::string_view widget, std::size_t offset, TextPointer how);
    void set_focus(std::string_view screen, std::string_view widget);
    // The player selects a page of a tab strip, as by a click on its tab.
    void select_tab(std::string_view screen, std::string_view strip, int page);

    // --- Queries ------------------------------------------------------------
    ScreenState state(std::string_view screen) const;
    const Screen* find(std::string_view screen) const;
    Screen* find(std::string_view screen);
    bool in_modal() const { return m_box.has_value(); }
    bool busy() const { return m_handler_depth > 0; }
    Millis now() const { return m_platform.clock.now(); }
    // The game's own time: it stands still while the game is paused.
    Millis game_now() const { return m_paused_at ? *m_paused_at : now(); }
    // How long the game has been played, pauses left out: the trace's time.
    Millis played() const { return game_now() - m_start_time; }
    Trace* trace() { return m_trace; }

    // Present screens in creation order.
    std::vector<const Screen*> screens() const;

private:
    friend class WidgetRef;

    // The screen, created if absent; a ProgrammingError for a name that is
    // no screen of the catalogue.
    Screen& touch(std::string_view screen);
    void require_no_box_open() const;
    const ScreenDefinition& definition_of(std::string_view screen) const;
    void create(const ScreenDefinition& definition);
    void destroy(std::string_view screen);
    void run_handler(Screen& screen, std::string_view widget, Event event);
    // Runs `body` as one event, unless another event or a message box is
    // running; then redraws what changed.
    void dispatch(const std::function<void()>& body);
    // Runs `body` as part of an event already under way (the rest of a
    // handler after its message box), with the same handling of its end.
    void run_event(const std::function<void()>& body);
    // The box is open; `after` runs when it closes.
    struct BoxSequel {
        std::string screen {};
        std::string name {};
        AfterBox after {};
    };
    void open_box(const Screen* owner, std::string_view title, std::string_view prompt, MsgBoxStyle style,
        BoxSequel sequel);
    void release_pointer();
    // The left button came up over a point, having gone down on `held`.
    void release_click(std::string_view screen, Twips x, Twips y, std::string_view held);
    class PlayerInput;
    // The pointer over the open box, in twips of its client area.
    enum class BoxPointer { Down, Up, Move };
    void point_at_box(BoxPointer what, Twips x, Twips y);
    void draw_box();
    // The byte offset of a text box's text under a point of its screen.
    std::size_t text_offset_at(const Widget& box, Twips x);
    void after_event();
    void redraw_changed();
    // Closes the screen's sounds and its window.
    void dispose(Screen& screen);
    void finish_program();

    void start_counting(Widget& timer);
    // A handler's write, for the trace.
    void written(const Screen& screen, const Widget& widget, std::string_view prop, std::string value);
    // Whether a trace is being written; its fields are built only then.
    bool tracing() const;
    void trace(std::string_view ev, std::vector<Trace::Field> fields);
    void media_command(Screen& screen, Widget& player, std::string_view command);
    // Tab strips (tab_strip.cpp), inside an event.
    void change_tab(Screen& screen, const Widget& strip, int page);

    const ScreenCatalog& m_catalog;
    Platform m_platform;
    Trace* m_trace;
    Millis m_start_time { 0 };
    std::vector<std::unique_ptr<Screen>> m_screens;  // present screens, in creation order
    std::set<std::string, std::less<>> m_reported_pointers;  // pointer files said to be unusable
    std::uint64_t m_next_tick_order { 0 };
    std::uint64_t m_shows { 0 };  // how many times a handler has shown a screen
    int m_handler_depth { 0 };
    // The screens whose handlers are running, innermost last.
    std::vector<std::string> m_handler_screens;
    // The open message box: what it says, and what runs when it closes.
    struct OpenBox {
        AfterBox after;
        // Where `after` is bound: a screen and a name of its `after_box`.
        std::string after_screen {};
        std::string after_name {};
        std::vector<std::string> handler_screens;  // of the handler that opened it
        std::string title {};
        std::string prompt {};
        MsgBoxStyle style { MsgBoxStyle::Plain };
        std::string owner {};  // the screen it stands over; empty for the display's middle
        MessageBoxLayout layout {};
        bool pressed { false };  // the left button went down on OK
        bool over { false };     // and the pointer is over it now
    };
    std::optional<OpenBox> m_box;
    // The widget the left button went down on, until it comes up.
    struct Press {
        std::string window;
        std::string widget;
    };
    std::optional<Press> m_press;
    bool m_ended { false };
    GameKeeper* m_keeper { nullptr };
    int m_actions { 0 };  // actions of the player under way, the outermost first
    // Runs the player's action between the keeper's two looks at the game.
    void as_action(const PlayerAction& action, const std::function<void()>& body);
    // When the player paused the game.
    std::optional<Millis> m_paused_at;
};

} // namespace valdrin
