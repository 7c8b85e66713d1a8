// The two procedures that screens use to play a file on one of their
// MediaPlayer widgets and to close it again.
#pragma once

#include <string_view>

namespace valdrin {

class Runtime;

// Whether the player raises its Done event when the file ends.
enum class Notify : bool { Off = false, On = true };

// Notify, Wait, Shareable, DeviceType (".wav" files only), FileName, then
// the commands "Open" and "Play", in this order.
void PlaySound(Runtime& rt, std::string_view screen, std::string_view player, std::string_view file, Notify notify);

void CloseSound(Runtime& rt, std::string_view screen, std::string_view player);

} // namespace valdrin
