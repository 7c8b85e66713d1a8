/*
 * Implements the steps that mission handlers combine, and builds every mission screen from its
 * layout table. A MissionScreen holds only the runtime and a screen name, and it reads and writes
 * that screen's widgets on each call. start shows a step and plays the start sound, and count_down
 * ticks Label2 down through the step's timer. A wrong choice, a win or a timeout at "0" then ends
 * the step by hiding its pictures and disabling its timer. mission_definition lays out the shared
 * widgets first, then appends the choices, Command1, the timers, Line1 and three hidden players.
 */
#include "mission_steps.h"

#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"

#include <array>
#include <string>

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr std::string_view kFailedText = "MISSION FAILED";
constexpr std::string_view kCompleteText = "MISSION COMPLETE";

// Success, start and failure each have a player of their own.
constexpr std::string_view kSuccessPlayer = "MMControl1";
constexpr std::string_view kStartPlayer = "MMControl2";
constexpr std::string_view kFailurePlayer = "MMControl3";
// Order matters: mission_definition pairs kPlayers[i] with layout.players[i], so MMControl1 takes
// the first box.
constexpr std::array<std::string_view, 3> kPlayers { kSuccessPlayer, kStartPlayer, kFailurePlayer };

constexpr float kBigPoints = 36.0f;
constexpr float kButtonPoints = 11.25f;

// The count, at the top in the middle.
constexpr MissionBox kCountBox { 4560, 360, 3015, 735 };
// The Start and OK pictures, one above the other, centred under the line.
constexpr MissionBox kStartBox { 5160, 7560, 1665, 675 };
constexpr MissionBox kOkBox { 5160, 8280, 1665, 675 };

} // namespace

void MissionScreen::set_pictures_visible(const MissionStep& step, bool visible)
{
    for (std::string_view picture : step.pictures)
        widget(picture).set_visible(visible);
}

void MissionScreen::say_failed() { widget("Label1").set_caption(kFailedText); }

void MissionScreen::offer_ok() { widget("Image2").set_visible(true); }

void MissionScreen::start(const MissionStep& first)
{
    begin_step(first);
    widget("Image1").set_visible(false);
    PlaySound(m_rt, m_screen, kStartPlayer, sounds::kStart, Notify::Off);
}

void MissionScreen::begin_step(const MissionStep& step)
{
    set_pictures_visible(step, true);
    if (!step.instruction.empty())
        widget("Label1").set_caption(step.instruction);
    // A timer of its own, so the step's first tick is a full second away;
    // the count goes on from where the last step left it.
    widget(step.timer).set_enabled(true);
}

void MissionScreen::end_step(const MissionStep& step)
{
    widget(step.timer).set_enabled(false);
    set_pictures_visible(step, false);
}

void MissionScreen::wrong_choice(const MissionStep& step)
{
    // The start sound plays on: a wrong choice has no sound of its own.
    say_failed();
    // end_step disables the timer, so a wrong choice cannot also reach the timeout branch of
    // count_down.
    offer_ok();
    end_step(step);
}

void MissionScreen::won(const MissionStep& step)
{
    widget("Label1").set_caption(kCompleteText);
    // won plays no sound; applaud is a separate call for handlers that want one.
    reveal_complete();
    end_step(step);
}

void MissionScreen::reveal_complete()
{
    // Command1 is built both hidden and disabled, so both flags must be set before it can be
    // pressed.
    WidgetRef complete = widget("Command1");
    complete.set_visible(true);
    complete.set_enabled(true);
}

void MissionScreen::count_down(const MissionStep& step)
{
    WidgetRef count = widget("Label2");
    // Label2 opened with the layout's seconds; with 3 the ticks show "2", "1" and "0", so the
    // third tick ends the step.
    count.add(-1);
    // The text itself decides, as the player reads it.
    if (count.caption() != "0")
        return;
    set_pictures_visible(step, false);
    if (step.timeout_shows == TimeoutShows::TextThenOk) {
        say_failed();
        offer_ok();
    } else {
        offer_ok();
        say_failed();
    }
    widget(step.timer).set_enabled(false);
    // Unlike a wrong choice, a timeout stops the start sound before the failure sound plays on its
    // own player.
    CloseSound(m_rt, m_screen, kStartPlayer);
    PlaySound(m_rt, m_screen, kFailurePlayer, sounds::kFailure, Notify::Off);
}

