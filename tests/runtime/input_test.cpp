// What the player's plain input means, decided by the runtime: presses,
// releases and moves over the password screen and the hub, and message boxes
// that stay open until the player's input closes them.
#include "runtime/text_box.h"
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace valdrin;

namespace {

// Twips of the headless platform's text: 7 pixels a character, from 4
// pixels inside the box.
constexpr Twips kChar = 7 * kTwipsPerPixel;
constexpr Twips kTextStart = 240 + 4 * kTwipsPerPixel;  // Pass.Text1's left edge plus its margin
// The vertical middle of the password box: its top at 840 plus half its 495-twip height, which
// integer division makes 840 + 247 = 1087.
constexpr Twips kTextMiddle = 840 + 495 / 2;
// Pass.Command1 ("Exit") and a point of the screen beside every widget.
constexpr Twips kExitX = 2400 + 1935 / 2, kExitY = 840 + 495 / 2;
// 4600 lies past the Exit button's right edge at 2400 + 1935 = 4335, and 1400 below its bottom at
// 840 + 495 = 1335, so a release here lands off the button.
constexpr Twips kNowhereX = 4600, kNowhereY = 1400;

// The x of the gap just before character n of the box's text. For example, n = 2 gives kTextStart
// plus 14 pixels, and a press there puts the caret at index 2.
Twips before_char(int n) { return kTextStart + n * kChar; }

// Every test on this fixture begins with Menu started and Pass shown, so Pass's text box has the
// keyboard before the test's first input.
class Input : public testing::Test {
protected:
    Input()
    {
        game.rt.start("Menu");
        // show is wrapped in as_handler so it runs as an event handler's call would, not as a bare
        // call from outside the game.
        game.as_handler([&] { game.rt.show("Pass"); });
    }
    // The pointers are dereferenced unchecked, so these accessors may only be used while Pass is
    // open; once Exit is clicked, Pass is Absent.
    const Screen& pass() const { return *game.rt.find("Pass"); }
    const Widget& box() const { return *pass().find("Text1"); }
    // Copies the selected text into a string, so the value compared does not change with later
    // input.
    std::string selection() const { return std::string(text_box::selected_text(box())); }

    // Each test gets its own harness over the full game catalog.
    test::Harness game { screens::game_catalog() };
};

TEST_F(Input, AButtonIsClickedByAPressAndAReleaseOverIt)
{
    // One row per way of letting go: where the release lands, whether the pointer leaves the
    // button and comes back first, and what Pass should be afterwards.
    struct Case {
        std::string_view what;
        Twips release_x, release_y;
        // Dragging off the button and back onto it must not cancel the press; only where the
        // release lands counts.
        bool moves_out_and_back;
        // Absent means the Exit button's handler ran and closed Pass; Visible means no click
        // happened.
        ScreenState pass_after;
    };
    for (const Case& c : {
             Case { "released over it", kExitX, kExitY, false, ScreenState::Absent },
             Case { "released beside it", kNowhereX, kNowhereY, false, ScreenState::Visible },
             Case { "dragged out and back", kExitX, kExitY, true, ScreenState::Absent },
         }) {
        // Each case builds its own harness, because a successful click removes Pass and would
        // leave nothing for the next case to press.
        test::Harness g { screens::game_catalog() };
        g.rt.start("Menu");
        g.as_handler([&] { g.rt.show("Pass"); });
        Runtime& rt = g.rt;
        // The press arms the button and shows it pressed, but the click itself waits for the
        // release.
        rt.pointer_down("Pass", kExitX, kExitY);
        EXPECT_EQ(rt.find("Pass")->pressed(), "Command1") << c.what << ": held down, it looks pressed";
        EXPECT_EQ(rt.state("Pass"), ScreenState::Visible) << c.what << ": a press alone clicks nothing";
        if (c.moves_out_and_back) {
            rt.pointer_move("Pass", kNowhereX, kNowhereY);
            // While the pointer is off the button it reports no pressed widget, though the press
            // is still held.
            EXPECT_EQ(rt.find("Pass")->pressed(), "") << c.what << ": off the button it looks raised";
            rt.pointer_move("Pass", kExitX, kExitY);
            EXPECT_EQ(rt.find("Pass")->pressed(), "Command1") << c.what << ": back over it, pressed again";
        }
        // Releasing over the button clicks it; releasing beside it drops the press with no click.
        rt.pointer_up("Pass", c.release_x, c.release_y);
        EXPECT_EQ(rt.state("Pass"), c.pass_after) << c.what;
        // After a click Pass is gone, so find gives null and the raised-look check is skipped.
        if (const Screen* s = rt.find("Pass")) {
            EXPECT_EQ(s->pressed(), "") << c.what << ": let go, it looks raised";
        }
    }
}

TEST_F(Input, AReleaseInAnotherWindowClicksNothing)
{
    // The press is in Pass, but the release goes to Menu at the same coordinates, so it does not
    // count as a release over Exit.
    game.rt.pointer_down("Pass", kExitX, kExitY);
    game.rt.pointer_up("Menu", kExitX, kExitY);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Visible);
    // Even though no click happened, the stray release still leaves the button looking raised.
    EXPECT_EQ(pass().pressed(), "");
}

