// The hub's credit balance, vyber.Label3: the hub shows it, a won world pays
// into it and the shop takes from it. Like any widget, reading or writing it
// touches the hub, and so creates the hub when it is absent.
#pragma once

#include "runtime/runtime.h"

namespace valdrin::screens {

inline WidgetRef hub_balance(Runtime& rt) { return rt.widget("vyber", "Label3"); }

} // namespace valdrin::screens
