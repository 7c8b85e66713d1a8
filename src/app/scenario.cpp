/*
 * Plays a test script against the game on the headless back end and reports the first point where
 * it differs. Scenario owns a headless::Game and reads the script line by line; tokenize splits
 * each line, and execute sends its first word either to a runtime action or to expect. After every
 * command, timers already due are delivered unless a message box is open; the box is recorded
 * through the windows' on_message_box hook and holds time back until "msgbox ok". Mismatches are
 * thrown as Failure and caught in run_scenario, which prints the script name, the line number and
 * the line, and returns 1.
 */
#include "scenario.h"

#include "platform/headless/headless_game.h"
#include "runtime/runtime.h"
#include "runtime/text_box.h"
#include "runtime/widget_class.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace valdrin {

namespace {

// Thrown for a script line that did not hold; it is not a std::exception and is only caught in
// run_scenario.
struct Failure {
    std::string expected;
    std::string found;
};

// Thrown when the script runs out while a message box is still open.
struct ScriptEnded { };

struct Token {
    std::string text;
    // Lets "expect sound" tell a quoted file name from the bare word none.
    bool quoted { false };
};

// Blanks separate words, and a # at the start of a word ends the line, while one inside a word
// does not: "a#b" is one token. Inside quotes a backslash takes the next character as it is, so
// "say \"hi\" # x" gives say "hi" # x. A backslash as the last character is kept and the quote
// stays unclosed.
std::vector<Token> tokenize(const std::string& line)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t { .text = {}, .quoted = true };
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    t.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    t.text += line[i++];
                }
            }
            if (!closed)
                throw Failure { "a closing quote", "the end of the line" };
            out.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
            out.push_back(std::move(t));
        }
    }
    return out;
}

