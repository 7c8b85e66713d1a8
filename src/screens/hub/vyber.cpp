// The hub: the credit balance, the five worlds, the shop, the missions and
// the deathmatch. Its widgets are the game's memory; other screens record the
// player's progress by writing them, and two fast timers watch them: one
// opens the shop while the balance allows it, the other pays the bonus for
// completing every world.
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/hub/hub_balance.h"
#include "screens/screens.h"
#include "screens/worlds/world_list.h"

#include <algorithm>
#include <iterator>

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr std::string_view kMission1Picture = "mission1_picture.gif";  // 111 x 61
constexpr std::string_view kMission2Picture = "mission2_picture.gif";  // 111 x 61
constexpr std::string_view kMission3Picture = "mission3_picture.gif";  // 111 x 61

// The shop opens at this balance, and the bonus waits for the shop.
constexpr double kShopThreshold = 331;
// What a credit maker pays per tick and what the all-worlds bonus pays once.
constexpr double kPayment = 366;

WidgetRef hub(Runtime& rt, std::string_view widget) { return rt.widget("vyber", widget); }

void vyber_Form_Load(Runtime& rt) { PlaySound(rt, "vyber", "MMControl1", "oldfield.mid", Notify::Off); }

void vyber_Form_Unload(Runtime& rt) { CloseSound(rt, "vyber", "MMControl1"); }

// The world buttons, `vyber_Command1_Click` to `vyber_Command5_Click`: each
// shows its world.
std::vector<HandlerBinding> world_buttons()
{
    std::vector<HandlerBinding> handlers;
    for (const WorldEntry& world : kWorlds)
        handlers.push_back({ world.hub_button, Event::Click, [screen = world.screen](Runtime& rt) { rt.show(screen); } });
    return handlers;
}

void vyber_Command6_Click(Runtime& rt)
{
    rt.show("Shop");
    rt.widget("Shop", "Timer1").set_enabled(true);
}

void vyber_Command6_MouseMove(Runtime& rt) { hub(rt, "Label5").set_caption("For buying new guns, armor and thinks"); }

void vyber_Command7_Click(Runtime& rt)
{
    rt.unload("vyber");
    rt.show("Menu");
}

void vyber_Command8_Click(Runtime& rt) { rt.show("Match"); }
void vyber_Command9_Click(Runtime& rt) { rt.show("Pass"); }

void vyber_Image2_Click(Runtime& rt) { rt.show("mise1"); }
void vyber_Image3_Click(Runtime& rt) { rt.show("mise2"); }
void vyber_Image4_Click(Runtime& rt) { rt.show("mise3"); }

// Pointing at a mission picture frames it for as long as the hub lives.
void vyber_Image2_MouseMove(Runtime& rt) { hub(rt, "Image2").set_border_style(1); }
void vyber_Image3_MouseMove(Runtime& rt) { hub(rt, "Image3").set_border_style(1); }
void vyber_Image4_MouseMove(Runtime& rt) { hub(rt, "Image4").set_border_style(1); }

// The shop gate: "Shop" is usable exactly while the balance is at least 331.
void vyber_Timer1_Timer(Runtime& rt)
{
    const double balance = hub_balance(rt).number();
    hub(rt, "Command6").set_enabled(balance >= kShopThreshold);
}

// The two credit makers that the shop switches on.
void vyber_Timer2_Timer(Runtime& rt) { hub_balance(rt).add(kPayment); }
void vyber_Timer3_Timer(Runtime& rt) { hub_balance(rt).add(kPayment); }

// The all-worlds bonus. It looks at the shop button rather than the balance,
// so it waits for the gate's verdict. While the box is open no tick comes, and
// the timer is off before the next one can: the bonus is paid once per hub.
void vyber_Timer4_Timer(Runtime& rt)
{
    const bool a_world_open
        = std::any_of(kWorlds.begin(), kWorlds.end(), [&](const WorldEntry& world) { return hub(rt, world.hub_button).enabled(); });
    const bool shop_open = hub(rt, "Command6").enabled();
    if (a_world_open || !shop_open)
        return;

    hub(rt, "Command8").set_enabled(true);
    rt.msg_box("SUPER BONUS 366 KREDIT!", MsgBoxStyle::Plain, "super Bonus! All world Complete", "bonus paid");
}

// Once the player has read of the bonus: paid, and the deathmatch's door open.
void vyber_bonus_paid(Runtime& rt)
{
    hub_balance(rt).add(kPayment);
    hub(rt, "Timer4").set_enabled(false);
    hub(rt, "Image2").set_visible(true);
    hub(rt, "Image2").set_enabled(true);
}

} // namespace