TEST_F(Input, PressingAndDraggingInThePasswordBoxSelects)
{
    game.rt.type_text("Pass", "OHDKM FLUYQXWC");
    // A press puts the caret between characters; a drag selects to the pointer.
    game.rt.pointer_down("Pass", before_char(2), kTextMiddle);
    // The press at before_char(2) puts the caret in the gap before character 2.
    EXPECT_EQ(box().caret, 2u);
    // focus() is an index into widgets(), cast here to look up the focused widget's name.
    EXPECT_EQ(pass().widgets()[std::size_t(pass().focus())].name, "Text1") << "the press takes the focus";
    game.rt.pointer_move("Pass", before_char(5), kTextMiddle);
    // Dragging from gap 2 to gap 5 selects characters 2, 3 and 4.
    EXPECT_EQ(selection(), "DKM");
    // Past the box's right end the drag goes on to the end of what is shown.
    game.rt.pointer_move("Pass", 240 + 1935 + 300, kTextMiddle);
    EXPECT_EQ(selection(), "DKM FLUYQXWC");
    game.rt.pointer_up("Pass", 240 + 1935 + 300, kTextMiddle);
    // Moving without the button held selects nothing more.
    game.rt.pointer_move("Pass", before_char(3), kTextMiddle);
    // After the release, moves are no longer drags, so the selection is unchanged.
    EXPECT_EQ(selection(), "DKM FLUYQXWC");
    // Shift and a press extend the selection from its anchor.
    game.rt.pointer_down("Pass", before_char(1), kTextMiddle, KeyMods::Shift);
    game.rt.pointer_up("Pass", before_char(1), kTextMiddle);
    EXPECT_EQ(selection(), "H");
}

TEST_F(Input, ADoubleClickInThePasswordBoxSelectsAWord)
{
    game.rt.type_text("Pass", "OHDKM FLUYQXWC");
    // The last argument counts the clicks: the second press at the same gap is a double click.
    game.rt.pointer_down("Pass", before_char(8), kTextMiddle, KeyMods::None, 1);
    game.rt.pointer_up("Pass", before_char(8), kTextMiddle);
    game.rt.pointer_down("Pass", before_char(8), kTextMiddle, KeyMods::None, 2);
    game.rt.pointer_up("Pass", before_char(8), kTextMiddle);
    // Gap 8 falls inside the second word, which starts at index 6, so the whole word to the end of
    // the text is selected.
    EXPECT_EQ(selection(), "FLUYQXWC");
}

