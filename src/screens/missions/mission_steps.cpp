#include "mission_steps.h"

#include "runtime/sound.h"
#include "screens/assets.h"
#include "screens/colors.h"

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr std::string_view kFailedText = "MISSION FAILED";
constexpr std::string_view kCompleteText = "MISSION COMPLETE";

constexpr std::string_view kStartSound = "16.wav";
constexpr std::string_view kApplause = "applause.wav";
constexpr std::string_view kFailureSound = "offworldact.wav";

// Success, start and failure each have a player of their own.
constexpr std::string_view kSuccessPlayer = "MMControl1";
constexpr std::string_view kStartPlayer = "MMControl2";
constexpr std::string_view kFailurePlayer = "MMControl3";

constexpr float kBigPoints = 36.0f;
constexpr float kButtonPoints = 11.25f;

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
    PlaySound(m_rt, m_screen, kStartPlayer, kStartSound, false);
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
    offer_ok();
    end_step(step);
}

void MissionScreen::won(const MissionStep& step)
{
    widget("Label1").set_caption(kCompleteText);
    reveal_complete();
    end_step(step);
}

void MissionScreen::reveal_complete()
{
    WidgetRef complete = widget("Command1");
    complete.set_visible(true);
    complete.set_enabled(true);
}

void MissionScreen::count_down(const MissionStep& step)
{
    WidgetRef count = widget("Label2");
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
    CloseSound(m_rt, m_screen, kStartPlayer);
    PlaySound(m_rt, m_screen, kFailurePlayer, kFailureSound, false);
}

void MissionScreen::unlock_on_hub(std::string_view hub_picture)
{
    WidgetRef next = m_rt.widget("vyber", hub_picture);
    next.set_visible(true);
    next.set_enabled(true);
    m_rt.unload(m_screen);
}

void MissionScreen::applaud() { PlaySound(m_rt, m_screen, kSuccessPlayer, kApplause, false); }

void MissionScreen::close_players()
{
    CloseSound(m_rt, m_screen, kSuccessPlayer);
    CloseSound(m_rt, m_screen, kStartPlayer);
    CloseSound(m_rt, m_screen, kFailurePlayer);
}

WindowSpec mission_window(std::string_view title, std::string_view icon)
{
    return { .title = title, .border = Border::None, .width = 12000, .height = 9000, .back_color = kMenuText,
        .icon = icon, .mouse_pointer = 99, .mouse_icon = pictures::kPointerTrefoil };
}

WidgetSpec instruction_label(Twips left, Twips width, std::string_view caption)
{
    return { WidgetKind::Label, "Label1",
        { .left = left, .top = 1560, .width = width, .height = 855, .caption = std::string(caption),
            .back_color = kButtonText, .fore_color = kLightGreen, .font = arial_bold(kBigPoints),
            .alignment = Alignment::Center } };
}

WidgetSpec countdown_label(int seconds)
{
    return { WidgetKind::Label, "Label2",
        { .left = 4560, .top = 360, .width = 3015, .height = 735, .caption = std::to_string(seconds),
            .back_color = kMenuText, .fore_color = kMagenta, .font = arial_bold(kBigPoints),
            .alignment = Alignment::Center } };
}

namespace {

// An Image row, visible and at the picture's own size.
WidgetSpec picture_row(std::string_view name, MissionBox box, std::string_view picture)
{
    return { WidgetKind::Image, name,
        { .left = box.left, .top = box.top, .width = box.width, .height = box.height,
            .picture = std::string(picture) } };
}

} // namespace

WidgetSpec start_picture()
{
    WidgetSpec row = picture_row("Image1", kStartBox, pictures::kButtonStart);
    row.props.stretch = true;
    return row;
}

WidgetSpec ok_picture()
{
    WidgetSpec row = picture_row("Image2", kOkBox, pictures::kButtonOk);
    row.props.stretch = true;
    row.props.visible = false;
    return row;
}

WidgetSpec choice_picture(std::string_view name, MissionBox box, std::string_view picture)
{
    WidgetSpec row = picture_row(name, box, picture);
    row.props.visible = false;
    return row;
}

WidgetSpec complete_button(Twips top)
{
    return { WidgetKind::CommandButton, "Command1",
        { .left = 5160, .top = top, .width = 1695, .height = 615, .caption = "COMPLETE", .visible = false,
            .enabled = false, .font = arial_bold(kButtonPoints) } };
}

WidgetSpec countdown_timer(std::string_view name)
{
    return { WidgetKind::Timer, name, { .enabled = false, .interval = kMissionTick } };
}

WidgetSpec field_line()
{
    return { WidgetKind::Line, "Line1", { .x1 = 0, .y1 = 7440, .x2 = 12000, .y2 = 7440, .line_color = kGreen } };
}

WidgetSpec mission_player(std::string_view name, MissionBox box)
{
    return { WidgetKind::MediaPlayer, name,
        { .left = box.left, .top = box.top, .width = box.width, .height = box.height, .visible = false } };
}

} // namespace valdrin::screens
