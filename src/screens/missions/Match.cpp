// The deathmatch: a reflex test, then a guess. After Start one creature
// waits to be shot at leisure; then five more appear one at a time, each to
// be shot within 611 ms of the shot before. After the sixth, three identical
// signs: only the middle one wins. Whatever the outcome, nothing outside this
// screen changes; OK unloads it, and the next visit starts afresh.
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

#include <array>
#include <string_view>

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr std::string_view kCreature = "match_creature.jpg";  // 121 x 161
constexpr std::string_view kSign = "sign_only_one.jpg";       // 111 x 61, reads Only One
constexpr std::string_view kPointerCrosshair = "pointer_crosshair.ico";  // 32 x 32, a green square crosshair

// The creatures in the order they are hunted; a shot shows the next one.
constexpr std::array<std::string_view, 6> kChase { "Image1", "Image4", "Image5", "Image6", "Image7", "Image8" };
constexpr std::array<std::string_view, 3> kSigns { "Image9", "Image10", "Image11" };

WidgetRef match(Runtime& rt, std::string_view widget) { return rt.widget("Match", widget); }

void set_all_visible(Runtime& rt, const auto& widgets, bool visible)
{
    for (std::string_view name : widgets)
        match(rt, name).set_visible(visible);
}

// Disabling and enabling again gives the next creature a full 611 ms.
void restart_time_limit(Runtime& rt)
{
    match(rt, "Timer1").set_enabled(false);
    match(rt, "Timer1").set_enabled(true);
}

void close_players(Runtime& rt)
{
    CloseSound(rt, "Match", "MMControl1");
    CloseSound(rt, "Match", "MMControl2");
    CloseSound(rt, "Match", "MMControl3");
}

// A lost deathmatch: the OK picture, and the start sound gives way to the
// failure sound.
void show_ok_and_fail_sound(Runtime& rt)
{
    match(rt, "Image3").set_visible(true);
    CloseSound(rt, "Match", "MMControl2");
    PlaySound(rt, "Match", "MMControl3", "offworldact.wav", Notify::Off);
}

// Start: no timer yet, the first creature may be shot whenever the player likes.
void Match_Image2_Click(Runtime& rt)
{
    match(rt, "Image1").set_visible(true);
    match(rt, "Image2").set_visible(false);
    PlaySound(rt, "Match", "MMControl2", "16.wav", Notify::Off);
}

// `Match_Image1_Click`, `Match_Image4_Click` ... `Match_Image7_Click`: the
// shot creature gives way to the next, which has 611 ms.
void shoot(Runtime& rt, std::string_view clicked, std::string_view next)
{
    restart_time_limit(rt);
    match(rt, next).set_visible(true);
    match(rt, clicked).set_visible(false);
}

// The sixth creature: the guess that follows has no time limit.
void Match_Image8_Click(Runtime& rt)
{
    restart_time_limit(rt);
    match(rt, "Image8").set_visible(false);
    set_all_visible(rt, kSigns, true);
    match(rt, "Label2").set_caption("Only one is right");
    match(rt, "Timer1").set_enabled(false);
}

// Too slow.
void Match_Timer1_Timer(Runtime& rt)
{
    match(rt, "Timer1").set_enabled(false);
    match(rt, "Label1").set_caption("MISSION FAILED!");
    set_all_visible(rt, kChase, false);
    show_ok_and_fail_sound(rt);
}

// The middle sign, the only right one.
void Match_Image10_Click(Runtime& rt)
{
    CloseSound(rt, "Match", "MMControl2");
    match(rt, "Label1").set_caption("MISSION COMPLETE");
    match(rt, "Label2").set_caption("");
    set_all_visible(rt, kSigns, false);
    match(rt, "Image3").set_visible(true);
    PlaySound(rt, "Match", "MMControl1", "applause.wav", Notify::On);
}

// `Match_Image9_Click` and `Match_Image11_Click`: the verdict at once, the
// signs stay until Timer2's tick.
void guess_wrong(Runtime& rt)
{
    match(rt, "Label1").set_caption("Sorry, you failed this Mission");
    match(rt, "Timer2").set_enabled(true);
}

// 11 ms after a wrong guess.
void Match_Timer2_Timer(Runtime& rt)
{
    match(rt, "Timer2").set_enabled(false);
    set_all_visible(rt, kSigns, false);
    show_ok_and_fail_sound(rt);
    match(rt, "Label2").set_caption("");
}

