// Names of the pictures and sounds that several screens share, so that each
// lives in one file.
#pragma once

#include <string_view>

namespace valdrin::screens::pictures {

inline constexpr std::string_view kStudioLogo = "studio_logo.bmp";      // 121 x 61
inline constexpr std::string_view kTitle = "title_valdrin.jpg";         // 662 x 132
inline constexpr std::string_view kWindowIcon = "window_icon.ico";      // 32 x 32
inline constexpr std::string_view kPointerGunsight = "pointer_gunsight.ico";  // 32 x 32 pointer
inline constexpr std::string_view kFlyingObject = "flying_object.jpg";  // 111 x 61
inline constexpr std::string_view kUfoLanded = "ufo_landed.jpg";        // 111 x 61
inline constexpr std::string_view kAlienCreature = "alien_creature.ico";  // 32 x 32
inline constexpr std::string_view kSwampCreature = "swamp_creature.ico";  // 32 x 32
inline constexpr std::string_view kWaterCreature = "water_creature.ico";  // 32 x 32
inline constexpr std::string_view kForestCreature = "forest_creature.ico";  // 32 x 32
inline constexpr std::string_view kAnimalCreatureA = "animal_creature_a.ico";  // 48 x 48, 32 x 32, 16 x 16
inline constexpr std::string_view kAnimalCreatureB = "animal_creature_b.ico";  // 48 x 48, 32 x 32, 16 x 16
inline constexpr std::string_view kAnimalCreatureC = "animal_creature_c.ico";  // 48 x 48, 32 x 32, 16 x 16
inline constexpr std::string_view kWorldCursor = "world_cursor.cur";    // 32 x 32, hot spot 16, 14
inline constexpr std::string_view kButtonContinue = "button_continue.jpg";  // 111 x 61
inline constexpr std::string_view kButtonStart = "button_start.jpg";    // 111 x 61, reads Start
inline constexpr std::string_view kButtonOk = "button_ok.jpg";          // 111 x 61, reads OK
inline constexpr std::string_view kPointerTrefoil = "pointer_trefoil.ico";  // 32 x 32 pointer, the missions'

} // namespace valdrin::screens::pictures

namespace valdrin::screens::sounds {

// The sound effects of the battles, the missions and the deathmatch.
inline constexpr std::string_view kStart = "16.wav";             // the round begins
inline constexpr std::string_view kApplause = "applause.wav";    // won
inline constexpr std::string_view kFailure = "offworldact.wav";  // lost

} // namespace valdrin::screens::sounds
