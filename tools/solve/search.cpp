// The search: layers of equal push counts, each taken in order of frames, with the states seen
// kept as keys only and the states still to expand stored compactly.
#include "tools/solve/search.h"

#include <algorithm>
#include <array>
#include <limits>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "game/puzzle/replay.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/rules.h"
#include "tools/solve/resting_search.h"
#include "tools/solve/snapshot.h"

namespace solve {

using namespace puzzle;

namespace {

constexpr std::uint32_t NO_NODE = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t PHASE_FREE = 0x6a09e667f3bcc909ull;  // keeps the two kinds of key apart

// How the search came to a state from its parent: a push of one cell, or frames of waiting.
struct Node {
  std::uint32_t parent = NO_NODE;
  std::uint32_t frames = 0;  // the frame counter in this state
  std::uint32_t waited = 0;  // a wait: how many frames
  std::uint16_t pushes = 0;
  std::uint8_t x = 0, y = 0;
  std::int8_t dx = 0;        // 0 for a wait
  std::uint8_t cells = 0;    // a push: over how many cells
  bool phase_free = false;   // its board is the same at every point of the moving part's round
  bool waited_clear = false; // a wait from a quiet board clear of every moving part, the blocks as they were
};

struct Pending {
  std::uint32_t frames;
  std::uint32_t node;
  StoredGame game;
  bool operator>(const Pending& o) const { return frames != o.frames ? frames > o.frames : node > o.node; }
};
using Layer = std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>>;

bool board_moves_by_itself() {
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      if (is_platform(board.at(x, y).kind) || is_lift(board.at(x, y).kind)) return true;
  return false;
}

// A board that can no longer be cleared: one block left, or a colour down to one block with no
// joker to pair it.
bool hopeless() {
  std::array<int, KIND_JOKER + 1> count{};
  int blocks = 0;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      if (is_block(board.at(x, y).kind)) {
        ++count[board.at(x, y).kind];
        ++blocks;
      }
  if (blocks == 1) return true;
  if (count[KIND_JOKER] > 0) return false;
  for (int k = KIND_FIRST_COLOUR; k <= KIND_LAST_COLOUR; ++k)
    if (count[static_cast<std::size_t>(k)] == 1) return true;
  return false;
}

// A block carried: the blocks below it end on a platform or a lift.
bool carried(int x, int y) {
  while (is_block(board.at(x, y).kind)) ++y;
  return is_platform(board.at(x, y).kind) || is_lift(board.at(x, y).kind);
}

bool joins(const Cell& a, const Cell& b) {
  if (!is_block(b.kind)) return false;
  return a.kind == b.kind || a.kind == KIND_JOKER || b.kind == KIND_JOKER;
}

// Nothing falls and no removal is due: every block rests on something at rest or is carried, and
// when all of them rest no two that touch match. Not with no block left: the level then ends.
bool quiet() {
  if (play.removal_phase || play.level_done) return false;
  bool all_rest = true, any = false;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (!is_block(c.kind)) continue;
      any = true;
      const Cell& below = board.at(x, y + 1);
      const bool rests = c.state == STATE_REST && c.offset == 0 && below.kind != KIND_EMPTY && below.state == STATE_REST;
      if (rests) continue;
      if (!carried(x, y)) return false;
      all_rest = false;
    }
  if (!any) return false;  // the level is about to end
  if (!all_rest) return true;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (is_block(c.kind) && (joins(c, board.at(x + 1, y)) || joins(c, board.at(x, y - 1)))) return false;
    }
  return true;
}

// Where the platforms and lifts are: each one's cell, kind and whether it stands exactly in it.
std::uint64_t moving_parts() {
  std::uint64_t h = 0;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = board.at(x, y);
      if (!is_platform(c.kind) && !is_lift(c.kind)) continue;
      h = h * 1000003u + static_cast<std::uint64_t>((y * 16 + x) * 64 + c.kind * 2 + (c.offset == 0));
    }
  return h;
}

