// The game screen: one frame of play (live, a viewed demo or attract mode alike), the game's keys
// around the puzzle's play keys (pause, music, effects, restart), its repaint, and the start of
// every attempt at a level.
#pragma once

#include <cstdint>

namespace session {

void GameFrame();
void GameKey(std::uint32_t key, std::uint8_t up);
void GameRepaint(std::uint8_t kind);

// The three routines of the game screen in the platform's slots; the frame and key routines only.
void InstallGameScreen();
void InstallGameKeys();

// The start of an attempt at the loaded level: ready sound, clock reset, the rules' reset, the
// whole screen drawn, the clock running.
void StartLevel();

}  // namespace session
