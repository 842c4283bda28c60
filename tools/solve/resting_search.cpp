// The resting-board search: grids of kinds, layers of equal push counts taken in order of
// estimated frames.
#include "tools/solve/resting_search.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <queue>
#include <unordered_set>

#include "game/puzzle/rules.h"

namespace solve {

using namespace puzzle;

namespace {

// Looks for a solution with the fewest pushes on plain copies of the board. RestingSearch reads
// the live board once into a Grid; from then on each push edits a copy, which settle brings to
// rest while adding up frames. Grids still to expand wait in one queue per push count, and nodes
// keeps the push behind each, so the answer is read back along parent links. RestingSearchApplies
// must hold first, because platforms and lifts turn into empty cells here. PushStaysClear runs the
// same settle on a single push for the frame-by-frame search.
constexpr int CELLS = BOARD_COLUMNS * BOARD_ROWS;
constexpr std::uint32_t FALL_FRAMES = 41;    // a block falls one cell in 41 frames
constexpr std::uint32_t REMOVAL_FRAMES = 2;  // the matching step and the one after the phase

struct Grid {
  // The wall answer beyond the edges lets falls stop at the bottom and neighbour tests run off the
  // board without checks of their own; set has no such guard.
  std::array<std::uint8_t, CELLS> kind{};  // (y − 1) · 10 + (x − 1); beyond the board: wall
  std::uint8_t at(int x, int y) const {
    if (x < 1 || x > BOARD_COLUMNS || y < 1 || y > BOARD_ROWS) return KIND_WALL;
    return kind[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))];
  }
  void set(int x, int y, std::uint8_t k) { kind[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))] = k; }
};

// Packs eight kinds at a time into a 64-bit word and mixes it in, so position counts as well as
// kind. The search remembers only this key, not the grid.
std::uint64_t key_of(const Grid& g) {
  std::uint64_t h = 0x243f6a8885a308d3ull;
  for (std::size_t i = 0; i < CELLS; i += 8) {
    std::uint64_t w = 0;
    for (std::size_t j = 0; j < 8 && i + j < CELLS; ++j) w |= std::uint64_t{g.kind[i + j]} << (8 * j);
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  return h;
}

bool matches(std::uint8_t a, std::uint8_t b) {
  if (!is_block(a) || !is_block(b)) return false;
  return a == b || a == KIND_JOKER || b == KIND_JOKER;
}

// After a push: falls, then removals, until nothing moves. Returns the frames it takes, about.
// `passed`, when given, gets every cell a falling block enters.
std::uint32_t settle(Grid& g, std::array<bool, CELLS>* passed = nullptr) {
  std::uint32_t frames = 2;  // the step that finds everything at rest, and the one after
  while (true) {
    int longest = 0;
    // Each column goes from the bottom up, so a lower block has already landed when the one above
    // looks for its floor, and a stack comes down in one pass.
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      for (int y = BOARD_ROWS - 1; y >= 1; --y) {
        const std::uint8_t k = g.at(x, y);
        if (!is_block(k)) continue;
        int to = y;
        while (g.at(x, to + 1) == KIND_EMPTY) {
          ++to;
          if (passed) (*passed)[static_cast<std::size_t>((to - 1) * BOARD_COLUMNS + (x - 1))] = true;
        }
        if (to == y) continue;
        g.set(x, y, KIND_EMPTY);
        g.set(x, to, k);
        // Blocks fall at the same time, so only the longest drop costs frames. A drop of 3 cells
        // that makes a pair with nothing above it gives 2 + 3 · 41 + 2 = 127.
        longest = std::max(longest, to - y);
      }
    frames += static_cast<std::uint32_t>(longest) * FALL_FRAMES;
    std::array<bool, CELLS> gone{};
    bool any = false;
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x) {
        const std::uint8_t k = g.at(x, y);
        if (!is_block(k)) continue;
        // Looking only right and up meets each touching pair once.
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y - 1}})
          if (matches(k, g.at(nx, ny))) {
            // Cells are marked first and emptied after the scan; emptying at once would hide a
            // block from its other neighbours, and three in a row would lose only two.
            gone[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))] = true;
            gone[static_cast<std::size_t>((ny - 1) * BOARD_COLUMNS + (nx - 1))] = true;
            any = true;
          }
      }
    if (!any) return frames;
    for (std::size_t i = 0; i < CELLS; ++i)
      if (gone[i]) g.kind[i] = KIND_EMPTY;
    frames += REMOVAL_FRAMES;
  }
}

