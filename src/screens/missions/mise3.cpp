// Mission 3, the last: seven identical cars, three seconds, and only one car
// wins. Winning leads to the victory screen; a loss, once confirmed with OK,
// takes the three mission pictures off the hub and leads to game over.
#include "screens/assets.h"
#include "screens/missions/mission_steps.h"
#include "screens/screens.h"

#include <array>

namespace valdrin::screens {

namespace {

constexpr std::string_view kScreen = "mise3";

constexpr std::string_view kCar = "red_sports_car.gif";  // 98 x 54, every car alike
constexpr MissionBox car_at(Twips left, Twips top) { return { left, top, 1470, 810 }; }

constexpr std::array<std::string_view, 7> kCars { "Image3", "Image4", "Image5", "Image6", "Image7", "Image8",
    "Image9" };

// The layout's "ONLY ONE CAR = WIN" stays the instruction.
constexpr MissionStep kChoice { .timer = "Timer1", .pictures = kCars, .instruction = "" };

MissionScreen mission(Runtime& rt) { return { rt, kScreen }; }

void mise3_Image1_Click(Runtime& rt) { mission(rt).start(kChoice); }

void mise3_Image4_Click(Runtime& rt) { mission(rt).won(kChoice); }

// The six other cars (Image3, Image5 to Image9).
void mise3_Image3_Click(Runtime& rt) { mission(rt).wrong_choice(kChoice); }

void mise3_Timer1_Timer(Runtime& rt) { mission(rt).count_down(kChoice); }

void mise3_Command1_Click(Runtime& rt)
{
    rt.show("win");
    rt.unload(kScreen);
}

// Only now does the hub learn of the loss: the mission pictures go (hidden,
// not disabled), last first.
void mise3_Image2_Click(Runtime& rt)
{
    rt.unload(kScreen);
    rt.widget("vyber", "Image4").set_visible(false);
    rt.widget("vyber", "Image3").set_visible(false);
    rt.widget("vyber", "Image2").set_visible(false);
    rt.show("Failed");
}

// MMControl1 is never played here; it is closed all the same.
void mise3_Form_Unload(Runtime& rt) { mission(rt).close_players(); }

} // namespace

const ScreenDefinition& mise3()
{
    static const ScreenDefinition definition {
        .name = kScreen,
        .window = mission_window("MISE 3", pictures::kWindowIcon),
        .widgets = {
            instruction_label(1920, 8175, "ONLY ONE CAR = WIN"),
            countdown_label(3),
            start_picture(),
            ok_picture(),
            choice_picture("Image3", car_at(2160, 2640), kCar),
            choice_picture("Image4", car_at(3960, 3840), kCar),
            choice_picture("Image5", car_at(7080, 3960), kCar),
            choice_picture("Image6", car_at(9360, 4320), kCar),
            choice_picture("Image7", car_at(7920, 2400), kCar),
            choice_picture("Image8", car_at(5160, 2880), kCar),
            choice_picture("Image9", car_at(1320, 4080), kCar),
            complete_button(5040),
            countdown_timer("Timer1"),
            field_line(),
            mission_player("MMControl1", { 1200, 7800, 3540, 330 }),
            mission_player("MMControl2", { 1200, 8040, 3615, 330 }),
            mission_player("MMControl3", { 1200, 8280, 3540, 375 }),
        },
        .handlers = {
            { "Image1", Event::Click, &mise3_Image1_Click },
            { "Image2", Event::Click, &mise3_Image2_Click },
            { "Image3", Event::Click, &mise3_Image3_Click },
            { "Image4", Event::Click, &mise3_Image4_Click },
            { "Image5", Event::Click, &mise3_Image3_Click },
            { "Image6", Event::Click, &mise3_Image3_Click },
            { "Image7", Event::Click, &mise3_Image3_Click },
            { "Image8", Event::Click, &mise3_Image3_Click },
            { "Image9", Event::Click, &mise3_Image3_Click },
            { "Timer1", Event::Timer, &mise3_Timer1_Timer },
            { "Command1", Event::Click, &mise3_Command1_Click },
            { kForm, Event::Unload, &mise3_Form_Unload },
        },
    };
    return definition;
}

} // namespace valdrin::screens
