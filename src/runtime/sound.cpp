/*
 * PlaySound sets a MediaPlayer widget's properties through the runtime's WidgetRef and then sends
 * the commands Open and Play; CloseSound sends Close.
 */
#include "sound.h"

#include "runtime.h"

namespace valdrin {

static bool is_wave_file(std::string_view file)
{
    if (file.size() < 4)
        return false;
    std::string_view ext = file.substr(file.size() - 4);
    // OR-ing with 0x20 lowers ASCII letters, so ".WAV" and ".Wav" also get the WaveAudio device.
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'w' && (ext[2] | 0x20) == 'a'
        && (ext[3] | 0x20) == 'v';
}

void PlaySound(Runtime& rt, std::string_view screen, std::string_view player, std::string_view file, Notify notify)
{
    WidgetRef p = rt.widget(screen, player);
    p.set_notify(notify == Notify::On);
    p.set_wait(true);
    p.set_shareable(false);
    if (is_wave_file(file))
        p.set_device_type("WaveAudio");
    p.set_file_name(file);
    p.set_command("Open");
    p.set_command("Play");
}

void CloseSound(Runtime& rt, std::string_view screen, std::string_view player)
{
    rt.widget(screen, player).set_command("Close");
}

} // namespace valdrin