// The cells a board's single platform or lift can ever reach or carry something in: its row (a
// platform) or column (a lift) between the walls, and the cells just above them.
std::vector<bool> contact_cells() {
  std::vector<bool> contact(BOARD_COLUMNS * BOARD_ROWS, false);
  auto add = [&](int x, int y) {
    if (Board::inside(x, y)) contact[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))] = true;
  };
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const std::uint8_t k = board.at(x, y).kind;
      if (!is_platform(k) && !is_lift(k)) continue;
      const int ax = is_platform(k) ? 1 : 0, ay = is_lift(k) ? 1 : 0;
      for (const int s : {-1, 1})
        for (int i = 0;; ++i) {
          const int tx = x + s * i * ax, ty = y + s * i * ay;
          if (!Board::inside(tx, ty) || board.at(tx, ty).kind == KIND_WALL) break;
          add(tx, ty);
          add(tx, ty - 1);
        }
    }
  return contact;
}

int moving_part_count() {
  int n = 0;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      if (is_platform(board.at(x, y).kind) || is_lift(board.at(x, y).kind)) ++n;
  return n;
}

// The blocks where they stand, without the moving parts.
std::uint64_t blocks_key() {
  std::uint64_t h = 0x452821e638d01377ull;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const std::uint8_t k = board.at(x, y).kind;
      h = (h ^ (is_block(k) ? k : 0)) * 0x100000001b3ull;
    }
  return h;
}

struct Search {
  const SearchBounds& bounds;
  bool moving = false;
  // With one platform or lift: blocks clear of it stay put while it goes round, and it goes round
  // the same way whatever they do, so a resting board clear of it is the same board at every
  // point of its round, waiting apart. A push that keeps clear of it is then tried from the first
  // of those points only.
  bool one_part = false;
  // With several: a push that keeps clear of them all, from a quiet board clear of them reached by
  // waiting from one with the same blocks, gives what the same push before the wait gave, waited
  // out; it is tried at the first of those moments only.
  bool parts_apart = false;
  std::vector<bool> contact;
  std::unordered_set<std::uint64_t> clear_boards;
  mutable std::unordered_map<std::uint64_t, bool> pushes_stay_clear;  // by blocks and moving parts
  std::vector<Node> nodes;
  std::unordered_map<std::uint64_t, std::uint16_t> seen;  // the fewest pushes each state was reached with
  std::vector<Layer> layers;
  std::uint32_t best = NO_NODE;  // the best finished node so far
  bool cut_by_pushes = false, cut_by_frames = false;

  explicit Search(const SearchBounds& b) : bounds(b) {}

  bool better_than_best(std::uint16_t pushes, std::uint32_t frames) const {
    if (best == NO_NODE) return true;
    const Node& b = nodes[best];
    return pushes < b.pushes || (pushes == b.pushes && frames < b.frames);
  }

  // Files the state the rules now hold as a child of `parent`.
  void arrive(const Node& n) {
    if (n.frames > bounds.max_frames) {
      cut_by_frames = true;
      return;
    }
    if (!better_than_best(n.pushes, n.frames)) return;
    if (ReplayFinished()) {
      nodes.push_back(n);
      best = static_cast<std::uint32_t>(nodes.size() - 1);
      return;
    }
    if (n.pushes >= bounds.max_pushes && !moving) {  // nothing left to try from it
      cut_by_pushes = true;
      return;
    }
    const bool free = phase_free_now();
    if (hopeless()) return;
    // A state seen before is searched again only when reached with fewer pushes: a wait keeps the
    // pushes of its layer, and may come upon a state that a push of an earlier moment has reached
    // with one push more.
    const auto [at, fresh] = seen.try_emplace(free ? blocks_key() ^ PHASE_FREE : GameKey(), n.pushes);
    if (!fresh) {
      if (at->second <= n.pushes) return;
      at->second = n.pushes;
    }
    nodes.push_back(n);
    nodes.back().phase_free = free;
    const auto id = static_cast<std::uint32_t>(nodes.size() - 1);
    if (layers.size() <= n.pushes) layers.resize(n.pushes + 1u);
    layers[n.pushes].push(Pending{n.frames, id, StoreGame()});
  }

