// Mission 1: click Paris among four landmarks, then London among four
// others, both within one six-second countdown. Winning unlocks Mission 2 on
// the hub; a wrong landmark fails at once and silently.
#include "screens/missions/mission_steps.h"
#include "screens/screens.h"

#include <array>

namespace valdrin::screens {

namespace {

constexpr std::string_view kScreen = "mise1";

// Each landmark is used in both steps, once as the answer and once not.
constexpr std::string_view kPagoda = "landmark_pagoda.gif";              // 126 x 75
constexpr std::string_view kTowerBridge = "landmark_tower_bridge.gif";   // 101 x 87, London
constexpr std::string_view kEiffelTower = "landmark_eiffel_tower.gif";   // 100 x 95, Paris
constexpr std::string_view kGoldenGate = "landmark_golden_gate.gif";     // 101 x 88

constexpr ChoiceRow kLandmarks[] {
    { "Image3", { 3360, 2520, 1890, 1125 }, kPagoda },
    { "Image4", { 6240, 2520, 1515, 1305 }, kTowerBridge },
    { "Image5", { 840, 2280, 1500, 1425 }, kEiffelTower },
    { "Image6", { 9120, 2520, 1515, 1320 }, kGoldenGate },
    { "Image7", { 840, 4200, 1500, 1425 }, kEiffelTower },
    { "Image8", { 6120, 4440, 1890, 1125 }, kPagoda },
    { "Image9", { 3600, 4440, 1515, 1320 }, kGoldenGate },
    { "Image10", { 9000, 4320, 1515, 1305 }, kTowerBridge },
};
constexpr std::string_view kTimers[] { "Timer1", "Timer2" };

// The only mission without a window icon.
constexpr MissionLayout kLayout {
    .screen = kScreen,
    .title = "MISE 1",
    .icon = "",
    .instruction_left = 1920,
    .instruction_width = 8175,
    .instruction = "",
    .seconds = 6,
    .choices = kLandmarks,
    .complete_top = 3840,
    .timers = kTimers,
    .players = { { { 480, 7800, 3735, 375 }, { 480, 8280, 3735, 375 }, { 480, 8160, 3735, 330 } } },
};

constexpr std::array<std::string_view, 4> kParisPictures { "Image3", "Image4", "Image5", "Image6" };
constexpr std::array<std::string_view, 4> kLondonPictures { "Image7", "Image8", "Image9", "Image10" };

constexpr MissionStep kParis { .timer = "Timer1", .pictures = kParisPictures, .instruction = "CLICK PARIS" };
// The London step's timeout puts up the OK picture before the text.
constexpr MissionStep kLondon { .timer = "Timer2", .pictures = kLondonPictures,
    .instruction = "NOW CLICK LONDON", .timeout_shows = TimeoutShows::OkThenText };

MissionScreen mission(Runtime& rt) { return { rt, kScreen }; }

void mise1_Image1_Click(Runtime& rt) { mission(rt).start(kParis); }

// Paris: the London step goes on with the count where it stands.
void mise1_Image5_Click(Runtime& rt)
{
    MissionScreen m = mission(rt);
    m.end_step(kParis);
    m.begin_step(kLondon);
}

// London: "NOW CLICK LONDON" and the count stay as they are.
void mise1_Image10_Click(Runtime& rt)
{
    MissionScreen m = mission(rt);
    m.end_step(kLondon);
    m.reveal_complete();
    m.applaud();
}

// The other three landmarks of the Paris step (Image3, Image4, Image6).
void mise1_Image3_Click(Runtime& rt) { mission(rt).wrong_choice(kParis); }

// The other three landmarks of the London step (Image7, Image8, Image9).
void mise1_Image7_Click(Runtime& rt) { mission(rt).wrong_choice(kLondon); }

void mise1_Timer1_Timer(Runtime& rt) { mission(rt).count_down(kParis); }
void mise1_Timer2_Timer(Runtime& rt) { mission(rt).count_down(kLondon); }

void mise1_Command1_Click(Runtime& rt) { mission(rt).unlock_on_hub("Image3"); }

void mise1_Image2_Click(Runtime& rt) { rt.unload(kScreen); }

void mise1_Form_Unload(Runtime& rt) { mission(rt).close_players(); }

} // namespace

const ScreenDefinition& mise1()
{
    static const ScreenDefinition definition = mission_definition(kLayout, {
        { "Image1", Event::Click, &mise1_Image1_Click },
        { "Image2", Event::Click, &mise1_Image2_Click },
        { "Image3", Event::Click, &mise1_Image3_Click },
        { "Image4", Event::Click, &mise1_Image3_Click },
        { "Image5", Event::Click, &mise1_Image5_Click },
        { "Image6", Event::Click, &mise1_Image3_Click },
        { "Image7", Event::Click, &mise1_Image7_Click },
        { "Image8", Event::Click, &mise1_Image7_Click },
        { "Image9", Event::Click, &mise1_Image7_Click },
        { "Image10", Event::Click, &mise1_Image10_Click },
        { "Timer1", Event::Timer, &mise1_Timer1_Timer },
        { "Timer2", Event::Timer, &mise1_Timer2_Timer },
        { "Command1", Event::Click, &mise1_Command1_Click },
        { kForm, Event::Unload, &mise1_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