const ScreenDefinition& vyber()
{
    // Keyboard order: "Water World" first, then down the column and along the
    // bottom row, "Alien World" last.
    static const ScreenDefinition definition = [] {
        ScreenDefinition def {
            .name = "vyber",
            .window = { .title = "Valdrin - Select Game", .border = Border::Fixed, .width = 3630, .height = 5595,
                .back_color = kWhite, .icon = pictures::kWindowIcon,
                .mouse_pointer = 99, .mouse_icon = pictures::kPointerGunsight },
            .widgets = {
                { WidgetKind::Timer, "Timer1", { .interval = 26 } },
                { WidgetKind::CommandButton, "Command1",
                    { .left = 0, .top = 960, .width = 1935, .height = 495, .caption = "Alien World",
                        .font = arial_bold(8.25f), .tab_index = 8 } },
                { WidgetKind::CommandButton, "Command9",
                    { .left = 1200, .top = 4200, .width = 1215, .height = 375, .caption = "Password",
                        .font = arial_bold(8.25f), .tab_index = 7 } },
                { WidgetKind::Timer, "Timer4", { .interval = 111 } },
                { WidgetKind::CommandButton, "Command8",
                    { .left = 480, .top = 3600, .width = 2295, .height = 495, .caption = "Deathmatch",
                        .enabled = false, .font = arial_bold(11.25f), .tab_index = 6 } },
                { WidgetKind::Timer, "Timer3", { .enabled = false, .interval = 21000 } },
                { WidgetKind::Timer, "Timer2", { .enabled = false, .interval = 36000 } },
                { WidgetKind::CommandButton, "Command7",
                    { .left = 2400, .top = 4200, .width = 1215, .height = 375, .caption = "Exit",
                        .font = arial_bold(8.25f), .tab_index = 5 } },
                { WidgetKind::CommandButton, "Command6",
                    { .left = 0, .top = 4200, .width = 1215, .height = 375, .caption = "Shop",
                        .font = arial_bold(8.25f), .tab_index = 4 } },
                { WidgetKind::MediaPlayer, "MMControl1",
                    { .left = 0, .top = 3840, .width = 3540, .height = 330, .visible = false } },
                { WidgetKind::CommandButton, "Command5",
                    { .left = 0, .top = 1920, .width = 1935, .height = 495, .caption = "Animal World",
                        .font = arial_bold(8.25f), .tab_index = 3 } },
                { WidgetKind::CommandButton, "Command4",
                    { .left = 0, .top = 2400, .width = 1935, .height = 495, .caption = "Swamp World",
                        .font = arial_bold(8.25f), .tab_index = 2 } },
                { WidgetKind::CommandButton, "Command3",
                    { .left = 0, .top = 2880, .width = 1935, .height = 495, .caption = "Forest World",
                        .font = arial_bold(8.25f), .tab_index = 1 } },
                { WidgetKind::CommandButton, "Command2",
                    { .left = 0, .top = 1440, .width = 1935, .height = 495, .caption = "Water World",
                        .font = arial_bold(8.25f), .tab_index = 0 } },
                { WidgetKind::Image, "Image4",
                    { .left = 1920, .top = 2520, .width = 1665, .height = 915, .visible = false, .enabled = false,
                        .picture = std::string(kMission3Picture) } },
                { WidgetKind::Image, "Image3",
                    { .left = 1920, .top = 1680, .width = 1665, .height = 915, .visible = false, .enabled = false,
                        .picture = std::string(kMission2Picture) } },
                { WidgetKind::Image, "Image2",
                    { .left = 1920, .top = 840, .width = 1665, .height = 915, .visible = false, .enabled = false,
                        .picture = std::string(kMission1Picture) } },
                { WidgetKind::Label, "Label5",
                    { .left = 120, .top = 5160, .width = 3255, .height = 375,
                        .caption = "Deathmatch only when you complete all world..",
                        .back_color = kWhite, .fore_color = kGreen, .font = arial_bold(8.25f),
                        .alignment = Alignment::Center } },
                { WidgetKind::Label, "Label4",
                    { .left = 2160, .top = 120, .width = 1335, .height = 375, .caption = "Kredity:",
                        .back_color = kWhite, .fore_color = kRed, .font = arial_bold(12.0f),
                        .alignment = Alignment::Center } },
                { WidgetKind::Label, "Label3",
                    { .left = 2160, .top = 480, .width = 1335, .height = 375, .caption = "0",
                        .back_color = kWhite, .fore_color = kBlue, .font = arial_bold(15.75f),
                        .alignment = Alignment::Center } },
                { WidgetKind::Label, "Label2",
                    { .left = 360, .top = 4800, .width = 2655, .height = 375, .caption = "Created by: Quillard",
                        .back_color = kWhite, .fore_color = kRed, .font = arial_bold(11.25f),
                        .alignment = Alignment::Center } },
                { WidgetKind::Label, "Label1",
                    { .left = 360, .top = 4560, .width = 2535, .height = 255, .caption = "Valdrin Game",
                        .back_color = kWhite, .fore_color = kBlue, .font = arial_bold(12.0f),
                        .alignment = Alignment::Center } },
                { WidgetKind::Image, "Image1",
                    { .left = 0, .top = 0, .width = 1935, .height = 1035,
                        .picture = std::string(pictures::kStudioLogo), .stretch = true } },
            },
            .handlers = {
                { kForm, Event::Load, &vyber_Form_Load },
                { kForm, Event::Unload, &vyber_Form_Unload },
                { "Command6", Event::Click, &vyber_Command6_Click },
                { "Command6", Event::MouseMove, &vyber_Command6_MouseMove },
                { "Command7", Event::Click, &vyber_Command7_Click },
                { "Command8", Event::Click, &vyber_Command8_Click },
                { "Command9", Event::Click, &vyber_Command9_Click },
                { "Image2", Event::Click, &vyber_Image2_Click },
                { "Image3", Event::Click, &vyber_Image3_Click },
                { "Image4", Event::Click, &vyber_Image4_Click },
                { "Image2", Event::MouseMove, &vyber_Image2_MouseMove },
                { "Image3", Event::MouseMove, &vyber_Image3_MouseMove },
                { "Image4", Event::MouseMove, &vyber_Image4_MouseMove },
                { "Timer1", Event::Timer, &vyber_Timer1_Timer },
                { "Timer2", Event::Timer, &vyber_Timer2_Timer },
                { "Timer3", Event::Timer, &vyber_Timer3_Timer },
                { "Timer4", Event::Timer, &vyber_Timer4_Timer },
            },
            .after_box = { { "bonus paid", &vyber_bonus_paid } },
        };
        auto buttons = world_buttons();
        std::move(buttons.begin(), buttons.end(), std::back_inserter(def.handlers));
        return def;
    }();
    return definition;
}

} // namespace valdrin::screens
