// Keeping the game: the whole state as JSON text and back.
//
// All of the game's state lives in the widgets of its present screens, so
// a kept game is each screen with what differs from its layout, plus what
// the runtime keeps beside the widgets: the timers' time left, the sounds,
// the keyboard focus, the pointer, the open message box.
#include "runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#ifndef VALDRIN_VERSION
// The version text written into every kept game when the build defines none; restore never reads
// it back, and only "format" decides whether a kept game can be read.
#define VALDRIN_VERSION "unknown"
#endif

namespace valdrin {

using nlohmann::json;

// Font travels as an object of its three parts.
void to_json(json& j, const Font& f)
{
    j = json { { "face", f.face }, { "points", f.points }, { "bold", f.bold } };
}

// Each of the three keys is required: at() throws json::exception when one is missing, and restore
// reports that as a damaged kept game.
void from_json(const json& j, Font& f)
{
    j.at("face").get_to(f.face);
    j.at("points").get_to(f.points);
    j.at("bold").get_to(f.bold);
}

namespace {

// What this game writes; it reads only the same.
constexpr std::string_view kGameName = "valdrin";
// restore rejects any kept game whose "format" is not exactly this number.
constexpr int kFormat = 1;

// One property of a widget: whether two widgets agree on it, and how it is
// written and read.
struct PropField {
    std::string_view name;
    // save compares a widget's value with its layout's through `same` and writes the member only
    // where they differ.
    bool (*same)(const Props&, const Props&);
    json (*get)(const Props&);
    void (*set)(Props&, const json&);
};

// Builds the three functions from a pointer to a Props member, so each table entry needs only the
// member and its written name; the member's type must convert to and from json.
template <auto Member> constexpr PropField field(std::string_view name)
{
    return { name, [](const Props& a, const Props& b) { return a.*Member == b.*Member; },
        [](const Props& p) { return json(p.*Member); },
        [](Props& p, const json& j) { j.get_to(p.*Member); } };
}

// Only the members listed here are kept: save writes no other property, and restore rejects a
// property name that is not in this table.
constexpr PropField kPropFields[] = {
    field<&Props::left>("left"),
    field<&Props::top>("top"),
    field<&Props::width>("width"),
    field<&Props::height>("height"),
    field<&Props::caption>("caption"),
    field<&Props::visible>("visible"),
    field<&Props::enabled>("enabled"),
    field<&Props::interval>("interval"),
    field<&Props::picture>("picture"),
    field<&Props::stretch>("stretch"),
    field<&Props::border_style>("border_style"),
    field<&Props::back_color>("back_color"),
    field<&Props::fore_color>("fore_color"),
    field<&Props::font>("font"),
    field<&Props::alignment>("alignment"),
    field<&Props::x1>("x1"),
    field<&Props::y1>("y1"),
    field<&Props::x2>("x2"),
    field<&Props::y2>("y2"),
    field<&Props::line_color>("line_color"),
    field<&Props::tab_index>("tab_index"),
    field<&Props::tab_page>("tab_page"),
    field<&Props::text>("text"),
};

// A linear search by written name; it returns nullptr for an unknown name, which restore treats as
// a broken kept game.
const PropField* prop_field(std::string_view name)
{
    for (const PropField& f : kPropFields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Every rejection of a kept game is thrown from here as a SnapshotError.
[[noreturn]] void broken(const std::string& why)
{
    throw SnapshotError(why);
}

// The five settings are always written; the open file, whether it was playing and the position are
// written only while a file is open. The position is passed in because the caller asks the audio
// platform for it.
json player_json(const MediaPlayerState& p, Millis position)
{
    json j { { "notify", p.notify }, { "wait", p.wait }, { "shareable", p.shareable },
        { "device_type", p.device_type }, { "file_name", p.file_name } };
    if (p.open_file) {
        j["open"] = *p.open_file;
        j["played"] = p.played;
        j["position"] = position;
    }
    return j;
}

// A player whose settings are all false or empty and that has no open file is left out of the kept
// game entirely.
bool player_in_use(const MediaPlayerState& p)
{
    return p.notify || p.wait || p.shareable || !p.device_type.empty() || !p.file_name.empty() || p.open_file;
}

} // namespace

std::string Runtime::save() const
{
    // Keeping the game during a handler is a ProgrammingError, so a kept game always lies between
    // two events.
    if (busy())
        throw ProgrammingError("the game was kept while a handler ran");
    // The game time is read once, so the "left" of every timer is measured from the same instant.
    const Millis game_time = game_now();
    json screens = json::array();
    for (const auto& screen : m_screens) {
        json widgets = json::object();
        const auto& specs = screen->definition().widgets;
        // Widget i is paired with spec i of the screen's definition, so each property is compared
        // with the layout's own value for that widget.
        for (std::size_t i = 0; i < screen->widgets().size(); ++i) {
            const Widget& w = screen->widgets()[i];
            json entry = json::object();
            json props = json::object();
            for (const PropField& f : kPropFields)
                if (!f.same(w.props, specs[i].props))
                    props[std::string(f.name)] = f.get(w.props);
            if (!props.empty())
                entry["props"] = std::move(props);
            // A timer is kept as time left rather than as its absolute tick: for example, a next
            // tick of 12500 at game time 12000 is kept as left 500, which restore adds to its own
            // clock.
            if (w.next_tick)
                entry["timer"] = { { "left", *w.next_tick - game_time }, { "order", w.tick_order } };
            if (player_in_use(w.player))
                entry["player"] = player_json(w.player, w.player.sound ? m_platform.audio.position(w.player.sound) : 0);
            // Text box offsets are written only when at least one of them is nonzero.
            if (w.caret || w.anchor || w.first_shown)
                entry["text_box"] = { { "caret", w.caret }, { "anchor", w.anchor }, { "scroll", w.first_shown } };
            // A widget that matches its layout in everything is left out, so a kept game lists
            // only the widgets that changed.
            if (!entry.empty())
                widgets[w.name] = std::move(entry);
        }
        json s { { "name", screen->name() }, { "visible", screen->visible() }, { "shown", screen->shown() },
            { "pointer", screen->mouse_pointer() }, { "icon", screen->mouse_icon_file() },
            { "tab_page", screen->tab_page() }, { "widgets", std::move(widgets) } };
        // The window place is written only when the platform reports one; restore then leaves a
        // window without it where create_window puts it.
        if (const auto place = m_platform.windows.window_place(*screen))
            s["place"] = { place->x, place->y };
        // Focus is kept as the widget's name, or null when the index is -1; restore looks the name
        // up again.
        s["focus"] = screen->focus() >= 0 ? json(screen->widgets()[std::size_t(screen->focus())].name) : json(nullptr);
        screens.push_back(std::move(s));
    }
    // The tick-order and show counters are kept so that timers and windows created after a restore
    // continue the same sequences.
    json kept { { "game", kGameName }, { "format", kFormat }, { "version", VALDRIN_VERSION },
        { "time", played() }, { "paused", paused() }, { "tick_order", m_next_tick_order },
        { "shows", m_shows }, { "screens", std::move(screens) } };
    // An open message box is kept by names: its sequel is the screen and after-box name, since the
    // sequel's function cannot be written.
    if (m_box) {
        kept["box"] = { { "title", m_box->title }, { "prompt", m_box->prompt },
            { "style", int(m_box->style) }, { "owner", m_box->owner },
            { "screen", m_box->after_screen }, { "after", m_box->after_name },
            { "handler_screens", m_box->handler_screens } };
    }
    return kept.dump();
}

namespace {

// A screen read back, before the game takes it.
struct KeptScreen {
    // The screen is built from its definition, with the kept state laid over it.
    std::unique_ptr<Screen> screen;
    // The window's place, absent when the kept game gave none.
    std::optional<TwipsPoint> place;
    // Opened sounds are held back until the windows are up.
    std::vector<std::pair<int, json>> players;  // widget index and what it held
};

} // namespace

// Everything is read and checked into local values first, and the runtime changes only after all
// of it passes. A kept game that is bad in any way throws SnapshotError and leaves the runtime
// unstarted.
void Runtime::restore(std::string_view text)
{
    // Only a fresh runtime can take a kept game: one with no screens, not ended, and not inside a
    // handler.
    if (!m_screens.empty() || m_ended || busy())
        throw ProgrammingError("a kept game can only be restored into a game that has not started");
    json kept;
    try {
        kept = json::parse(text);
    } catch (const json::exception& e) {
        // Text that does not parse as JSON becomes a SnapshotError.
        broken(std::string("it is not readable JSON (") + e.what() + ")");
    }
    std::vector<KeptScreen> screens;
    std::optional<json> box;
    Millis time = 0;
    bool was_paused = false;
    std::uint64_t tick_order = 0;
    std::uint64_t shows = 0;
    // Any missing key or wrongly typed value inside this block throws json::exception, which the
    // catch below turns into a SnapshotError.
    try {
        // value() yields "" for a missing "game" key, so a kept game with no name is rejected just
        // like one from another game.
        if (!kept.is_object() || kept.value("game", "") != kGameName)
            broken("it is not a kept game of this game");
        if (kept.at("format").get<int>() != kFormat)
            broken("it is of format " + kept.at("format").dump() + ", which this version cannot read");
        kept.at("time").get_to(time);
        kept.at("paused").get_to(was_paused);
        kept.at("tick_order").get_to(tick_order);
        kept.at("shows").get_to(shows);
        for (const json& s : kept.at("screens")) {
            const std::string name = s.at("name").get<std::string>();
            const ScreenDefinition* definition = m_catalog.find(name);
            if (!definition)
                broken("it names a screen '" + name + "' that this game does not have");
            // The same screen may not appear twice; this is checked against the screens read so
            // far.
            if (std::any_of(screens.begin(), screens.end(), [&](const KeptScreen& k) { return k.screen->name() == name; }))
                broken("it holds the screen '" + name + "' twice");
            KeptScreen k { std::make_unique<Screen>(*definition), {}, {} };
            Screen& screen = *k.screen;
            if (s.at("visible").get<bool>())
                screen.set_visible();
            screen.set_shown(s.at("shown").get<std::uint64_t>());
            screen.set_mouse_pointer(s.at("pointer").get<int>());
            screen.set_mouse_icon_file(s.at("icon").get<std::string>());
            // set_tab_page also marks the screen dirty.
            screen.set_tab_page(s.at("tab_page").get<int>());
            if (s.contains("place")) {
                k.place = TwipsPoint { s.at("place").at(0).get<Twips>(), s.at("place").at(1).get<Twips>() };
                // A place with an infinite or NaN coordinate is rejected.
                if (!std::isfinite(k.place->x) || !std::isfinite(k.place->y))
                    broken("it puts the window of '" + name + "' nowhere");
            }
            for (const auto& item : s.at("widgets").items()) {
                const std::string widget_name = item.key();
                const json& entry = item.value();
                // A widget is found by name on the freshly built screen; the name must exist in
                // the layout.
                Widget* w = screen.find(widget_name);
                if (!w)
                    broken("it names a widget '" + widget_name + "' that the screen '" + name + "' does not have");
                if (entry.contains("props"))
                    for (const auto& [prop, value] : entry.at("props").items()) {
                        const PropField* f = prop_field(prop);
                        if (!f)
                            broken("it names a property '" + prop + "' that widgets do not have");
                        // A value of the wrong type makes get_to throw json::exception, which is
                        // reported below as damage.
                        f->set(w->props, value);
                    }
                if (entry.contains("timer")) {
                    // Timer state is accepted only on widgets whose class raises Timer events.
                    if (!widget_class(w->kind).raises(Event::Timer))
                        broken("it keeps time for '" + widget_name + "', which is no timer");
                    w->next_tick = entry.at("timer").at("left").get<Millis>();  // made absolute below
                    entry.at("timer").at("order").get_to(w->tick_order);
                }
                if (entry.contains("player")) {
                    if (w->kind != WidgetKind::MediaPlayer)
                        broken("it holds a sound for '" + widget_name + "', which is no sound player");
                    const json& p = entry.at("player");
                    p.at("notify").get_to(w->player.notify);
                    p.at("wait").get_to(w->player.wait);
                    p.at("shareable").get_to(w->player.shareable);
                    p.at("device_type").get_to(w->player.device_type);
                    p.at("file_name").get_to(w->player.file_name);
                    if (p.contains("open")) {
                        w->player.open_file = p.at("open").get<std::string>();
                        p.at("played").get_to(w->player.played);
                        // The widget's index comes from its pointer's distance into widgets(); the
                        // player's JSON is held so its position can be sought once the sound is
                        // open.
                        k.players.emplace_back(int(w - screen.widgets().data()), p);
                    }
                }
                if (entry.contains("text_box")) {
                    const json& t = entry.at("text_box");
                    // An offset may equal the text's length, which means just after the last
                    // character. The props are applied first, so the bound is the restored text,
                    // not the layout's text.
                    const auto within = [&](std::size_t offset) {
                        if (offset > w->props.text.size())
                            broken("it puts the caret of '" + widget_name + "' beyond its text");
                        return offset;
                    };
                    w->caret = within(t.at("caret").get<std::size_t>());
                    w->anchor = within(t.at("anchor").get<std::size_t>());
                    w->first_shown = within(t.at("scroll").get<std::size_t>());
                }
                w->text_edits = 1;
            }
            // "focus" is required: null means no focus, and a string must name a widget of the
            // screen.
            const json& focus = s.at("focus");
            if (focus.is_null()) {
                screen.set_focus(-1);
            } else {
                const Widget* w = screen.find(focus.get<std::string>());
                if (!w)
                    broken("it gives the focus to a widget '" + focus.get<std::string>() + "' that '" + name
                        + "' does not have");
                screen.set_focus(int(w - screen.widgets().data()));
            }
            screens.push_back(std::move(k));
        }
        // The box is only checked here: each get() discards its value and serves only to throw on
        // a wrong type before the game is touched.
        if (kept.contains("box")) {
            box = kept.at("box");
            const std::string screen = box->at("screen").get<std::string>();
            const std::string after = box->at("after").get<std::string>();
            box->at("title").get<std::string>();
            box->at("prompt").get<std::string>();
            box->at("style").get<int>();
            box->at("owner").get<std::string>();
            box->at("handler_screens").get<std::vector<std::string>>();
            // An empty "after" means the box has no sequel, and kRunTimeErrorBox is handled
            // specially below; any other name must be bound by the named screen.
            if (!after.empty() && after != kRunTimeErrorBox) {
                const ScreenDefinition* definition = m_catalog.find(screen);
                if (!definition || !find_after_box(*definition, after))
                    broken("its message box is followed by '" + after + "', which '" + screen + "' does not bind");
            }
        }
    } catch (const json::exception& e) {
        broken(std::string("it is damaged (") + e.what() + ")");
    }

    // Everything is read and checked: the game takes it.
    const Millis t = now();
    // The start time is set so that played() continues from the kept time: for example, a kept
    // time of 90000 with now() at 500000 gives a start of 410000.
    m_start_time = t - time;
    m_next_tick_order = tick_order;
    m_shows = shows;
    if (was_paused) {
        // A paused game stays paused: the pause begins now, and the audio is paused before any
        // sound opens.
        m_paused_at = t;
        m_platform.audio.set_paused(true);
    }
    for (KeptScreen& k : screens) {
        // Timers go back from time left to absolute ticks on the new clock.
        for (Widget& w : k.screen->widgets())
            if (w.next_tick)
                *w.next_tick += t;
        m_screens.push_back(std::move(k.screen));
        m_platform.windows.create_window(*m_screens.back());
        if (k.place)
            m_platform.windows.place_window(*m_screens.back(), *k.place);
    }
    // Index i of `screens` matches m_screens[i], because m_screens was empty and the screens were
    // pushed in the same order.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        Screen& screen = *m_screens[i];
        // The platform is told of the pointer only where it differs from the layout's pointer, or
        // where a handler loaded a picture file.
        if (screen.mouse_pointer() != screen.window().mouse_pointer || !screen.mouse_icon_file().empty())
            m_platform.windows.pointer_changed(screen);
    }
    std::vector<Screen*> visible;
    for (auto& s : m_screens)
        if (s->visible())
            visible.push_back(s.get());
    // Sorting ascending by show order puts the most recently shown window on top. The stable sort
    // keeps screens with equal order in the order they were kept.
    std::stable_sort(visible.begin(), visible.end(), [](const Screen* a, const Screen* b) { return a->shown() < b->shown(); });
    for (Screen* s : visible)
        m_platform.windows.show_window(*s);
    redraw_changed();

    // The sounds go on once the windows are up: a song may have to wait
    // for the synthesizer, and the player should not wait for the song.
    for (std::size_t i = 0; i < screens.size(); ++i)
        for (const auto& [index, p] : screens[i].players) {
            MediaPlayerState& player = m_screens[i]->widgets()[std::size_t(index)].player;
            // A sound that fails to open is skipped; the player still keeps its open_file, but it
            // has no sound.
            player.sound = m_platform.audio.open(*player.open_file, player.device_type);
            if (!player.sound)
                continue;
            // The sound is sought only to a positive position; a fresh open already starts at 0.
            if (const Millis position = p.at("position").get<Millis>(); position > 0)
                m_platform.audio.seek(player.sound, position);
            // Only a player that was playing starts again; one that was not playing stays open at
            // its position.
            if (player.played)
                m_platform.audio.play(player.sound);
        }

    if (box) {
        const std::string after = box->at("after").get<std::string>();
        BoxSequel sequel { box->at("screen").get<std::string>(), after, {} };
        if (after == kRunTimeErrorBox)
            sequel.after = [](Runtime& rt) { rt.finish_program(); };
        else if (!after.empty())
            sequel.after = find_after_box(*m_catalog.find(sequel.screen), after)->after;
        const Screen* owner = find(box->at("owner").get<std::string>());
        // The box is opened as an event with the handler screens it had when first opened. Forget
        // clears them when the lambda is left, even if open_box throws.
        run_event([&] {
            m_handler_screens = box->at("handler_screens").get<std::vector<std::string>>();
            struct Forget {
                std::vector<std::string>& screens;
                ~Forget() { screens.clear(); }
            } forget { m_handler_screens };
            open_box(owner, box->at("title").get<std::string>(), box->at("prompt").get<std::string>(),
                MsgBoxStyle(box->at("style").get<int>()), std::move(sequel));
        });
    }
}

} // namespace valdrin