  void expand(const Pending& p, PlaySnapshot& base) {
    LoadGame(p.game);
    base = CaptureSnapshot();
    const Node parent = nodes[p.node];
    const bool resting = StepPlayer::at_rest();

    // Waiting: the board moves on by itself, or has not come to rest yet. A board clear of its
    // one moving part with no push that could reach it gains nothing by waiting.
    const bool quiet_clear = contact.empty() ? false : quiet() && clear_of_contact();
    if ((moving && !parent.phase_free) || !resting) {
      StepPlayer player;
      player.search_frames = true;
      Node n{p.node, 0, 0, parent.pushes};
      n.waited_clear = parts_apart && quiet_clear;
      if (moving) {
        wait_a_while(player);
      } else if (!player.settle(bounds.settle_limit)) {
        return;
      }
      n.frames = frame_counter;
      n.waited = frame_counter - parent.frames;
      arrive(n);
    }
    if (parent.pushes >= bounds.max_pushes) {
      cut_by_pushes = true;
      return;
    }
    RestoreSnapshot(base);
    bool seen_clear = false;
    if (one_part && quiet_clear) seen_clear = !clear_boards.insert(blocks_key()).second;
    if (parts_apart && quiet_clear && parent.waited_clear) seen_clear = true;

    for (const Push& push : PushesNow()) {
      if (seen_clear && PushStaysClear(push.x, push.y, push.dx, contact)) continue;
      RestoreSnapshot(base);
      StepPlayer player;
      player.search_frames = true;
      if (!moving && resting) {
        // Nothing moves while the cursor walks over a resting board: skip the walk's frames.
        const int walk = std::max(std::abs(push.x - play.cx), std::abs(push.y - play.cy));
        frame_counter += static_cast<std::uint32_t>(walk);
        play.cx = push.x;
        play.cy = push.y;
      }
      if (!player.walk_to(push.x, push.y)) continue;
      player.key(KEY_SPACE, 0);
      if (play.holding != 0) continue;
      // One cell at a time; on a moving board a push may go on over several cells in one grab
      // (the next push may come too late otherwise), as long as the block can go on at once.
      const std::uint8_t arrow = push.dx < 0 ? KEY_LEFT : KEY_RIGHT;
      int x = push.x;
      for (int cells = 1; cells <= 8; ++cells) {
        player.key(arrow, 0);
        player.frame();
        player.key(arrow, 1);
        if (!is_block(board.at(x + push.dx, push.y).kind) || board.at(x + push.dx, push.y).held != HELD) break;
        x += push.dx;
        const PlaySnapshot holding = CaptureSnapshot();
        player.key(KEY_SPACE, 1);
        Node n{p.node, 0, 0, static_cast<std::uint16_t>(parent.pushes + cells), push.x, push.y, push.dx,
               static_cast<std::uint8_t>(cells)};
        bool settled = true;
        if (moving) {
          // The push goes on at once; what it set falling comes to rest while the frames are waited.
          const std::uint32_t pushed = frame_counter;
          settled = settle_moving(player);
          // The next push starts at one of the moments a wait ends, which keeps the moments of the
          // search few; the solution's waits are shortened afterwards.
          if (settled && !ReplayFinished() && !phase_free_now()) wait_a_while(player);
          n.waited = frame_counter - pushed;
        } else {
          settled = player.settle(bounds.settle_limit);
        }
        n.frames = frame_counter;
        if (settled && n.pushes <= bounds.max_pushes) arrive(n);
        if (n.pushes >= bounds.max_pushes) cut_by_pushes = true;
        if (!moving || n.pushes >= bounds.max_pushes) break;
        RestoreSnapshot(holding);
        const Cell& c = board.at(x, push.y);
        const int tx = x + push.dx;
        if (c.state != STATE_REST || board.at(x, push.y + 1).state != STATE_REST || tx < CURSOR_MIN_X ||
            tx > CURSOR_MAX_X || board.at(tx, push.y).state != STATE_FREE)
          break;
      }
    }
  }

  // A resting board with one platform or lift, no block where it can reach, and no push that
  // would bring one there: whatever point of its round the moving part is at, the board goes on
  // the same, so all those points are one state.
  bool phase_free_now() const {
    if (!one_part || !quiet() || !clear_of_contact()) return false;
    const auto [at, fresh] = pushes_stay_clear.try_emplace(blocks_key() ^ moving_parts() * 0x9e3779b97f4a7c15ull, true);
    if (fresh)
      for (const Push& push : PushesNow())
        if (!PushStaysClear(push.x, push.y, push.dx, contact)) {
          at->second = false;
          break;
        }
    return at->second;
  }

