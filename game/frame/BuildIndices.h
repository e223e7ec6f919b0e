#pragma once
// The build index of every scene. A route's asset stores its own day and night indices; these
// are the numbers behind them.

namespace Scenes {

inline constexpr int kMainMenuScene = 0;
inline constexpr int kHubScene = 1;
inline constexpr int kTutorialScene = 2;
/// The scene the test component `StartGame` loads.
inline constexpr int kTestScene = 3;
inline constexpr int kSuburbsDayScene = 4;
inline constexpr int kSuburbsNightScene = 5;
inline constexpr int kCountrysideDayScene = 6;
inline constexpr int kCountrysideNightScene = 7;
inline constexpr int kBeachDayScene = 8;
inline constexpr int kBeachNightScene = 9;
inline constexpr int kSpaceDayScene = 10;
inline constexpr int kSpaceNightScene = 11;
inline constexpr int kEndlessScene = 12;
/// The render check (`busfare --scene 99`), not part of the game.
inline constexpr int kRenderCheckScene = 99;

}  // namespace Scenes
