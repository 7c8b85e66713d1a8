// The battle engine of the five world screens (Alien, water, Animal, swamp,
// forest).
//
// A round: "Start" shows creature 1; each kill shows the next creature and
// restarts the time limit; killing creature 15 sends creature 16 flying to
// the right across the bottom of the field with 3000 ms to catch it. A missed
// or escaped creature loses the round; then the player gives up or counts
// down to self-destruction. A won round offers "COMPLETE", which pays the
// hub its bonus and marks the world's button there.
//
// The whole state of a round lives in the world screen's widgets; the engine
// keeps nothing of its own, so a `WorldScreen` is only a view of one world
// through its profile, made afresh by each handler. Every way out of a round
// unloads the screen, and the next showing starts again from the layout.
#pragma once

#include "runtime/layout.h"
#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "screens/worlds/world_list.h"

#include <array>
#include <string_view>
#include <vector>

namespace valdrin::screens {

inline constexpr int kCreatures = 16;

struct WorldSpot {
    Twips left;
    Twips top;
};

struct WorldBox {
    Twips left;
    Twips top;
    Twips width;
    Twips height;
};

// Everything in which one world differs from another: its name, the hub
// button it marks, the notify flag of its applause and its layout.
struct WorldProfile {
    WorldEntry world;              // the screen and its hub button
    Notify applause_notify;

    std::string_view title;
    Color back_color;

    std::array<std::string_view, kCreatures> creature_pictures;  // spot 1 first
    Twips creature_size;                                         // square
    std::array<WorldSpot, kCreatures> spots;                     // spot 16 is where the flight starts

    std::string_view task_text;    // Label1
    float task_points;
    Color task_color;
    Alignment caption_alignment;   // "Killed:" and "Kredity:"
    Color caption_color;
    WorldBox label1, label2, label3, label4, label5, label6;

    std::string_view destruct_caption;  // Command1
    std::string_view give_up_caption;   // Command3
    WorldBox command1, command2, command3, command4;

    WorldSpot line_from, line_to;
    Color line_color;
};

// One picture for all sixteen creatures, as every world but Animal has it.
constexpr std::array<std::string_view, kCreatures> on_every_spot(std::string_view picture)
{
    std::array<std::string_view, kCreatures> pictures {};
    pictures.fill(picture);
    return pictures;
}

// The engine's numbers, the same in every world.
inline constexpr int kCreatureTimeLimit = 1511;  // Timer1 as laid out, ms
inline constexpr int kFlightTimeLimit = 3000;    // Timer6, ms
inline constexpr int kFlightStepInterval = 65;   // Timer5, ms
inline constexpr Twips kFlightStep = 211;        // to the right, per Timer5 tick
inline constexpr int kCountdownStep = 1000;      // Timer2 to Timer4, ms
inline constexpr int kCreditsPerKill = 21;
inline constexpr int kCompletionBonus = 366;

// The world's screen definition: its layout, built from the profile, and the
// engine's handlers bound under the world's names (`Alien_Image7_Click` is
// `kill(7)` on Alien). The profile must outlive the definition.
ScreenDefinition world_definition(const WorldProfile& profile);

// One world screen as its handlers see it. Each operation is the whole job of
// one handler.
class WorldScreen {
public:
    WorldScreen(Runtime& rt, const WorldProfile& profile)
        : m_rt(rt)
        , m_profile(profile)
    {
    }

    void start();                 // Command2 "Start"
    void kill(int spot);          // Image1 … Image14: show the next creature
    void release_flyer();         // Image15: creature 16 takes off
    void flight_step();           // Timer5
    void catch_flyer();           // Image16: the round is won
    void creature_missed();       // Timer1: the round is lost
    void flyer_escaped();         // Timer6: the round is lost, quietly
    void arm_self_destruction();  // Command1
    void countdown_two();         // Timer2
    void countdown_one();         // Timer3
    void self_destruct();         // Timer4
    void give_up();               // Command3
    void complete();              // Command4 "COMPLETE"
    void close_players();         // the screen unloads

private:
    std::string_view screen() const { return m_profile.world.screen; }
    WidgetRef widget(std::string_view name) { return m_rt.widget(screen(), name); }
    WidgetRef spot(int n);
    void count_kill();
    void show_defeat();

    Runtime& m_rt;
    const WorldProfile& m_profile;
};

} // namespace valdrin::screens
