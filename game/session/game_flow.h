// The ways into, out of and between the game screens: the live game, a viewed demo, attract
// mode, the level-complete hand-over and the pack-complete screen. The menus call the entries
// (StartGame, StartDemoView, StartAttract …); the game screens call the rest.
#pragma once

#include <cstdint>

namespace session {

// The game screen for the current pack and level, live play.
void StartGame();

// The demo of the current level of the loaded pack, viewed (view flag 1). The current player
// becomes the first player. A demo that cannot be read returns at once through ReturnFromDemo.
void StartDemoView();
// Any press ends the view; releases do nothing.
void DemoViewKey(std::uint32_t key, std::uint8_t up);
// Back to the view return point (pause menu or level selection) after a viewed or fetched demo.
void ReturnFromDemo();

// Attract mode: a random demo of the demo list plays in the game screen. With no demo listed it
// does not start, and the idle counter starts again.
void StartAttract();
// Any key message, a release too, ends attract mode.
void AttractKey(std::uint32_t key, std::uint8_t up);
// Back to the main menu from attract mode.
void EndAttract();

// After the tally: the next level of the pack, or the pack-complete screen after the last one.
void ContinueAfterLevel();
void PackDoneFrame();
void PackDoneKey(std::uint32_t key, std::uint8_t up);

// Loads the current level of the current pack (puzzle::LoadLevel with the pack's id).
void LoadCurrentLevel();
// demo_available := a valid demo exists for the current level of the loaded pack.
bool LookUpDemo();

}  // namespace session
