// The tab strip: one page at a time within reach of the pointer and the
// keyboard, pages selected by a click on a tab or by Left and Right, each
// change a line of the trace.
#include "runtime/runtime.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

std::vector<std::string> g_clicks;

Handler note(std::string what)
{
    return [what](Runtime&) { g_clicks.push_back(what); };
}

// Three pages. Command1 and Command2 lie on the same spot of pages 0 and 1;
// Command3 on page 2 has nothing beneath it on the other pages.
const ScreenDefinition kTabs {
    .name = "Shop",
    .window = { .title = "tabs", .border = Border::Sizable, .width = 6000, .height = 6000 },
    .widgets = {
        { WidgetKind::TabStrip, "SSTab1", { .left = 0, .top = 0, .width = 6000, .height = 6000, .caption = "ONE|TWO|THREE" } },
        { WidgetKind::CommandButton, "Command1", { .left = 600, .top = 1000, .width = 1200, .height = 500, .tab_page = 0 } },
        { WidgetKind::CommandButton, "Command2", { .left = 600, .top = 1000, .width = 1200, .height = 500, .tab_page = 1 } },
        { WidgetKind::Image, "Image1", { .left = 3000, .top = 1000, .width = 1000, .height = 1000, .tab_page = 1 } },
        { WidgetKind::CommandButton, "Command3", { .left = 3000, .top = 3000, .width = 1200, .height = 500, .tab_page = 2 } },
    },
    .handlers = {
        { "Command1", Event::Click, note("Command1") },
        { "Command2", Event::Click, note("Command2") },
        { "Command3", Event::Click, note("Command3") },
        { "Image1", Event::Click, note("Image1") },
        { "Image1", Event::MouseMove, note("move Image1") },
    },
};

// Keeps the program running while the strip's screen is away.
const ScreenDefinition kOther {
    .name = "water",
    .window = { .title = "other", .border = Border::Fixed, .width = 1000, .height = 1000 },
    .widgets = {},
    .handlers = {},
};

class TabStrip : public ::testing::Test {
protected:
    TabStrip()
    {
        catalog.add(kTabs);
        catalog.add(kOther);
        g_clicks.clear();
    }

    void start(test::Tracing tracing = test::Tracing::Off)
    {
        game = std::make_unique<test::Harness>(catalog, test::HarnessOptions { .tracing = tracing });
        rt = &game->rt;
        rt->start("Shop");
    }

    const Screen& shop() const { return *rt->find("Shop"); }
    int page() const { return shop().tab_page(); }
    std::string focused() const { return shop().focus() < 0 ? "" : shop().widgets()[shop().focus()].name; }

    // The player clicks the tab of that page, at its centre.
    void click_tab(int page)
    {
        const TabBox b = tab_box(*shop().find("SSTab1"), page);
        rt->click_at("Shop", b.left + b.width / 2, b.top + b.height / 2);
    }

    ScreenCatalog catalog;
    std::unique_ptr<test::Harness> game;
    Runtime* rt { nullptr };
};

TEST_F(TabStrip, OnlyTheSelectedPageTakesClicks)
{
    start();
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(focused(), "SSTab1") << "the strip comes first in the keyboard order";

    // A click lands on whatever the selected page shows at that point.
    rt->click("Shop", "Command3");
    rt->click("Shop", "Image1");
    rt->mouse_move("Shop", "Image1");
    rt->click("Shop", "Command2");
    EXPECT_EQ(g_clicks, (std::vector<std::string> { "Command1" }));

    click_tab(1);
    EXPECT_EQ(page(), 1);
    rt->click("Shop", "Command2");
    rt->mouse_move("Shop", "Image1");
    rt->click("Shop", "Command3");
    EXPECT_EQ(g_clicks, (std::vector<std::string> { "Command1", "Command2", "move Image1" }));

    // Below the row of tabs the strip's page takes clicks and does nothing.
    rt->click_at("Shop", 5000, 5000);
    EXPECT_EQ(page(), 1);
}

