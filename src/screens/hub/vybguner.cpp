// The gun screen, between the main menu and the hub. A gun only changes the
// pointer the world screens will show; "Difficult" and "Password" lead to the
// other two choices made before a game.
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_list.h"

#include <span>
#include <string>
#include <string_view>

namespace valdrin::screens {

using namespace colors;

namespace {

// The gun pictures and the two pointer files, which the screen also shows
// beside their guns.
constexpr std::string_view kGunZefgun = "gun_zefgun.bmp";      // 131 x 50
constexpr std::string_view kGunSuperM36 = "gun_super_m36.bmp"; // 131 x 50
constexpr std::string_view kGunZefgunJ = "gun_zefgun_j.bmp";   // 131 x 50
constexpr std::string_view kExplore = "EXPLORE.cur";           // 32 x 32, hot spot 16, 16
constexpr std::string_view kZamer = "zamer1.cur";              // 24 x 24, hot spot 11, 11

// ZEFGUN - J 11 reaches only these three; swamp and forest keep their pointer.
constexpr WorldEntry kJ11Worlds[] = { world_entry("Alien"), world_entry("water"), world_entry("Animal") };

// Each world gets a picture of its own, loaded afresh from the file.
void arm_worlds(Runtime& rt, std::span<const WorldEntry> worlds, std::string_view file)
{
    const std::string name(file);
    for (const WorldEntry& world : worlds)
        rt.set_pointer_from_file(world.screen, name);
}

void vybguner_Form_Load(Runtime& rt) { PlaySound(rt, "vybguner", "MMControl1", "pal01.wav", Notify::On); }

void vybguner_Form_Unload(Runtime& rt) { CloseSound(rt, "vybguner", "MMControl1"); }

// "ZEFGUN - 11": the worlds keep the sight of their own layouts.
void vybguner_Command1_Click(Runtime& rt)
{
    rt.unload("vybguner");
    rt.show("vyber");
}

// "SUPER GUN - M 36"
void vybguner_Command2_Click(Runtime& rt)
{
    rt.unload("vybguner");
    rt.show("vyber");
    arm_worlds(rt, kWorlds, kExplore);
}

// "ZEFGUN - J 11"
void vybguner_Command3_Click(Runtime& rt)
{
    rt.unload("vybguner");
    rt.show("vyber");
    arm_worlds(rt, kJ11Worlds, kZamer);
}

// "Difficult"
void vybguner_Command4_Click(Runtime& rt)
{
    rt.unload("vybguner");
    rt.show("difficult");
}

// "Main Menu"
void vybguner_Command5_Click(Runtime& rt)
{
    rt.unload("vybguner");
    rt.show("Menu");
}

// "Password": opens over the gun screen, which stays usable.
void vybguner_Command6_Click(Runtime& rt) { rt.show("Pass"); }

} // namespace

const ScreenDefinition& vybguner()
{
    static const ScreenDefinition definition {
        .name = "vybguner",
        .window = { .title = "VALDRIN - SELECT GUN", .border = Border::Sizable, .width = 5580, .height = 3555,
            .back_color = kWhite, .icon = pictures::kWindowIcon,
            .mouse_pointer = 99, .mouse_icon = pictures::kPointerGunsight },
        .widgets = {
            { WidgetKind::CommandButton, "Command1",
                { .left = 120, .top = 240, .width = 2415, .height = 495, .caption = "ZEFGUN - 11",
                    .font = arial_bold(11.25f), .tab_index = 0 } },
            { WidgetKind::Image, "Image3",
                { .left = 2760, .top = 240, .width = 1965, .height = 750,
                    .picture = std::string(kGunZefgun) } },
            // Beside each gun, the sight it gives the worlds.
            { WidgetKind::Image, "Image1",
                { .left = 4920, .top = 360, .width = 480, .height = 480,
                    .picture = std::string(pictures::kWorldCursor) } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 120, .top = 1080, .width = 2415, .height = 495, .caption = "SUPER GUN - M 36",
                    .font = arial_bold(11.25f), .tab_index = 1 } },
            { WidgetKind::Image, "Image4",
                { .left = 2640, .top = 960, .width = 1965, .height = 750,
                    .picture = std::string(kGunSuperM36) } },
            { WidgetKind::Image, "Image2",
                { .left = 4920, .top = 1200, .width = 480, .height = 480,
                    .picture = std::string(kExplore) } },
            { WidgetKind::CommandButton, "Command3",
                { .left = 120, .top = 1920, .width = 2415, .height = 495, .caption = "ZEFGUN - J 11",
                    .font = arial_bold(11.25f), .tab_index = 2 } },
            { WidgetKind::Image, "Image5",
                { .left = 2640, .top = 1680, .width = 1965, .height = 750,
                    .picture = std::string(kGunZefgunJ) } },
            { WidgetKind::Image, "Image6",
                { .left = 4920, .top = 2040, .width = 360, .height = 360,
                    .picture = std::string(kZamer) } },
            { WidgetKind::MediaPlayer, "MMControl1",
                { .left = 1080, .top = 2520, .width = 3540, .height = 330, .visible = false, .tab_index = 5 } },
            { WidgetKind::CommandButton, "Command4",
                { .left = 120, .top = 2880, .width = 1695, .height = 495, .caption = "Difficult",
                    .font = arial_bold(15.75f), .tab_index = 3 } },
            { WidgetKind::CommandButton, "Command6",
                { .left = 1920, .top = 2880, .width = 1575, .height = 495, .caption = "Password",
                    .font = arial_bold(15.75f), .tab_index = 6 } },
            { WidgetKind::CommandButton, "Command5",
                { .left = 3600, .top = 2880, .width = 1815, .height = 495, .caption = "Main Menu",
                    .font = arial_bold(15.75f), .tab_index = 4 } },
        },
        .handlers = {
            { kForm, Event::Load, &vybguner_Form_Load },
            { kForm, Event::Unload, &vybguner_Form_Unload },
            { "Command1", Event::Click, &vybguner_Command1_Click },
            { "Command2", Event::Click, &vybguner_Command2_Click },
            { "Command3", Event::Click, &vybguner_Command3_Click },
            { "Command4", Event::Click, &vybguner_Command4_Click },
            { "Command5", Event::Click, &vybguner_Command5_Click },
            { "Command6", Event::Click, &vybguner_Command6_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
