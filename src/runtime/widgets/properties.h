// Property rules that several kinds of widget share, and the reading of a
// script's values for them.
#pragma once

#include "runtime/widget_class.h"

#include <string>
#include <string_view>

namespace valdrin::widgets {

std::string bool_text(bool value);
// Throw std::invalid_argument naming what they wanted.
bool parse_bool(std::string_view text);
double parse_number(std::string_view text);

// Written by handlers on the kinds that list them.
extern const PropertyRule kCaption;
extern const PropertyRule kVisible;
extern const PropertyRule kEnabled;
extern const PropertyRule kLeft;
extern const PropertyRule kTop;

} // namespace valdrin::widgets