TEST_F(Input, HeldKeysRepeatEditingButNotClicks)
{
    // Tab moves the focus from the box to Exit.
    game.rt.key_down("Pass", Key::Tab, KeyMods::None);  // the focus on "Exit"
    // A repeated key-down is a held key, and a held key does not click a focused button.
    game.rt.key_down("Pass", Key::Space, KeyMods::None, KeyRepeat::Yes);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Visible) << "a held space bar clicks only when first pressed";
    game.rt.key_down("Pass", Key::Tab, KeyMods::None);  // back in the box
    game.rt.text_typed("Pass", "a");
    // Typed characters come as text_typed; the key_down that follows adds no second space, so the
    // box holds "a ".
    game.rt.text_typed("Pass", " ");  // the space bar's text: it comes as the key
    game.rt.key_down("Pass", Key::Space, KeyMods::None, KeyRepeat::Yes);
    EXPECT_EQ(box().props.text, "a ");
    game.rt.key_down("Pass", Key::Tab, KeyMods::None);
    // A fresh, unrepeated Space on the focused Exit clicks it, and Pass closes.
    game.rt.key_down("Pass", Key::Space, KeyMods::None);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Absent);
}

// P and M are the game's keys only where they would type nothing.
TEST_F(Input, PAndMAreLettersOfTheTextWhileATextBoxHasTheKeyboard)
{
    using Letter = Runtime::LetterKey;
    Runtime& rt = game.rt;
    // Every case below depends on this: the password box must have the keyboard.
    ASSERT_TRUE(rt.typing_in("Pass")) << "the password box has the keyboard";
    const struct {
        std::string_view window;
        char letter;
        Letter means;
    } cases[] = {
        { "Pass", 'p', Letter::Text }, { "Pass", 'M', Letter::Text },
        { "Menu", 'p', Letter::Pause }, { "Menu", 'P', Letter::Pause }, { "Menu", 'm', Letter::Mute },
        { "Menu", 'x', Letter::Text }, { "", 'm', Letter::Mute },
    };
    // In Pass, whose box has the keyboard, every letter types; in Menu, p and P pause, m mutes,
    // and other letters type; an empty window name gives m as Mute.
    for (const auto& c : cases)
        EXPECT_EQ(rt.letter_key(c.window, c.letter), c.means) << c.window << " " << c.letter;
    // Under a message box there is no text to type into.
    game.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
    rt.perform([&] { rt.msg_box("read me", MsgBoxStyle::Plain, "Box"); });
    ASSERT_TRUE(rt.message_box_open());
    // With a box open, p means Pause even in Pass, whose box had the keyboard before.
    EXPECT_EQ(rt.letter_key("Pass", 'p'), Letter::Pause);
}

// --- Message boxes left open for the player's input ----------------------------

// "Alien": a button whose handler opens a box and goes on after it, a
// button to count clicks, and a timer.
ScreenDefinition box_screen(bool goes_on_after_box)
{
    // Command1's handler depends on the flag. With true, it calls msg_box and then sets a caption
    // in the same handler. With false, it names "after" as the continuation, bound in after_box,
    // which runs when the box closes.
    return {
        .name = "Alien",
        .window = { .title = "box", .border = Border::Fixed, .width = 6000, .height = 3000 },
        .widgets = {
            { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 0, .width = 1500, .height = 500 } },
            { WidgetKind::CommandButton, "Command2", { .left = 3000, .top = 0, .width = 1500, .height = 500 } },
            { WidgetKind::Label, "Label1", { .left = 0, .top = 1000, .width = 1500, .height = 500, .caption = "0" } },
            { WidgetKind::Label, "Label2", { .left = 0, .top = 2000, .width = 1500, .height = 500, .caption = "0" } },
            { WidgetKind::Timer, "Timer1", { .interval = 100 } },
        },
        .handlers = {
            { "Command1", Event::Click,
                goes_on_after_box
                    ? Handler([](Runtime& rt) {
                          rt.msg_box("read me", MsgBoxStyle::Plain, "Box");
                          // This runs after msg_box has returned while the box is still open,
                          // which is what the ProgrammingError test below relies on.
                          rt.widget("Alien", "Label1").set_caption("too soon");
                      })
                    : Handler([](Runtime& rt) {
                          // The fourth argument names the after_box entry that runs once the
                          // player closes the box.
                          rt.msg_box("read me", MsgBoxStyle::Plain, "Box", "after");
                      }) },
            { "Command2", Event::Click, [](Runtime& rt) { rt.widget("Alien", "Label1").add(1); } },
            { "Timer1", Event::Timer, [](Runtime& rt) { rt.widget("Alien", "Label2").add(1); } },
        },
        .after_box = { { "after", [](Runtime& rt) { rt.widget("Alien", "Label1").set_caption("after"); } } },
    };
}

