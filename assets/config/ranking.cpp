// The tables derived from the configuration record, and the player rows' creation and deletion
// (see configuration.h). The record keeps the players in ranking order, so every change to a
// score or to the rows ends with RecomputeRanking.
#include <algorithm>
#include <utility>

#include "assets/config/configuration.h"

namespace assets {
namespace {

// The user boards (board 2 when the user pack exists) are the player's own levels: they count
// for the best score of each level but never towards a total.
constexpr int UNRANKED_BOARD = 2;

int players() { return std::min<int>(configuration.player_count, MAX_PLAYERS); }

// The levels a player has completed on a board: 1 .. reached − 1, within the 200 of the record
// whatever a damaged file says.
int levels_completed(const BoardEntry& e) {
  return std::clamp<int>(e.level_reached, 1, LEVEL_COUNT + 1) - 1;
}

std::uint32_t total_of(int player) {
  std::uint32_t total = 0;
  for (int b = 1; b <= BOARD_COUNT; ++b) {
    if (b == UNRANKED_BOARD) continue;
    const BoardEntry& e = configuration.entry(player, b);
    for (int l = 0; l < levels_completed(e); ++l) total += e.scores[static_cast<std::size_t>(l)];
  }
  return total;
}

}  // namespace

void RecomputeRanking() {
  const int n = players();
  player_total.fill(0);
  for (int p = 1; p <= n; ++p) player_total[static_cast<std::size_t>(p - 1)] = total_of(p);

  for (int p = 1; p <= n; ++p)
    for (int q = p + 1; q <= n; ++q) {
      auto& tp = player_total[static_cast<std::size_t>(p - 1)];
      auto& tq = player_total[static_cast<std::size_t>(q - 1)];
      const bool ahead = tq > tp || (tq == tp && configuration.entry(q, 1).level_reached >
                                                     configuration.entry(p, 1).level_reached);
      if (!ahead) continue;
      std::swap(configuration.entries[static_cast<std::size_t>(p - 1)],
                configuration.entries[static_cast<std::size_t>(q - 1)]);
      std::swap(tp, tq);
      if (current_player == p - 1)
        current_player = static_cast<std::uint8_t>(q - 1);
      else if (current_player == q - 1)
        current_player = static_cast<std::uint8_t>(p - 1);
    }

  for (int b = 1; b <= BOARD_COUNT; ++b)
    for (int l = 1; l <= LEVEL_COUNT; ++l) {
      const auto li = static_cast<std::size_t>(l - 1);
      std::uint8_t best = 1;
      std::uint32_t best_score = configuration.entry(1, b).scores[li];
      for (int p = 2; p <= n; ++p) {
        const BoardEntry& e = configuration.entry(p, b);
        if (l < e.level_reached && e.scores[li] > best_score) {
          best = static_cast<std::uint8_t>(p);
          best_score = e.scores[li];
        }
      }
      best_player[static_cast<std::size_t>(b - 1)][li] = best;
    }
}

bool AddPlayer(std::string_view name) {
  const int n = players();
  if (n >= MAX_PLAYERS) return false;
  for (int b = 1; b <= BOARD_COUNT; ++b) {
    BoardEntry& e = configuration.entry(n + 1, b);
    e = NewBoardEntry();
    SetPlayerName(e, name);
  }
  configuration.player_count = static_cast<std::uint16_t>(n + 1);
  RecomputeRanking();
  return true;
}

void DeletePlayer(int row) {
  const int n = players();
  if (row < 0 || row >= n) return;
  for (int p = row + 2; p <= PLAYER_ROWS; ++p)
    configuration.entries[static_cast<std::size_t>(p - 2)] = configuration.entries[static_cast<std::size_t>(p - 1)];
  for (int b = 1; b <= BOARD_COUNT; ++b) configuration.entry(PLAYER_ROWS, b) = NewBoardEntry();
  configuration.player_count = static_cast<std::uint16_t>(n - 1);
  RecomputeRanking();
}

}  // namespace assets