  bool clear_of_contact() const {
    for (int y = 1; y <= BOARD_ROWS; ++y)
      for (int x = 1; x <= BOARD_COLUMNS; ++x)
        if (is_block(board.at(x, y).kind) && contact[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))])
          return false;
    return true;
  }

  // On a board that moves by itself: `grain` frames, or until a platform or lift arrives in a
  // cell, leaves one or turns.
  void wait_a_while(StepPlayer& player) const {
    if (bounds.grain > 0) {
      for (std::uint32_t i = 0; i < bounds.grain && !ReplayFinished();) {
        player.frame();
        ++i;
        i += player.skip_idle(bounds.grain - i);
      }
      return;
    }
    const std::uint64_t before = moving_parts();
    for (std::uint32_t i = 0; i < bounds.settle_limit && !ReplayFinished();) {
      player.frame();
      ++i;
      if (moving_parts() != before) return;
      i += player.skip_idle(bounds.settle_limit - i);
    }
  }

  // On a board that moves by itself: until nothing falls and no removal is due. Blocks carried by
  // a platform or a lift may go on moving.
  bool settle_moving(StepPlayer& player) const {
    for (std::uint32_t i = 0; i < bounds.settle_limit;) {
      if (ReplayFinished() || quiet()) return true;
      player.frame();
      ++i;
      if (!ReplayFinished() && !quiet()) i += player.skip_idle(bounds.settle_limit - i);
    }
    return false;
  }

  Steps path(std::uint32_t id) const {
    std::vector<std::uint32_t> chain;
    for (; id != NO_NODE && nodes[id].parent != NO_NODE; id = nodes[id].parent) chain.push_back(id);
    Steps steps;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Node& n = nodes[*it];
      if (n.dx == 0) {
        if (!steps.empty() && steps.back().kind == Step::wait) steps.back().frames += n.waited;
        else steps.push_back(Step{Step::wait, 0, 0, 0, 0, true, n.waited});
      } else {
        // On a moving board the push goes on at once and the frames it took to settle are waited.
        steps.push_back(Step{Step::push, n.x, n.y, n.dx, n.cells, !moving, 0});
        if (moving && n.waited > 0) steps.push_back(Step{Step::wait, 0, 0, 0, 0, true, n.waited});
      }
    }
    return steps;
  }
};

}  // namespace

std::vector<Push> PushesNow() {
  std::vector<Push> out;
  for (int y = CURSOR_MIN_Y; y <= CURSOR_MAX_Y; ++y)
    for (int x = CURSOR_MIN_X; x <= CURSOR_MAX_X; ++x) {
      const Cell& c = board.at(x, y);
      if (!is_block(c.kind) || c.state != STATE_REST || c.offset != 0) continue;
      const Cell& below = board.at(x, y + 1);
      if (below.state != STATE_REST && below.state != STATE_HORIZONTAL) continue;
      for (const int dx : {-1, 1}) {
        const int tx = x + dx;
        if (tx < CURSOR_MIN_X || tx > CURSOR_MAX_X || board.at(tx, y).state != STATE_FREE) continue;
        out.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::int8_t>(dx)});
      }
    }
  return out;
}

SearchResult PlaySolution(const Steps& steps, std::uint32_t finish_limit) {
  SearchResult r;
  StepPlayer player;
  r.solved = player.run(steps) && player.finish(finish_limit);
  r.stopped = player.failure;
  r.steps = steps;
  r.events = std::move(player.events);
  r.pushes = PushCount(steps);
  r.frames = frame_counter;
  r.level_score = play.level_score;
  r.score = ReferenceScore(r.level_score, r.frames);
  return r;
}

