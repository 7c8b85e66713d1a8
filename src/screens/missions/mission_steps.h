// What the three missions share: a black full-size screen with a countdown
// at the top, a "Start" picture that shows the pictures of the first step
// and starts a one-second countdown, pictures to choose from, and at the end
// either a "COMPLETE" button or an "OK" picture under "MISSION FAILED".
//
// A mission keeps nothing of its own: every value is in its screen's
// widgets, so a `MissionScreen` is only a view of one mission screen, made
// afresh by each handler. Each mission's file holds its layout table and
// its steps; the handlers there put these operations together in their own
// order.
#pragma once

#include "runtime/layout.h"
#include "runtime/runtime.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::screens {

// Where the OK picture comes, on a timeout, relative to "MISSION FAILED".
enum class TimeoutShows { TextThenOk, OkThenText };

// One step of a mission: the pictures shown together for the player to
// choose from, the instruction that comes with them and the timer that
// counts the step down.
struct MissionStep {
    std::string_view timer;
    std::span<const std::string_view> pictures;
    std::string_view instruction;  // empty: Label1 keeps what it says
    TimeoutShows timeout_shows { TimeoutShows::TextThenOk };
};

// The count goes down once a second.
inline constexpr int kMissionTick = 1000;

class MissionScreen {
public:
    MissionScreen(Runtime& rt, std::string_view screen)
        : m_rt(rt)
        , m_screen(screen)
    {
    }

    // "Start" (Image1): the first step begins, Start goes, the start sound plays.
    void start(const MissionStep& first);
    // Its pictures, its instruction, then its countdown.
    void begin_step(const MissionStep& step);
    // Its countdown stops, then its pictures go.
    void end_step(const MissionStep& step);
    // A wrong picture: "MISSION FAILED" and OK at once, without a sound.
    void wrong_choice(const MissionStep& step);
    // The right picture of a last step that says so: "MISSION COMPLETE".
    void won(const MissionStep& step);
    // "COMPLETE" shows, then can be pressed.
    void reveal_complete();
    // One tick of the step's timer: one second less; at "0" the mission is
    // lost, the start sound stops and the failure sound plays.
    void count_down(const MissionStep& step);
    // "COMPLETE" on the first two missions: the next mission's picture on the
    // hub shows and can be clicked; the mission closes.
    void unlock_on_hub(std::string_view hub_picture);
    // The success sound.
    void applaud();
    // Every way out closes the three players.
    void close_players();

private:
    WidgetRef widget(std::string_view name) { return m_rt.widget(m_screen, name); }
    void set_pictures_visible(const MissionStep& step, bool visible);
    void say_failed();
    void offer_ok();

    Runtime& m_rt;
    std::string_view m_screen;
};

struct MissionBox {
    Twips left;
    Twips top;
    Twips width;
    Twips height;
};

// A picture to choose: its widget, where it stands and what it shows, at
// its own size.
struct ChoiceRow {
    std::string_view name;
    MissionBox box;
    std::string_view picture;
};

// Everything in which one mission's layout differs from another's. Every
// mission lays out, in this order: Label1 (the instruction) and Label2 (the
// count) at the top, Image1 "Start" and Image2 "OK", its pictures to choose,
// Command1 "COMPLETE", its timers, Line1 over the Start and OK pictures and
// the three sound players.
struct MissionLayout {
    std::string_view screen;
    std::string_view title;
    std::string_view icon;                   // the window icon; empty for none
    Twips instruction_left;
    Twips instruction_width;
    std::string_view instruction;            // Label1 as the mission opens
    int seconds;                             // Label2 as the mission opens
    std::span<const ChoiceRow> choices;
    Twips complete_top;                      // Command1
    std::span<const std::string_view> timers;
    std::array<MissionBox, 3> players;       // MMControl1 to MMControl3
};

// The mission's screen: the layout above with the mission's own handlers.
// The layout's arrays must outlive the definition.
ScreenDefinition mission_definition(const MissionLayout& layout, std::vector<HandlerBinding> handlers);

} // namespace valdrin::screens