// Empty parts are kept, so the part count is always dots plus one: "a..b" gives {"a", "", "b"} and
// "" gives {""}, and a callers' size check rejects both.
std::vector<std::string> split_dots(const std::string& s)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : s) {
        if (c == '.') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

struct KeyPress {
    Key key;
    KeyMods mods;
};

// "Left", "shift+Left", "ctrl+a", "ctrl+shift+Right".
std::optional<KeyPress> key_named(const std::string& name)
{
    static const std::pair<const char*, Key> keys[] = {
        { "Return", Key::Return }, { "Escape", Key::Escape }, { "Tab", Key::Tab }, { "space", Key::Space },
        { "BackSpace", Key::BackSpace }, { "Delete", Key::Delete }, { "Left", Key::Left }, { "Right", Key::Right },
        { "Home", Key::Home }, { "End", Key::End }, { "Insert", Key::Insert }, { "a", Key::A }, { "c", Key::C },
        { "v", Key::V }, { "x", Key::X },
    };
    // Modifiers may come in either order and may repeat: "ctrl+shift+Right" gives Ctrl|Shift with
    // Right. Names are case-sensitive, so "Shift+a" is rejected.
    KeyMods mods = KeyMods::None;
    std::string_view rest = name;
    while (true) {
        if (rest.starts_with("shift+"))
            mods = mods | KeyMods::Shift;
        else if (rest.starts_with("ctrl+"))
            mods = mods | KeyMods::Ctrl;
        else
            break;
        // Each recognised prefix ends at its first '+', so this drops exactly "shift+" or "ctrl+".
        rest.remove_prefix(rest.find('+') + 1);
    }
    for (const auto& [n, k] : keys)
        if (rest == n)
            return KeyPress { k, mods };
    return std::nullopt;
}

class Scenario {
public:
    Scenario(const ScreenCatalog& catalog, std::istream& script, const ScenarioOptions& options)
        : m_script(script)
        , m_catalog(catalog)
        , m_options(options)
    {
        // The first game's clock starts at 0; restore makes later games start at the time reached.
        m_game = new_game(0);
        m_at_end = options.at_end;
    }

    // at_end sees the runtime only when every line ran and no message box was left open.
    void run()
    {
        rt().start();
        while (next_line())
            execute();
        if (m_open_box)
            throw ScriptEnded {};
        if (m_at_end)
            m_at_end(rt());
    }

    int line_number() const { return m_line_number; }

    // A game on the headless back end whose clock starts at `start`.
    std::unique_ptr<headless::Game> new_game(Millis start)
    {
        auto game = std::make_unique<headless::Game>(
            m_catalog, headless::GameOptions { .start_time = start, .tracing = headless::Tracing::Off, .trace = m_options.trace });
        game->windows.pointer_dir = m_options.pointer_dir;
        // A script is checked by its trace and its expectations, none of which
        // looks at what is drawn.
        game->windows.record_drawing = headless::HeadlessWindows::Drawing::Skipped;
        // A box stays open, holding the game, until the script's `msgbox ok`.
        game->windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
        // Recording the box here is what wait, deliver_overdue, "msgbox ok" and the msgbox
        // expectations look at; it captures this, so the game must not outlive the Scenario.
        game->windows.on_message_box = [this](const headless::MessageBoxRecord& box) { m_open_box = box; };
        return game;
    }

    Runtime& rt() { return m_game->rt; }
    const std::string& line() const { return m_line; }

private:
    // Blank and comment-only lines are skipped but still counted, so reported numbers match the
    // file.
    bool next_line()
    {
        while (std::getline(m_script, m_line)) {
            ++m_line_number;
            m_tokens = tokenize(m_line);
            if (!m_tokens.empty())
                return true;
        }
        return false;
    }

    // An absent word reads as an empty string, so checks such as word(2) == "state" can run before
    // the line's length is known.
    const std::string& word(std::size_t i) const
    {
        static const std::string none;
        return i < m_tokens.size() ? m_tokens[i].text : none;
    }

    // The count includes the command itself: "wait 100" has arity 2.
    void arity(std::size_t n) const
    {
        if (m_tokens.size() != n)
            throw Failure { std::to_string(n) + " words", std::to_string(m_tokens.size()) };
    }

    std::pair<std::string, std::string> screen_widget(const std::string& s) const
    {
        const auto parts = split_dots(s);
        if (parts.size() != 2)
            throw Failure { "SCREEN.WIDGET", s };
        return { parts[0], parts[1] };
    }

    // Tells a name the catalog does not know apart from a known screen that is not loaded now.
    Screen& present(const std::string& name)
    {
        if (!m_catalog.find(name))
            throw Failure { "one of the game's screens", "'" + name + "'" };
        Screen* s = rt().find(name);
        if (!s)
            throw Failure { name + " present", name + " absent" };
        return *s;
    }

    // Runs after every command; with a box open, timers stay held until "msgbox ok", whose own
    // call here then fires them.
    void deliver_overdue()
    {
        if (!m_open_box)
            rt().deliver_due_timers();
    }

    void wait(Millis ms)
    {
        // Only the clock moves: after "wait 500" with a box open, the timers that came due in
        // those 500 ms fire when "msgbox ok" runs.
        if (m_open_box)
            m_game->clock.advance(ms);  // the box holds every tick back
        else
            m_game->advance(ms);
    }

    void execute()
    {
        const std::string& cmd = word(0);
        if (cmd == "wait") {
            arity(2);
            long long ms = -1;
            const auto& w = word(1);
            const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), ms);
            // from_chars takes no '+' and no trailing letters, so "+5" and "10ms" fail, and "-5"
            // parses but is refused as negative.
            if (ec != std::errc() || end != w.data() + w.size() || ms < 0)
                throw Failure { "a number of milliseconds", w };
            wait(ms);
        } else if (cmd == "click" || cmd == "move") {
            arity(2);
            const auto [screen, widget] = screen_widget(word(1));
            if (cmd == "click")
                rt().click(screen, widget);
            else
                rt().mouse_move(screen, widget);
        } else if (cmd == "tab") {
            arity(3);
            click_tab(word(1), word(2));
        } else if (cmd == "type") {
            arity(3);
            const auto [screen, widget] = screen_widget(word(1));
            // Focus first, so the typed characters go to that widget.
            rt().set_focus(screen, widget);
            const std::string& text = word(2);
            // Sends one UTF-8 character per call: bytes of the form 10xxxxxx continue the
            // character before them, so the two bytes of "é" go together.
            for (std::size_t i = 0; i < text.size();) {
                std::size_t n = 1;
                while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                    ++n;
                rt().type_text(screen, text.substr(i, n));
                i += n;
            }
        } else if (cmd == "key") {
            arity(3);
            const auto key = key_named(word(2));
            if (!key)
                throw Failure { "a key name", word(2) };
            // The first word names the screen that receives the key.
            rt().press_key(word(1), key->key, key->mods);
        } else if (cmd == "close") {
            arity(2);
            rt().close_window(word(1));
        } else if (cmd == "msgbox") {
            arity(2);
            if (word(1) != "ok")
                throw Failure { "msgbox ok", m_line };
            if (!m_open_box)
                throw Failure { "an open message box", "none" };
            // The record is cleared before the runtime closes the box, so a box the close itself
            // opens is recorded afresh through the hook.
            m_open_box.reset();
            rt().close_message_box();
        } else if (cmd == "set") {
            arity(3);
            set_property(word(1), word(2));
        } else if (cmd == "show") {
            arity(2);
            const std::string screen = word(1);
            rt().perform([&] { rt().show(screen); });
        } else if (cmd == "expect") {
            expect();
        } else if (cmd == "pause" || cmd == "resume") {
            arity(1);
            rt().set_paused(cmd == "pause");
        } else if (cmd == "save") {
            arity(2);
            // The file is truncated, and a failed open or write shows when the flush is checked.
            std::ofstream out(word(1), std::ios::binary | std::ios::trunc);
            out << rt().save();
            if (!out.flush())
                throw Failure { "a file to keep the game in", word(1) };
        } else if (cmd == "restore") {
            arity(2);
            restore(word(1));
        } else {
            throw Failure { "a command", "'" + cmd + "'" };
        }
        deliver_overdue();
    }

    // The game as kept in the file, in place of the one being played: the
    // clock and the trace go on where they were.
    void restore(const std::string& file)
    {
        // The whole file is read before the current game is dropped, so an unreadable file leaves
        // the game being played as it was; in fails when the file could not be opened.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in)
            throw Failure { "a kept game", "no readable file " + file };
        const Millis now = m_game->clock.now();
        m_game.reset();
        // The old game's box went with it, so its record is cleared as well.
        m_open_box.reset();
        m_game = new_game(now);
        try {
            rt().restore(text.str());
        } catch (const SnapshotError& e) {
            throw Failure { "a kept game", e.what() };
        }
    }

    static const Widget& tab_strip(const Screen& screen, const std::string& widget)
    {
        const Widget* strip = screen.find(widget);
        if (!strip || strip->kind != WidgetKind::TabStrip)
            throw Failure { "a tab strip " + std::string(screen.name()) + "." + widget, "none" };
        return *strip;
    }

    // The player clicks the middle of what the window shows of the tab.
    void click_tab(const std::string& target, const std::string& caption)
    {
        const auto [name, widget] = screen_widget(target);
        const Screen& screen = present(name);
        const Widget& strip = tab_strip(screen, widget);
        const int page = tab_named(strip, caption);
        if (page < 0)
            throw Failure { "a tab of " + target + " (" + strip.props.caption + ")", json_quote(caption) };
        const TabBox b = tab_box(strip, page);
        // Clips the tab to the window: with a tab at left 100 and width 600 in a window 500 wide,
        // right is 500 and the click lands at x 300.
        const Twips right = std::min(b.left + b.width, screen.window().width);
        rt().click_at(screen.name(), (b.left + right) / 2, b.top + b.height / 2);
    }

    void set_property(const std::string& target, const std::string& value)
    {
        const auto parts = split_dots(target);
        if (parts.size() != 3)
            throw Failure { "SCREEN.WIDGET.PROP", target };
        const std::string& prop = parts[2];
        const ScreenDefinition* screen = m_catalog.find(parts[0]);
        const auto row = screen ? std::find_if(screen->widgets.begin(), screen->widgets.end(),
                                      [&](const WidgetSpec& w) { return w.name == parts[1]; })
                                : std::vector<WidgetSpec>::const_iterator {};
        // An unknown screen or widget is reported as an error in the script rather than as a
        // mismatch.
        if (!screen)
            throw ProgrammingError("no screen named '" + parts[0] + "'");
        if (row == screen->widgets.end())
            throw ProgrammingError(parts[0] + ": no widget '" + parts[1] + "' (for " + prop + ")");
        const PropertyRule* rule = widget_class(row->kind).property(prop);
        // Only properties whose rule has a write function and says it is writable can be set from
        // a script.
        if (!rule || !rule->write || !rule->writable())
            throw Failure { "a property a handler writes", prop };
        rt().perform([&] {
            WidgetRef w = rt().widget(parts[0], parts[1]);
            try {
                rule->write(w, value);
            } catch (const std::invalid_argument& wanted) {
                // The rule's message says what value it wanted, and it becomes the expected part
                // of the report.
                throw Failure { wanted.what(), value };
            }
        });
    }

    static std::string property_text(const Screen& screen, const Widget& w, const std::string& prop)
    {
        const PropertyRule* rule = widget_class(w.kind).property(prop);
        if (!rule || !rule->text)
            throw Failure { "a property to compare", prop };
        return rule->text(screen, w);
    }

    // Both sides are quoted with json_quote so that differences in spaces or control characters
    // show in the report.
    static void compare(const std::string& expected, const std::string& found)
    {
        if (expected != found)
            throw Failure { json_quote(expected), json_quote(found) };
    }

    // The keyword forms (ended, no msgbox, msgbox, sound) are tried first, then "SCREEN state S",
    // then the MousePointer and MouseIcon pair, and finally SCREEN.WIDGET.PROP.
    void expect()
    {
        const std::string& what = word(1);
        if (what == "ended") {
            arity(2);
            if (!rt().ended())
                throw Failure { "the program has ended", "it is still running" };
            return;
        }
        if (what == "no") {
            arity(3);
            if (word(2) != "msgbox")
                throw Failure { "expect no msgbox", m_line };
            if (m_open_box)
                throw Failure { "no message box", "\"" + m_open_box->title + "\" " + json_quote(m_open_box->prompt) };
            return;
        }
        if (what == "msgbox") {
            arity(4);
            if (!m_open_box)
                throw Failure { "a message box", "none" };
            // Title and prompt are joined with " / " so that a single mismatch shows both.
            compare(word(2) + " / " + word(3), m_open_box->title + " / " + m_open_box->prompt);
            return;
        }
        if (what == "sound") {
            arity(4);
            const auto [screen, player] = screen_widget(word(2));
            const Widget* w = present(screen).find(player);
            if (!w || w->kind != WidgetKind::MediaPlayer)
                throw Failure { "a sound player " + word(2), "none" };
            const std::string found = w->player.open_file ? *w->player.open_file : "none";
            // A quoted word is compared as written; a bare none means no file is open, and any
            // other bare word gets a "?" in front before the comparison.
            const std::string expected = m_tokens[3].quoted ? word(3) : (word(3) == "none" ? "none" : "?" + word(3));
            compare(expected, found);
            return;
        }
        if (word(2) == "state") {
            arity(4);
            // Only the catalog is consulted, so the state of a screen that is not loaded can be
            // checked too.
            if (!m_catalog.find(what))
                throw Failure { "one of the game's screens", "'" + what + "'" };
            compare(word(3), std::string(to_string(rt().state(what))));
            return;
        }
        arity(3);
        const auto parts = split_dots(what);
        if (parts.size() == 2 && (parts[1] == "MousePointer" || parts[1] == "MouseIcon")) {
            const Screen& s = present(parts[0]);
            compare(word(2), parts[1] == "MousePointer" ? std::to_string(s.mouse_pointer()) : s.mouse_icon_file());
            return;
        }
        if (parts.size() != 3)
            throw Failure { "SCREEN.WIDGET.PROP", what };
        const Screen& screen = present(parts[0]);
        const Widget* w = screen.find(parts[1]);
        if (!w)
            throw Failure { "a widget " + parts[0] + "." + parts[1], "none" };
        compare(word(2), property_text(screen, *w, parts[2]));
    }

    std::istream& m_script;
    const ScreenCatalog& m_catalog;
    ScenarioOptions m_options;
    std::unique_ptr<headless::Game> m_game;
    std::optional<headless::MessageBoxRecord> m_open_box;
    std::function<void(Runtime&)> m_at_end;
    std::string m_line;
    std::vector<Token> m_tokens;
    int m_line_number { 0 };
};

} // namespace

// where is evaluated when a failure is caught, so it names the line being run at that moment;
// exceptions other than the three caught here pass on to the caller.
int run_scenario(const ScreenCatalog& catalog, std::istream& script, const std::string& script_name,
    std::ostream& report, const ScenarioOptions& options)
{
    Scenario scenario(catalog, script, options);
    auto where = [&] { return script_name + ":" + std::to_string(scenario.line_number()) + ": " + scenario.line(); };
    try {
        scenario.run();
    } catch (const Failure& f) {
        report << where() << "\n  expected: " << f.expected << "\n  found:    " << f.found << '\n';
        return 1;
    } catch (const ScriptEnded&) {
        report << script_name << ": the script ended while a message box was open\n";
        return 1;
    } catch (const ProgrammingError& e) {
        report << where() << "\n  error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace valdrin