ScreenCatalog box_catalog(bool goes_on_after_box)
{
    // Both definitions are built once, on the first call, and kept for later calls.
    static const ScreenDefinition on_after = box_screen(true);
    static const ScreenDefinition in_continuation = box_screen(false);
    ScreenCatalog catalog;
    catalog.add(goes_on_after_box ? on_after : in_continuation);
    return catalog;
}

TEST(MessageBoxInput, TheRestOfTheHandlerRunsWhenThePlayerClosesTheBox)
{
    // The five inputs that must close the box and run its continuation.
    enum class Close { ReturnKey, EscapeKey, SpaceKey, CloseBox, Quit };
    for (const Close how : { Close::ReturnKey, Close::EscapeKey, Close::SpaceKey, Close::CloseBox, Close::Quit }) {
        test::Harness g { box_catalog(false) };
        g.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
        Runtime& rt = g.rt;
        rt.start("Alien");
        // 50 ms is half the timer's 100 ms interval, so no tick has happened before the box opens.
        g.advance(50);
        // The click runs Command1's handler, which opens the box and returns while the box stays
        // open.
        rt.click("Alien", "Command1");
        ASSERT_TRUE(rt.message_box_open());
        EXPECT_EQ(rt.find("Alien")->find("Label1")->props.caption, "0") << "nothing after the box has run yet";
        // Under the box the screens take no input and no timer ticks.
        rt.click("Alien", "Command2");
        rt.key_down("Alien", Key::Return, KeyMods::None, KeyRepeat::Yes);  // a held key closes nothing
        // Ten timer intervals fall due in this second, yet Label2 must stay at 0 while the box is
        // open.
        g.advance(1000);
        EXPECT_TRUE(rt.message_box_open());
        EXPECT_EQ(rt.find("Alien")->find("Label1")->props.caption, "0");
        EXPECT_EQ(rt.find("Alien")->find("Label2")->props.caption, "0");
        switch (how) {
        case Close::ReturnKey: rt.key_down("Alien", Key::Return, KeyMods::None); break;
        // Escape and Space go to the box's own window, while Return sent to "Alien" also closes
        // it.
        case Close::EscapeKey: rt.key_down(kMessageBoxWindow, Key::Escape, KeyMods::None); break;
        case Close::SpaceKey: rt.key_down(kMessageBoxWindow, Key::Space, KeyMods::None); break;
        case Close::CloseBox: rt.close_requested(kMessageBoxWindow); break;
        // Quitting closes the box and runs the continuation as well, and it also ends the game.
        case Close::Quit: rt.quit_requested(); break;
        }
        EXPECT_FALSE(rt.message_box_open());
        // After Quit, Alien may be gone, so the ternary compares "after" with itself to skip the
        // check.
        EXPECT_EQ(rt.find("Alien") ? rt.find("Alien")->find("Label1")->props.caption : "after", "after");
        EXPECT_EQ(rt.ended(), how == Close::Quit);
        if (how == Close::Quit)
            continue;
        // The ticks that fell due under the box come as one, then on time.
        g.advance(1);
        EXPECT_EQ(rt.find("Alien")->find("Label2")->props.caption, "1");
        g.advance(100);
        EXPECT_EQ(rt.find("Alien")->find("Label2")->props.caption, "2");
    }
}