bool cleared(const Grid& g) {
  for (const std::uint8_t k : g.kind)
    if (is_block(k)) return false;
  return true;
}

// Pushes never add blocks, so a lone block or a lone colour without a joker can never pair. With a
// joker left the answer is false, meaning undecided.
bool hopeless(const Grid& g) {
  std::array<int, KIND_JOKER + 1> count{};
  int blocks = 0;
  for (const std::uint8_t k : g.kind)
    if (is_block(k)) {
      ++count[k];
      ++blocks;
    }
  if (blocks == 1) return true;
  if (count[KIND_JOKER] > 0) return false;
  for (int k = KIND_FIRST_COLOUR; k <= KIND_LAST_COLOUR; ++k)
    if (count[static_cast<std::size_t>(k)] == 1) return true;
  return false;
}

constexpr std::uint32_t NO_NODE = std::numeric_limits<std::uint32_t>::max();

struct Node {
  std::uint32_t parent;
  std::uint32_t frames;
  std::uint16_t pushes;
  std::uint8_t x, y;   // the push that made it
  std::int8_t dx;
  std::uint8_t cx, cy; // where the cursor is left
};

// The reversed comparison makes the priority queue yield the fewest frames first, with the older
// node winning a tie.
struct Pending {
  std::uint32_t frames, node;
  Grid grid;
  bool operator>(const Pending& o) const { return frames != o.frames ? frames > o.frames : node > o.node; }
};

}  // namespace

bool RestingSearchApplies() {
  // A holding of 0 means the cursor has gripped a block, which the grid could not show.
  if (play.holding == 0 || !StepPlayer::at_rest()) return false;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (is_platform(c.kind) || is_lift(c.kind)) return false;
      if (is_block(c.kind) && (matches(c.kind, board.at(x + 1, y).kind) || matches(c.kind, board.at(x, y - 1).kind)))
        return false;  // a removal is due
    }
  return true;
}

