// The screens the game is built from, checked once when the game starts.
#pragma once

#include "layout.h"

#include <map>
#include <string_view>

namespace valdrin {

class ScreenCatalog {
public:
    // Checks the definition and adds it. Throws ProgrammingError when the
    // screen is not one of the game's 21, is added twice, or its layout or
    // handler table names something that does not exist.
    void add(const ScreenDefinition& definition);

    // Null while the screen is not built.
    const ScreenDefinition* find(std::string_view name) const;
    std::size_t size() const { return m_screens.size(); }

private:
    std::map<std::string_view, const ScreenDefinition*> m_screens;
};

} // namespace valdrin
