// The puzzle's rules: the cursor and the grab, the player's move requests, gravity, the two kinds
// of platform, matching and removal, the level score and the end of a level. One board step per
// game frame (`UpdateBoard`), no randomness and no floating point: the same key events at the
// same frame numbers always give the same game, which demo playback relies on.
#pragma once

#include <cstdint>
#include <string>

#include "game/puzzle/board.h"

namespace puzzle {

// Key codes the play keys use: Windows virtual-key codes and the joystick's codes.
enum : std::uint8_t {
  KEY_CTRL = 17,
  KEY_SPACE = 32,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  JOY_LEFT = 200,
  JOY_UP = 201,
  JOY_RIGHT = 202,
  JOY_DOWN = 203,
  JOY_BUTTON1 = 204,
  JOY_BUTTON2 = 205,
};

// The cursor can reach columns 2 … 9 and rows 2 … 11.
inline constexpr int CURSOR_MIN_X = 2, CURSOR_MAX_X = 9, CURSOR_MIN_Y = 2, CURSOR_MAX_Y = 11;
inline constexpr int CURSOR_START_X = 5, CURSOR_START_Y = 3;

// The state of one attempt at a level, besides the board.
struct PlayState {
  std::uint8_t cx = CURSOR_START_X, cy = CURSOR_START_Y;
  std::uint8_t holding = 1;  // 1 free, 0 holding a block (the cell whose held flag is 0)
  bool left = false, up = false, right = false, down = false;  // move requests
  bool removal_phase = false;
  std::uint16_t removal_count = 0;
  std::uint32_t level_score = 0;
  std::string bonus_text;        // at most 16 characters
  std::int16_t bonus_text_x = 0;
  bool level_done = false;
  PlayVariant variant = PlayVariant::game;

  // Drawing state that decides when the cursor follows the held block.
  std::uint16_t cursor_frame = 0;  // 0 … 3
  std::uint16_t cursor_countdown = 1;
  std::uint8_t cursor_frames_left = 4;
  std::uint8_t cursor_draw_mode = 0;  // 0 none, 1 held block moving vertically, 2 horizontally
  std::int32_t board_redraw_countdown = 5;
  std::int32_t bonus_text_countdown = 2;

  bool operator==(const PlayState&) const = default;
};

extern PlayState play;

// The rules' part of a level start (StartLevel): cursor free at (5, 3) with its animation reset,
// requests clear, level done and removal phase off, level score 0, the frame counter and the
// recording demo's event count 0. `variant` says whose board this is.
void ResetLevelPlay(PlayVariant variant = PlayVariant::game);

// One board step: ResolveMatches, ApplyMoves, then the cell pass.
void UpdateBoard();
void ResolveMatches();
void ApplyMoves();
void CellPass();

// The play keys (arrows and joystick directions set and clear requests; Ctrl, Space and joystick
// button 1 grab and release). Other keys do nothing here.
void PlayKeys(std::uint8_t key, std::uint8_t up);

// The play part of the game's key routine: records the key into the recording demo (live game
// only, never in test play), then the play keys.
void GameKeyPlay(std::uint8_t key, std::uint8_t up);

// The removal phase: one frame of particles, and its end when none is left (the rules' part:
// phase off, block counts recounted, every cell marked; then `removal_phase_ended`).
void AdvanceRemovalPhase();
void EndRemovalPhase();

}  // namespace puzzle