SearchResult RestingSearch(const SearchBounds& bounds) {
  Grid start;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) start.set(x, y, board.at(x, y).kind);
  for (auto& k : start.kind)
    if (!is_block(k) && k != KIND_WALL) k = KIND_EMPTY;

  std::vector<Node> nodes{{NO_NODE, frame_counter, 0, 0, 0, 0, play.cx, play.cy}};
  std::unordered_set<std::uint64_t> seen{key_of(start)};
  using Layer = std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>>;
  std::vector<Layer> layers(1);
  layers[0].push({frame_counter, 0, start});
  std::uint32_t best = NO_NODE;
  bool cut_by_pushes = false, cut_by_frames = false;
  SearchResult result;

  // Pushes count first, frames only break ties: against a best of 5 pushes and 900 frames, 4
  // pushes in 2000 win and 5 in 950 lose.
  auto better = [&](std::uint32_t pushes, std::uint32_t frames) {
    return best == NO_NODE || pushes < nodes[best].pushes || (pushes == nodes[best].pushes && frames < nodes[best].frames);
  };
  for (std::size_t k = 0; k < layers.size() && result.stopped.empty(); ++k) {
    while (!layers[k].empty()) {
      if (seen.size() >= bounds.max_states) {
        result.stopped = "states";
        break;
      }
      const Pending p = layers[k].top();
      layers[k].pop();
      if (!better(static_cast<std::uint32_t>(k), p.frames)) break;
      // A copy, because nodes.push_back below may move the array.
      const Node parent = nodes[p.node];
      if (parent.pushes >= bounds.max_pushes) {
        cut_by_pushes = true;
        continue;
      }
      for (int y = CURSOR_MIN_Y; y <= CURSOR_MAX_Y; ++y)
        for (int x = CURSOR_MIN_X; x <= CURSOR_MAX_X; ++x) {
          const std::uint8_t kind = p.grid.at(x, y);
          if (!is_block(kind)) continue;
          for (const int dx : {-1, 1}) {
            const int tx = x + dx;
            if (tx < CURSOR_MIN_X || tx > CURSOR_MAX_X || p.grid.at(tx, y) != KIND_EMPTY) continue;
            Grid g = p.grid;
            g.set(x, y, KIND_EMPTY);
            g.set(tx, y, kind);
            // The cursor can walk diagonally, so the longer axis decides: from (2, 3) to (5, 4)
            // takes 3 frames. The push adds 1, and settle also leaves g at rest for the tests that
            // follow.
            const int walk = std::max(std::abs(x - parent.cx), std::abs(y - parent.cy));
            const std::uint32_t frames = p.frames + static_cast<std::uint32_t>(walk) + 1 + settle(g);
            const auto pushes = static_cast<std::uint16_t>(parent.pushes + 1);
            if (frames > bounds.max_frames) {
              cut_by_frames = true;
              continue;
            }
            if (!better(pushes, frames)) continue;
            const Node n{p.node, frames, pushes, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::int8_t>(dx), static_cast<std::uint8_t>(tx), static_cast<std::uint8_t>(y)};
            if (cleared(g)) {
              // A finished grid gets a node for the way back but enters no queue. The layer goes
              // on, as another last push may take fewer frames.
              nodes.push_back(n);
              best = static_cast<std::uint32_t>(nodes.size() - 1);
              continue;
            }
            // Layers run in order of pushes, so a grid seen before was reached with no more pushes
            // than now. Hopeless grids are dropped before they count as states.
            if (hopeless(g) || !seen.insert(key_of(g)).second) continue;
            nodes.push_back(n);
            if (layers.size() <= pushes) layers.resize(pushes + 1u);
            layers[pushes].push({frames, static_cast<std::uint32_t>(nodes.size() - 1), g});
          }
        }
    }
    // Layer k makes solutions of k + 1 pushes.
    if (best != NO_NODE && nodes[best].pushes <= k + 1) break;  // the next layers push more
    // Swapping with an empty queue releases the stored grids of a layer that is done.
    Layer().swap(layers[k]);
  }
  result.states = seen.size();
  if (best == NO_NODE) {
    // "exhausted" is reported only when no bound cut a branch.
    if (result.stopped.empty()) result.stopped = cut_by_pushes ? "pushes" : cut_by_frames ? "frames" : "exhausted";
    return result;
  }
  std::vector<std::uint32_t> chain;
  // The root is the one node without a parent and stands for no push, so it stays out of the
  // chain.
  for (std::uint32_t id = best; nodes[id].parent != NO_NODE; id = nodes[id].parent) chain.push_back(id);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& n = nodes[*it];
    result.steps.push_back(Step{Step::push, n.x, n.y, n.dx, 1, true, 0});
  }
  result.solved = true;
  result.pushes = nodes[best].pushes;
  result.frames = nodes[best].frames;
  return result;
}

// The target cell x + dx must be on the board and free, as PushesNow ensures, and contact must
// hold a flag for every cell.
bool PushStaysClear(int x, int y, int dx, const std::vector<bool>& contact) {
  Grid g;
  for (int yy = 1; yy <= BOARD_ROWS; ++yy)
    for (int xx = 1; xx <= BOARD_COLUMNS; ++xx) {
      const std::uint8_t k = board.at(xx, yy).kind;
      g.set(xx, yy, is_block(k) || k == KIND_WALL ? k : std::uint8_t{KIND_EMPTY});
    }
  const std::uint8_t kind = g.at(x, y);
  g.set(x, y, KIND_EMPTY);
  g.set(x + dx, y, kind);
  std::array<bool, CELLS> passed{};
  // settle marks only cells entered by falling, so the cell pushed into is marked here.
  passed[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x + dx - 1))] = true;
  settle(g, &passed);
  // The passed cells catch blocks that fell through or were removed on the way; the final grid
  // catches those standing in a contact cell.
  for (std::size_t i = 0; i < CELLS; ++i)
    if (contact[i] && (passed[i] || is_block(g.kind[i]))) return false;
  return true;
}

}  // namespace solve