void MissionScreen::unlock_on_hub(std::string_view hub_picture)
{
    // This widget belongs to the hub screen vyber, not to the mission; it is changed before the
    // mission unloads itself.
    WidgetRef next = m_rt.widget("vyber", hub_picture);
    next.set_visible(true);
    next.set_enabled(true);
    m_rt.unload(m_screen);
}

void MissionScreen::applaud() { PlaySound(m_rt, m_screen, kSuccessPlayer, sounds::kApplause, Notify::Off); }

void MissionScreen::close_players()
{
    // All three players are closed, whether or not they were played.
    for (std::string_view player : kPlayers)
        CloseSound(m_rt, m_screen, player);
}

namespace {

WidgetSpec label_row(std::string_view name, MissionBox box, std::string_view caption, Color back, Color fore)
{
    return { WidgetKind::Label, name,
        { .left = box.left, .top = box.top, .width = box.width, .height = box.height,
            .caption = std::string(caption), .back_color = back, .fore_color = fore,
            .font = arial_bold(kBigPoints), .alignment = Alignment::Center } };
}

// An Image row, visible and at the picture's own size.
WidgetSpec picture_row(std::string_view name, MissionBox box, std::string_view picture)
{
    return { WidgetKind::Image, name,
        { .left = box.left, .top = box.top, .width = box.width, .height = box.height,
            .picture = std::string(picture) } };
}

// stretched and hidden take the spec by value and return the changed copy, so they nest, as for
// Image2.
WidgetSpec stretched(WidgetSpec row)
{
    row.props.stretch = true;
    return row;
}

WidgetSpec hidden(WidgetSpec row)
{
    row.props.visible = false;
    return row;
}

} // namespace

ScreenDefinition mission_definition(const MissionLayout& m, std::vector<HandlerBinding> handlers)
{
    // Every mission window is 12000 by 9000 twips; Line1 at 7440 spans its full width above the
    // Start and OK pictures.
    ScreenDefinition def {
        .name = m.screen,
        .window = { .title = m.title, .border = Border::None, .width = 12000, .height = 9000,
            .back_color = kMenuText, .icon = m.icon, .mouse_pointer = 99,
            .mouse_icon = pictures::kPointerTrefoil },
        .widgets = {
            label_row("Label1", { m.instruction_left, 1560, m.instruction_width, 855 }, m.instruction,
                kButtonText, kLightGreen),
            label_row("Label2", kCountBox, std::to_string(m.seconds), kMenuText, kMagenta),
            stretched(picture_row("Image1", kStartBox, pictures::kButtonStart)),
            hidden(stretched(picture_row("Image2", kOkBox, pictures::kButtonOk))),
        },
        .handlers = std::move(handlers),
    };
    // Choices are added hidden and unstretched, at their boxes' sizes; only begin_step shows them.
    for (const ChoiceRow& choice : m.choices)
        def.widgets.push_back(hidden(picture_row(choice.name, choice.box, choice.picture)));
    def.widgets.push_back({ WidgetKind::CommandButton, "Command1",
        { .left = 5160, .top = m.complete_top, .width = 1695, .height = 615, .caption = "COMPLETE",
            .visible = false, .enabled = false, .font = arial_bold(kButtonPoints) } });
    // Timers start disabled at kMissionTick, so counting begins only when begin_step enables one.
    for (std::string_view timer : m.timers)
        def.widgets.push_back({ WidgetKind::Timer, timer, { .enabled = false, .interval = kMissionTick } });
    def.widgets.push_back(
        { WidgetKind::Line, "Line1", { .x1 = 0, .y1 = 7440, .x2 = 12000, .y2 = 7440, .line_color = kGreen } });
    for (std::size_t i = 0; i < kPlayers.size(); ++i) {
        const MissionBox& box = m.players[i];
        def.widgets.push_back(hidden({ WidgetKind::MediaPlayer, kPlayers[i],
            { .left = box.left, .top = box.top, .width = box.width, .height = box.height } }));
    }
    return def;
}

} // namespace valdrin::screens
