// The screens the game is built from, checked once when the game starts.
#pragma once

#include "layout.h"

#include <map>
#include <string_view>
#include <vector>

namespace valdrin {

class ScreenCatalog {
public:
    // Checks the definition and adds it. Throws ProgrammingError when the
    // screen has no name, is added twice, or its layout or handler table
    // names something that does not exist.
    void add(const ScreenDefinition& definition);

    // Null for a name that is no screen of the catalogue.
    const ScreenDefinition* find(std::string_view name) const;
    // Every screen's name, in alphabetical order.
    std::vector<std::string_view> names() const;
    std::size_t size() const { return m_screens.size(); }

private:
    std::map<std::string_view, const ScreenDefinition*> m_screens;
};

} // namespace valdrin
