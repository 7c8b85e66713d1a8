/*
 * Builds each world screen from its WorldProfile and plays a round through widget state alone.
 * world_definition lays out the labels, the line, sixteen hidden creature images, the buttons,
 * disabled timers and hidden media players, and binds the 27 handlers made by world_handlers. Each
 * handler builds a fresh WorldScreen over the runtime and profile and runs one job. The jobs pass
 * control to one another only by showing widgets and turning timers on or off: Timer1 limits each
 * creature, Timer5 and Timer6 drive and end the flight, and Timer2 to Timer4 chain the countdown.
 * Every way out unloads the screen, and complete also pays the hub and marks the world's button
 * there.
 */
#include "world_screen.h"

#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/hub/hub_balance.h"

#include <cassert>
#include <string>

namespace valdrin::screens {

using namespace colors;

namespace {

// Index 0 is spot 1. Both spot() and world_definition index this array, so its order must match
// the profile's spots and creature_pictures.
constexpr std::array<std::string_view, kCreatures> kSpotNames {
    "Image1", "Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image8",
    "Image9", "Image10", "Image11", "Image12", "Image13", "Image14", "Image15", "Image16",
};

// The screen that give_up and complete return to, and whose button complete marks.
constexpr std::string_view kHub = "vyber";

// Written to both Label1 and Label2 when the flyer is caught.
constexpr std::string_view kWonText = "YOU COMPLETE THIS MISSION!";
// Every world names the aliens here, not only Alien.
constexpr std::string_view kDefeatText = "Earth Defeat - To destroy all Alien and you click Autodestruction!";
// Put in Label2 on defeat. It stays there through the first countdown second, until countdown_two
// writes "2".
constexpr std::string_view kFailedText = "MISSION FAILED!!";

// Label2, the message line.
constexpr float kMessagePoints = 36.0f;
// Label3 to Label6: the two captions and their counters.
constexpr float kPanelPoints = 21.75f;
// Every command button.
constexpr float kButtonPoints = 11.25f;

} // namespace

namespace {

// The engine's 27 handlers under one world's widget names, in the order of
// the round.
std::vector<HandlerBinding> world_handlers(const WorldProfile& profile)
{
    // Turns a WorldScreen member into a handler that builds a view over rt and this profile, then
    // calls the member. The profile is captured by reference, so it must outlive every handler.
    const auto on = [&profile](void (WorldScreen::*job)()) {
        return [&profile, job](Runtime& rt) { (WorldScreen(rt, profile).*job)(); };
    };
    // Start comes first, then the kill handlers, then the rest: 1 + 14 + 12 = 27 bindings.
    std::vector<HandlerBinding> handlers { { "Command2", Event::Click, on(&WorldScreen::start) } };
    // n runs from 1 to 14, so Image1 to Image14 map to kill(1) to kill(14), inside kill's assert.
    // Image15 and Image16 are bound below to other jobs.
    for (int n = 1; n < kCreatures - 1; ++n)
        handlers.push_back({ kSpotNames[n - 1], Event::Click,
            [&profile, n](Runtime& rt) { WorldScreen(rt, profile).kill(n); } });
    // The elements of an initializer_list are const, so each one is copied into binding and that
    // copy is moved into the vector.
    for (HandlerBinding binding : std::initializer_list<HandlerBinding> {
             { "Image15", Event::Click, on(&WorldScreen::release_flyer) },
             { "Image16", Event::Click, on(&WorldScreen::catch_flyer) },
             { "Timer1", Event::Timer, on(&WorldScreen::creature_missed) },
             { "Timer5", Event::Timer, on(&WorldScreen::flight_step) },
             { "Timer6", Event::Timer, on(&WorldScreen::flyer_escaped) },
             { "Command1", Event::Click, on(&WorldScreen::arm_self_destruction) },
             { "Timer2", Event::Timer, on(&WorldScreen::countdown_two) },
             { "Timer3", Event::Timer, on(&WorldScreen::countdown_one) },
             { "Timer4", Event::Timer, on(&WorldScreen::self_destruct) },
             { "Command3", Event::Click, on(&WorldScreen::give_up) },
             { "Command4", Event::Click, on(&WorldScreen::complete) },
             { kForm, Event::Unload, on(&WorldScreen::close_players) },
         })
        handlers.push_back(std::move(binding));
    // Handlers are returned in binding order; the definition's handler table keeps it.
    return handlers;
}

} // namespace

// The profile is read while building, but the bound handlers keep a reference to it after this
// returns.
ScreenDefinition world_definition(const WorldProfile& w)
{
    // Every label takes the world's background color and Arial bold at the given size.
    const auto label = [&](std::string_view name, const WorldBox& box, std::string_view caption, Color fore,
                           float points, Alignment alignment) {
        return WidgetSpec { WidgetKind::Label, name,
            { .left = box.left, .top = box.top, .width = box.width, .height = box.height,
                .caption = std::string(caption), .back_color = w.back_color, .fore_color = fore,
                .font = arial_bold(points), .alignment = alignment } };
    };
    // All buttons share kButtonPoints; only position, caption and visibility differ.
    const auto button = [](std::string_view name, const WorldBox& box, std::string_view caption, bool visible) {
        return WidgetSpec { WidgetKind::CommandButton, name,
            { .left = box.left, .top = box.top, .width = box.width, .height = box.height,
                .caption = std::string(caption), .visible = visible, .font = arial_bold(kButtonPoints) } };
    };
    // Every timer starts disabled; the round's jobs switch them on.
    const auto timer = [](std::string_view name, int interval) {
        return WidgetSpec { WidgetKind::Timer, name, { .enabled = false, .interval = interval } };
    };
    // The media players are never shown; they only carry sounds.
    const auto player = [](std::string_view name) {
        return WidgetSpec { WidgetKind::MediaPlayer, name, { .visible = false } };
    };

    // The 12000 by 9000 twip window is the same in every world. The line's two WorldSpot points
    // are read as x and y.
    ScreenDefinition def {
        .name = w.world.screen,
        .window = { .title = w.title, .border = Border::None, .width = 12000, .height = 9000,
            .back_color = w.back_color, .icon = pictures::kWindowIcon, .mouse_pointer = 99,
            .mouse_icon = pictures::kWorldCursor },
        .widgets = {
            label("Label1", w.label1, w.task_text, w.task_color, w.task_points, Alignment::Center),
            label("Label2", w.label2, "", kRed, kMessagePoints, Alignment::Center),
            label("Label3", w.label3, "Killed:", w.caption_color, kPanelPoints, w.caption_alignment),
            label("Label4", w.label4, "0", kRed, kPanelPoints, Alignment::Left),
            label("Label5", w.label5, "Kredity:", w.caption_color, kPanelPoints, w.caption_alignment),
            label("Label6", w.label6, "0", kGreen, kPanelPoints, Alignment::Left),
            { WidgetKind::Line, "Line1",
                { .x1 = w.line_from.left, .y1 = w.line_from.top, .x2 = w.line_to.left, .y2 = w.line_to.top,
                    .line_color = w.line_color } },
        },
        .handlers = world_handlers(w),
    };
    // The creatures come after the labels so that they are drawn over them
    // and take the click wherever they are seen.
    for (int i = 0; i < kCreatures; ++i)
        def.widgets.push_back({ WidgetKind::Image, kSpotNames[i],
            { .left = w.spots[i].left, .top = w.spots[i].top, .width = w.creature_size,
                .height = w.creature_size, .visible = false,
                .picture = std::string(w.creature_pictures[i]) } });
    // Timer intervals: Timer1 gives 1511 ms per creature, Timer5 steps the flight every 65 ms,
    // Timer6 allows 3000 ms of flight, and Timer2 to Timer4 wait 1000 ms each.
    for (WidgetSpec spec : {
             // Only Start is visible at first. Give-up appears on start, self-destruction on
             // defeat and COMPLETE on a win.
             button("Command1", w.command1, w.destruct_caption, false),
             button("Command2", w.command2, "Start", true),
             button("Command3", w.command3, w.give_up_caption, false),
             button("Command4", w.command4, "COMPLETE", false),
             timer("Timer1", kCreatureTimeLimit),
             timer("Timer2", kCountdownStep),
             timer("Timer3", kCountdownStep),
             timer("Timer4", kCountdownStep),
             timer("Timer5", kFlightStepInterval),
             timer("Timer6", kFlightTimeLimit),
             player("MMControl1"),
             player("MMControl2"),
             player("MMControl3"),
         })
        def.widgets.push_back(std::move(spec));
    // Returned by value; the world files keep it in a function-local static.
    return def;
}

WidgetRef WorldScreen::spot(int n)
{
    // Spots are numbered 1 to 16, as in the widget names. Any other number stops a debug build
    // here.
    assert(n >= 1 && n <= kCreatures);
    return widget(kSpotNames[n - 1]);
}

// Each kill adds 21 credits to Label6 and one to Label4. A won round counts 16 kills (14 from
// kill, one from release_flyer and one from catch_flyer), so Label4 ends at 16 and Label6 at 16 ×
// 21 = 336.
void WorldScreen::count_kill()
{
    widget("Label6").add(kCreditsPerKill);
    widget("Label4").add(1);
}

// Opens a round from the laid-out state. Start hides itself, so it cannot be pressed twice;
// give-up appears, creature 1 shows and its time limit begins.
void WorldScreen::start()
{
    widget("Command3").set_visible(true);
    widget("Command2").set_visible(false);
    spot(1).set_visible(true);
    widget("Timer1").set_enabled(true);
    // The start sound plays on MMControl2, which a win or a missed creature closes.
    PlaySound(m_rt, screen(), "MMControl2", sounds::kStart, Notify::Off);
}

void WorldScreen::kill(int n)
{
    // Only spots 1 to 14 come here; 15 and 16 have their own jobs.
    assert(n >= 1 && n < kCreatures - 1);
    // Stopping and starting again gives the next creature the whole limit.
    widget("Timer1").set_enabled(false);
    // The next creature is shown before this one is hidden, so the field is not left empty between
    // the two steps.
    spot(n + 1).set_visible(true);
    widget("Timer1").set_enabled(true);
    spot(n).set_visible(false);
    count_kill();
}

void WorldScreen::release_flyer()
{
    // Timer1 stops here and is not started again, so the flyer's only limit is Timer6.
    widget("Timer1").set_enabled(false);
    spot(16).set_visible(true);
    spot(15).set_visible(false);
    count_kill();
    // Timer5 moves the flyer 211 twips every 65 ms. Timer6's 3000 ms hold 46 whole ticks, so the
    // flyer travels about 46 × 211 = 9706 twips right of spot 16.
    widget("Timer5").set_enabled(true);
    widget("Timer6").set_enabled(true);
}

void WorldScreen::flight_step()
{
    // The flight goes on, unseen, after the round has ended, until the unload.
    WidgetRef flyer = spot(16);
    // Only the left edge changes; the flyer keeps its row.
    flyer.move(flyer.left() + kFlightStep);
}

void WorldScreen::catch_flyer()
{
    // The start sound is stopped before the applause begins.
    CloseSound(m_rt, screen(), "MMControl2");
    widget("Timer1").set_enabled(false);
    spot(16).set_visible(false);
    count_kill();
    widget("Label1").set_caption(kWonText);
    widget("Label2").set_caption(kWonText);
    widget("Command3").set_visible(false);
    widget("Command4").set_visible(true);
    widget("Timer6").set_enabled(false);
    // The applause plays on MMControl1 with the world's own notify flag.
    PlaySound(m_rt, screen(), "MMControl1", sounds::kApplause, m_profile.applause_notify);
}

// Shared by both ways to lose. It writes the defeat texts, shows self-destruction beside the
// give-up button left visible by start, and stops Timer1.
void WorldScreen::show_defeat()
{
    widget("Label1").set_caption(kDefeatText);
    widget("Label2").set_caption(kFailedText);
    widget("Command1").set_visible(true);
    widget("Timer1").set_enabled(false);
}

// Timer1 fired because the creature on view was not clicked within its limit.
void WorldScreen::creature_missed()
{
    CloseSound(m_rt, screen(), "MMControl2");
    show_defeat();
    // Every spot is hidden, since this job does not know which one was showing.
    for (int n = 1; n <= kCreatures; ++n)
        spot(n).set_visible(false);
    PlaySound(m_rt, screen(), "MMControl3", sounds::kFailure, Notify::Off);
}

// Only the flyer can escape, so only spot 16 is hidden. Stopping Timer6 makes it fire once.
void WorldScreen::flyer_escaped()
{
    // No sound here: the round's background sound plays on.
    show_defeat();
    spot(16).set_visible(false);
    widget("Timer6").set_enabled(false);
}

void WorldScreen::arm_self_destruction()
{
    // "MISSION FAILED!!" stands for the first second; there is no "3".
    widget("Timer2").set_enabled(true);
}

// Each countdown step starts the next timer and stops its own, so every timer fires once. About
// 3000 ms pass from the Command1 click to self_destruct.
void WorldScreen::countdown_two()
{
    widget("Label2").set_caption("2");
    widget("Timer3").set_enabled(true);
    widget("Timer2").set_enabled(false);
}

void WorldScreen::countdown_one()
{
    widget("Label2").set_caption("1");
    widget("Timer4").set_enabled(true);
    widget("Timer3").set_enabled(false);
}

// The world is unloaded before autodestruction shows, so the next visit starts again from the
// layout.
void WorldScreen::self_destruct()
{
    // Nothing is paid or taken: the world stays open on the hub.
    m_rt.unload(screen());
    m_rt.show("autodestruction");
}

// Works whenever the button is visible, during a round or after a defeat. Nothing is paid.
void WorldScreen::give_up()
{
    m_rt.unload(screen());
    m_rt.show(kHub);
}

void WorldScreen::complete()
{
    // Works in every state: the password screen can reveal the button
    // before the round has even started.
    hub_balance(m_rt).add(kCompletionBonus);
    // The button comes from the profile, so each world marks only its own; for Alien that is
    // Command1. Once disabled, it no longer reopens the world.
    WidgetRef hub_button = m_rt.widget(kHub, m_profile.world.hub_button);
    hub_button.set_enabled(false);
    hub_button.set_caption("COMPLETE");
    // The hub's changes are made before this screen is unloaded.
    m_rt.unload(screen());
    m_rt.show(kHub);
}

void WorldScreen::close_players()
{
    // Runs on unload, whichever way out was taken, and closes all three players.
    CloseSound(m_rt, screen(), "MMControl1");
    CloseSound(m_rt, screen(), "MMControl2");
    CloseSound(m_rt, screen(), "MMControl3");
}

} // namespace valdrin::screens