SearchResult Solve(const SearchBounds& bounds) {
  const PlaySnapshot start = CaptureSnapshot();
  if (RestingSearchApplies()) {
    const SearchResult found = RestingSearch(bounds);
    if (!found.solved) return found;
    SearchResult played = PlaySolution(found.steps);
    if (played.solved && played.pushes == found.pushes) {
      played.states = found.states;
      return played;
    }
    RestoreSnapshot(start);  // the model and the rules part ways here: search frame by frame
  }
  Search s(bounds);
  s.moving = board_moves_by_itself();
  s.one_part = moving_part_count() == 1;
  s.parts_apart = moving_part_count() > 1;
  if (s.one_part || s.parts_apart) s.contact = contact_cells();
  s.nodes.push_back(Node{NO_NODE, frame_counter, 0, 0});
  s.seen.emplace(GameKey(), 0);
  s.layers.resize(1);
  s.layers[0].push(Pending{frame_counter, 0, StoreGame()});

  SearchResult result;
  PlaySnapshot base;
  for (std::size_t k = 0; k < s.layers.size(); ++k) {
    while (!s.layers[k].empty()) {
      if (s.seen.size() >= bounds.max_states) {
        result.stopped = "states";
        break;
      }
      Pending p = std::move(const_cast<Pending&>(s.layers[k].top()));
      s.layers[k].pop();
      if (!s.better_than_best(static_cast<std::uint16_t>(k), p.frames)) break;
      s.expand(p, base);
    }
    if (!result.stopped.empty()) break;
    if (s.best != NO_NODE && s.nodes[s.best].pushes <= k) break;
    Layer().swap(s.layers[k]);  // its stored states are no longer needed
  }
  result.states = s.seen.size();
  if (s.best == NO_NODE) {
    if (result.stopped.empty())
      result.stopped = s.cut_by_pushes ? "pushes" : s.cut_by_frames ? "frames" : "exhausted";
    return result;
  }
  // Played again from the start, the path makes the events and proves itself.
  RestoreSnapshot(start);
  SearchResult played = PlaySolution(s.path(s.best));
  played.states = result.states;
  played.shortest = result.stopped.empty();
  return played;
}

namespace {

struct Trial {
  bool ok = false;
  std::uint32_t frames = 0;
};

Trial try_steps(const PlaySnapshot& start, const Steps& steps, int pushes) {
  RestoreSnapshot(start);
  const SearchResult r = PlaySolution(steps);
  return {r.solved && r.pushes == pushes, r.frames};
}

}  // namespace

Steps ShortenSolution(const Steps& steps) {
  const PlaySnapshot start = CaptureSnapshot();
  const int pushes = PushCount(steps);
  Steps best = steps;
  Trial best_trial = try_steps(start, best, pushes);
  if (!best_trial.ok) {
    RestoreSnapshot(start);
    return steps;
  }
  auto keep_if_shorter = [&](const Steps& candidate) {
    const Trial t = try_steps(start, candidate, pushes);
    if (!t.ok || t.frames >= best_trial.frames) return false;
    best = candidate;
    best_trial = t;
    return true;
  };

  // Pushes of one block one after the other become one push of several cells.
  for (std::size_t i = 0; i + 1 < best.size();) {
    const Step& a = best[i];
    const Step& b = best[i + 1];
    if (a.kind == Step::push && b.kind == Step::push && a.dx == b.dx && b.y == a.y &&
        b.x == a.x + a.dx * a.cells && a.cells + b.cells <= 8) {
      Steps joined = best;
      joined[i].cells = static_cast<std::uint8_t>(a.cells + b.cells);
      joined[i].settle = b.settle;
      joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      if (keep_if_shorter(joined)) continue;
    }
    ++i;
  }

  // Waits made shorter, and pushes that go on before the board rests.
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (best[i].kind == Step::wait) {
      const std::uint32_t n = best[i].frames;
      for (std::uint32_t shorter = 0; shorter < n; shorter += std::max<std::uint32_t>(1, n / 16)) {
        Steps candidate = best;
        candidate[i].frames = shorter;
        if (keep_if_shorter(candidate)) break;
      }
    } else if (best[i].kind == Step::push && best[i].settle && i + 1 < best.size()) {
      Steps candidate = best;
      candidate[i].settle = false;
      keep_if_shorter(candidate);
    }
  }
  // A wait of nothing says nothing.
  std::erase_if(best, [](const Step& s) { return s.kind == Step::wait && s.frames == 0; });
  RestoreSnapshot(start);
  return best;
}

SearchResult FindSolution(const SearchBounds& bounds) {
  const PlaySnapshot start = CaptureSnapshot();
  const SearchResult found = Solve(bounds);
  if (!found.solved) return found;
  RestoreSnapshot(start);
  const Steps shorter = ShortenSolution(found.steps);
  RestoreSnapshot(start);
  SearchResult r = PlaySolution(shorter);
  r.states = found.states;
  r.shortest = found.shortest;
  return r;
}

}  // namespace solve