TEST_F(TabStrip, TheSelectedTabTakesTheFocusAndLeftAndRightTurnThePages)
{
    start();
    rt->press_key("Shop", Key::Tab);
    EXPECT_EQ(focused(), "Command1");
    click_tab(2);
    EXPECT_EQ(focused(), "SSTab1") << "the focus leaves the page that went out of sight";

    const std::vector<std::pair<Key, int>> steps = {
        { Key::Right, 2 }, { Key::Left, 1 }, { Key::Left, 0 }, { Key::Left, 0 }, { Key::Right, 1 },
        { Key::Return, 1 }, { Key::Space, 1 }, { Key::Home, 1 },
    };
    for (const auto& [key, expected] : steps) {
        rt->press_key("Shop", key);
        EXPECT_EQ(page(), expected);
    }
    EXPECT_TRUE(g_clicks.empty());

    // Tab walks the strip and the buttons of the page shown, then wraps round.
    rt->press_key("Shop", Key::Tab);
    EXPECT_EQ(focused(), "Command2");
    rt->press_key("Shop", Key::Return);
    rt->press_key("Shop", Key::Tab);
    EXPECT_EQ(focused(), "SSTab1");
    EXPECT_EQ(g_clicks, (std::vector<std::string> { "Command2" }));
}

TEST_F(TabStrip, SelectingAPageAsAnOperation)
{
    start();
    rt->select_tab("Shop", "SSTab1", 2);
    EXPECT_EQ(page(), 2);
    EXPECT_THROW(rt->select_tab("Shop", "SSTab1", 3), ProgrammingError);
    EXPECT_THROW(rt->select_tab("Shop", "Command1", 0), ProgrammingError);
    EXPECT_EQ(page(), 2);

    // A disabled strip keeps its page.
    rt->perform([&] { rt->widget("Shop", "SSTab1").set_enabled(false); });
    rt->select_tab("Shop", "SSTab1", 0);
    click_tab(0);
    EXPECT_EQ(page(), 2);

    // Nothing happens on an absent screen; a new one starts on its first page.
    rt->perform([&] {
        rt->show("water");
        rt->unload("Shop");
    });
    rt->select_tab("Shop", "SSTab1", 1);
    EXPECT_EQ(rt->state("Shop"), ScreenState::Absent);
    rt->perform([&] { rt->show("Shop"); });
    EXPECT_EQ(page(), 0);
}

TEST_F(TabStrip, EachChangeOfPageIsTraced)
{
    start(test::Tracing::On);
    click_tab(2);
    click_tab(2);  // already selected
    rt->press_key("Shop", Key::Left);
    std::vector<std::string> tabs;
    for (const std::string& line : game->trace_lines())
        if (line.find(R"("ev":"tab")") != std::string::npos)
            tabs.push_back(line);
    EXPECT_EQ(tabs, (std::vector<std::string> {
                        R"({"t":0,"ev":"tab","screen":"Shop","widget":"SSTab1","page":2,"caption":"THREE"})",
                        R"({"t":0,"ev":"tab","screen":"Shop","widget":"SSTab1","page":1,"caption":"TWO"})",
                    }));
}

TEST(TabStripLayout, EveryPageWidgetLiesOnAPageOfTheStrip)
{
    const WidgetSpec strip { WidgetKind::TabStrip, "SSTab1", { .caption = "A|B" } };
    const std::vector<std::pair<const char*, std::vector<WidgetSpec>>> faulty = {
        { "a page the strip does not have", { strip, { WidgetKind::Label, "Label1", { .tab_page = 2 } } } },
        { "a page without a strip", { { WidgetKind::Label, "Label1", { .tab_page = 0 } } } },
        { "two strips", { strip, { WidgetKind::TabStrip, "SSTab2", { .caption = "C" } } } },
        { "a strip on a page", { { WidgetKind::TabStrip, "SSTab1", { .caption = "A|B", .tab_page = 1 } } } },
    };
    for (const auto& [what, widgets] : faulty) {
        ScreenCatalog catalog;
        EXPECT_THROW(catalog.add({ .name = "Shop", .window = {}, .widgets = widgets, .handlers = {} }), ProgrammingError)
            << what;
    }
    EXPECT_EQ(tab_captions("ARMOR|GUNS|THINKS"), (std::vector<std::string> { "ARMOR", "GUNS", "THINKS" }));
    EXPECT_EQ(tab_named(Widget { WidgetKind::TabStrip, "SSTab1", strip.props }, "B"), 1);
    EXPECT_EQ(tab_named(Widget { WidgetKind::TabStrip, "SSTab1", strip.props }, "b"), -1);
}

} // namespace