void Match_Image3_Click(Runtime& rt)
{
    close_players(rt);
    rt.unload("Match");
}

void Match_Form_Unload(Runtime& rt) { close_players(rt); }

std::vector<HandlerBinding> handlers()
{
    std::vector<HandlerBinding> bound {
        { "Image2", Event::Click, &Match_Image2_Click },
        { "Image8", Event::Click, &Match_Image8_Click },
        { "Image9", Event::Click, &guess_wrong },
        { "Image10", Event::Click, &Match_Image10_Click },
        { "Image11", Event::Click, &guess_wrong },
        { "Image3", Event::Click, &Match_Image3_Click },
        { "Timer1", Event::Timer, &Match_Timer1_Timer },
        { "Timer2", Event::Timer, &Match_Timer2_Timer },
        { kForm, Event::Unload, &Match_Form_Unload },
    };
    for (std::size_t i = 0; i + 1 < kChase.size(); ++i)
        bound.push_back({ kChase[i], Event::Click,
            [clicked = kChase[i], next = kChase[i + 1]](Runtime& rt) { shoot(rt, clicked, next); } });
    return bound;
}

Props creature_at(Twips left, Twips top, Twips width, Twips height)
{
    return { .left = left, .top = top, .width = width, .height = height, .visible = false,
        .picture = std::string(kCreature), .stretch = true };
}

Props sign_at(Twips left)
{
    return { .left = left, .top = 1920, .width = 1665, .height = 915, .visible = false,
        .picture = std::string(kSign) };
}

Props player_at(Twips top, Twips height)
{
    return { .left = 960, .top = top, .width = 3540, .height = height, .visible = false };
}

} // namespace

const ScreenDefinition& Match()
{
    static const ScreenDefinition definition {
        .name = "Match",
        .window = { .title = "VALDRIN - MATCH", .border = Border::None, .width = 12000, .height = 9000,
            .back_color = kBlack, .mouse_pointer = 99, .mouse_icon = kPointerCrosshair },
        .widgets = {
            { WidgetKind::Label, "Label1",
                { .left = 120, .top = 3360, .width = 11535, .height = 1815, .back_color = kBlack,
                    .fore_color = kMagenta, .font = arial_bold(36.0f), .alignment = Alignment::Center } },
            { WidgetKind::Label, "Label2",
                { .left = 3720, .top = 1080, .width = 4455, .height = 735, .back_color = kBlack,
                    .fore_color = kBlue, .font = arial_bold(26.25f), .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image2",
                { .left = 5160, .top = 7680, .width = 1785, .height = 615,
                    .picture = std::string(pictures::kButtonStart), .stretch = true } },
            { WidgetKind::Image, "Image3",
                { .left = 5160, .top = 8280, .width = 1785, .height = 675, .visible = false,
                    .picture = std::string(pictures::kButtonOk), .stretch = true } },
            { WidgetKind::Image, "Image1", creature_at(120, 1200, 1575, 2055) },
            { WidgetKind::Image, "Image4", creature_at(3840, 5040, 1815, 2415) },
            { WidgetKind::Image, "Image5", creature_at(9960, 480, 1815, 2415) },
            { WidgetKind::Image, "Image6", creature_at(8400, 5040, 1815, 2415) },
            { WidgetKind::Image, "Image7", creature_at(1680, 960, 1815, 2415) },
            { WidgetKind::Image, "Image8", creature_at(360, 5040, 1815, 2415) },
            { WidgetKind::Image, "Image9", sign_at(3360) },
            { WidgetKind::Image, "Image10", sign_at(5160) },
            { WidgetKind::Image, "Image11", sign_at(7080) },
            { WidgetKind::Timer, "Timer1", { .enabled = false, .interval = 611 } },
            { WidgetKind::Timer, "Timer2", { .enabled = false, .interval = 11 } },
            { WidgetKind::Line, "Line1", { .x1 = 0, .y1 = 7560, .x2 = 12000, .y2 = 7560, .line_color = kGreen } },
            { WidgetKind::MediaPlayer, "MMControl1", player_at(120, 375) },
            { WidgetKind::MediaPlayer, "MMControl2", player_at(480, 330) },
            { WidgetKind::MediaPlayer, "MMControl3", player_at(720, 375) },
        },
        .handlers = handlers(),
    };
    return definition;
}

} // namespace valdrin::screens
