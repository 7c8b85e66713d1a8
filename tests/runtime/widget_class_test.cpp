// Every kind of widget's class holds together: what a script can set it can
// also write through a handler's means, what it reads it can show, and a
// kind the keyboard reaches answers keys.
#include "runtime/widget_class.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace valdrin;

namespace {

// One entry per kind listed in VALDRIN_WIDGET_KINDS, so a kind added to that list is checked by
// both tests without further edits.
constexpr WidgetKind kKinds[] = {
#define VALDRIN_TEST_KIND(kind) WidgetKind::kind,
    VALDRIN_WIDGET_KINDS(VALDRIN_TEST_KIND)
#undef VALDRIN_TEST_KIND
};

TEST(WidgetClasses, EachKindHoldsTogether)
{
    std::set<std::string_view> names;
    for (const WidgetKind kind : kKinds) {
        const WidgetClass& c = widget_class(kind);
        SCOPED_TRACE(std::string(c.name));
        // insert reports false for a name already in the set, so two kinds sharing a class name
        // fail here.
        EXPECT_TRUE(names.insert(c.name).second) << "a name of its own";
        EXPECT_EQ(to_string(kind), c.name);
        std::set<std::string_view> properties;
        for (const PropertyRule& rule : c.properties) {
            EXPECT_TRUE(properties.insert(rule.name).second) << rule.name << " listed twice";
            EXPECT_EQ(rule.writable(), rule.write != nullptr) << rule.name << ": a script sets what a handler writes";
            EXPECT_EQ(rule.readable(), rule.text != nullptr) << rule.name << ": a script reads what a handler reads";
            // The lookup must return the address of this very entry; with a name listed twice it
            // would find only one of them.
            EXPECT_EQ(c.property(rule.name), &rule);
        }
        // A kind with Layer::None must have no draw function, and a kind with any other layer must
        // have one.
        EXPECT_EQ(c.layer == Layer::None, c.draw == nullptr) << "drawn exactly when it has a layer";
        if (c.takes_focus) {
            EXPECT_NE(c.key, nullptr) << "the keyboard reaches it, so it answers keys";
        }
        if (c.drag) {
            EXPECT_NE(c.press, nullptr) << "only a widget the pointer holds is dragged";
        }
        // Only kinds that raise Click are held to this; others may ignore the pointer.
        if (c.raises(Event::Click)) {
            EXPECT_TRUE(c.takes_pointer && c.press) << "a click is a press and a release over it";
        }
    }
}

TEST(WidgetClasses, EveryWidgetCanBeReadForItsPlaceAndFlags)
{
    for (const WidgetKind kind : kKinds)
        for (const char* common : { "Caption", "Visible", "Enabled", "Left", "Top", "Width", "Height" }) {
            const PropertyRule* rule = widget_class(kind).property(common);
            ASSERT_NE(rule, nullptr) << to_string(kind) << "." << common;
            EXPECT_TRUE(rule->readable());
        }
    // Timer has no Text property at all, and its Caption can be read but not written.
    EXPECT_EQ(widget_class(WidgetKind::Timer).property("Text"), nullptr);
    EXPECT_FALSE(widget_class(WidgetKind::Timer).property("Caption")->writable());
}

} // namespace
