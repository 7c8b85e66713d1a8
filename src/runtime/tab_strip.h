// The tab strip: a row of tabs along its top edge above one page at a time.
// Widgets of the screen name the page that holds them (`tab_page`); those of
// the pages not selected are neither drawn nor reached by the pointer or the
// keyboard. The strip's caption lists its tabs, separated by "|"; the tabs
// share the strip's width equally, the way that era's tab strips laid out one
// row of tabs.
#pragma once

#include "layout.h"
#include "widget.h"

#include <string>
#include <string_view>
#include <vector>

namespace valdrin {

// The row of tabs is as high as the first row of a page lies below it.
inline constexpr Twips kTabRowHeight = 360;

struct TabBox {
    Twips left;
    Twips top;
    Twips width;
    Twips height;
};

// The tabs a strip's caption lists.
std::vector<std::string> tab_captions(std::string_view caption);
// The tab's rectangle in the client area.
TabBox tab_box(const Widget& strip, int page);
// The page whose tab lies under a point of the client area, or -1.
int tab_at(const Widget& strip, Twips x, Twips y);
// The page whose tab reads `caption`, or -1.
int tab_named(const Widget& strip, std::string_view caption);

// A ProgrammingError unless every widget that names a page lies on a page of
// the screen's one tab strip.
void check_tab_pages(const ScreenDefinition& definition);

} // namespace valdrin