TEST(MessageBoxInput, ItsOkButtonIsAButtonLikeAnyOther)
{
    test::Harness g { box_catalog(false) };
    g.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
    Runtime& rt = g.rt;
    rt.start("Alien");
    rt.click("Alien", "Command1");
    ASSERT_TRUE(rt.message_box_open());
    // Laid out in the platform's measures: "read me" wrapped in the box, OK below.
    const MessageBoxLayout layout = layout_message_box("Box", "read me", MsgBoxStyle::Plain, g.windows.drawing());
    const DisplayList raised = g.windows.message_box_list();
    ASSERT_FALSE(raised.empty());
    EXPECT_NE(to_text(raised).find("read me"), std::string::npos);
    // Converts a pixel to twips at that pixel's centre; for example, px 10 becomes 10.5 *
    // kTwipsPerPixel, which sits inside the pixel rather than on its edge.
    const auto twips = [](int px) { return (float(px) + 0.5f) * kTwipsPerPixel; };
    const Twips ok_x = twips(layout.button.x + layout.button.w / 2);
    const Twips ok_y = twips(layout.button.y + layout.button.h / 2);
    // 5 pixels left of OK's left edge, outside the button.
    const Twips off = twips(layout.button.x - 5);
    rt.pointer_down(kMessageBoxWindow, ok_x, ok_y);
    const DisplayList held = g.windows.message_box_list();
    // The whole display lists are compared; holding the button down must change what is drawn.
    EXPECT_NE(held, raised) << "held down, OK looks pressed";
    rt.pointer_move(kMessageBoxWindow, off, ok_y);
    // Moving off the button must restore exactly the raised drawing.
    EXPECT_EQ(g.windows.message_box_list(), raised) << "off the button it looks raised";
    rt.pointer_up(kMessageBoxWindow, off, ok_y);
    EXPECT_TRUE(rt.message_box_open()) << "let go beside OK, the box stays";
    rt.pointer_down(kMessageBoxWindow, ok_x, ok_y);
    // A press and release both over OK close the box, and the "after" continuation sets Label1.
    rt.pointer_up(kMessageBoxWindow, ok_x, ok_y);
    EXPECT_FALSE(rt.message_box_open());
    EXPECT_EQ(rt.find("Alien")->find("Label1")->props.caption, "after");
}

TEST(MessageBoxInput, AHandlerThatGoesOnAfterItsBoxIsAProgrammingError)
{
    test::Harness g { box_catalog(true) };
    g.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
    g.rt.start("Alien");
    // The handler's set_caption after an open box makes click throw.
    EXPECT_THROW(g.rt.click("Alien", "Command1"), ProgrammingError);
}

TEST(MessageBoxInput, TheBonusBoxOfTheHubPaysWhenClosed)
{
    test::Harness g { screens::game_catalog() };
    g.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
    g.rt.start("vyber");
    g.as_handler([&] {
        // With all five world buttons disabled and Label3 at 366, the hub's bonus box opens within
        // 200 ms.
        for (const char* world : { "Command1", "Command2", "Command3", "Command4", "Command5" })
            g.rt.widget("vyber", world).set_enabled(false);
        g.rt.widget("vyber", "Label3").set_caption("366");
    });
    g.advance(200);
    ASSERT_TRUE(g.rt.message_box_open());
    ASSERT_EQ(g.windows.message_boxes().back().title, "super Bonus! All world Complete");
    // While the box is open, the payout has not happened yet.
    EXPECT_EQ(g.rt.find("vyber")->find("Label3")->props.caption, "366");
    g.advance(5000);
    // Return closes the box, Label3 goes from 366 to 732, twice what it was, and Timer4 is
    // disabled so no second box follows.
    g.rt.key_down("vyber", Key::Return, KeyMods::None);
    EXPECT_EQ(g.rt.find("vyber")->find("Label3")->props.caption, "732");
    EXPECT_FALSE(g.rt.find("vyber")->find("Timer4")->props.enabled);
    g.advance(5000);
    // message_boxes keeps each box opened; a count of one shows no second box opened in the later
    // 5000 ms.
    EXPECT_EQ(g.windows.message_boxes().size(), 1u) << "paid once";
}

} // namespace
