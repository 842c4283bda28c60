// The include graph of a source tree and the three kinds of layer rule checked on it. Every
// include line counts, whatever #if or comment surrounds it: a rule is never passed by accident.
#include "tests/build/layer_check.h"

#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace layers {

namespace {

// Carriage returns count as blanks because getline leaves them at the end of lines from CRLF
// files. The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Runs of blanks separate words, so no word is empty, and blank text gives an empty list, which
// ParseRules takes as an error.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The slash must follow the folder's name directly: "src/ab/x.h" is not under "src/a". The size
// test comes first so that the index stays in range. Folders must be written without a trailing
// slash, or nothing matches them.
bool under(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// An empty list holds no path, so without any sdl rule CheckLayers examines every file for SDL.
bool under_any(std::string_view path, const std::vector<std::string>& folders) {
  for (const auto& f : folders)
    if (under(path, f)) return true;
  return false;
}

std::string joined(const std::vector<std::string>& folders) {
  std::string s;
  for (const auto& f : folders) s += (s.empty() ? "" : " ") + f;
  return s;
}

// "a/b/../c.h" → "a/c.h"; nullopt when it climbs above the root.
std::optional<std::string> normalise(std::string_view path) {
  // Holds the folders entered so far; ".." takes back the last. For "a/b/../c.h" it grows to a, b,
  // shrinks to a, then gains c.h.
  std::vector<std::string> parts;
  std::size_t start = 0;
  // After the last part, start is size + 1, which ends the loop. A path ending in a slash makes
  // one more round at start == size, where the empty part is skipped.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

struct Include {
  bool quoted = false;
  std::string name;
};

// Reads line by line without a preprocessor. Blanks around the # and after "include" are accepted;
// the returned names are copies, since the views die with each line.
std::vector<Include> includes_of(const std::string& text) {
  std::vector<Include> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string_view s = trim(line);
    if (!s.starts_with('#')) continue;
    s = trim(s.substr(1));
    if (!s.starts_with("include")) continue;
    s = trim(s.substr(7));
    // Skips forms that name no file literally, such as an include of a macro. It also drops
    // include_next, whose rest begins with an underscore after the seven letters are cut.
    if (s.empty() || (s.front() != '"' && s.front() != '<')) continue;
    const char close = s.front() == '"' ? '"' : '>';
    const std::size_t end = s.find(close, 1);
    if (end == std::string_view::npos) continue;
    // The search for the closing mark leaves out whatever follows it: in "a.h" with its quotes,
    // the mark is at 4, so three characters from 1 on are the name.
    out.push_back({s.front() == '"', std::string(s.substr(1, end - 1))});
  }
  return out;
}

// Accepts "SDL.h", "SDL_image.h" and anything in "SDL2/", but not a name like "SDLfoo.h". The size
// test guards the look at the fourth character.
bool is_sdl_header(std::string_view name) {
  if (name.starts_with("SDL2/")) return true;
  return name.starts_with("SDL") && name.size() > 3 && (name[3] == '.' || name[3] == '_');
}

// The project files a file includes, and the first SDL header it names itself.
struct Node {
  std::vector<std::string> includes;
  // Empty means the file names no SDL header itself; CheckLayers uses this as its stop condition.
  std::string sdl_header;
};

std::map<std::string, Node> include_graph(const SourceTree& tree) {
  std::map<std::string, Node> graph;
  for (const auto& [path, text] : tree) {
    // Makes the node even for a file without includes. Since only paths found in the tree become
    // edges, every edge leads to a node, and graph.at in the later searches cannot miss.
    Node& node = graph[path];
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (const auto& inc : includes_of(text)) {
      std::optional<std::string> found;
      // A quoted name is tried beside the including file first, then from the root; a bracketed
      // one only from the root. In "src/a/x.cpp", "../b/y.h" becomes "src/b/y.h".
      if (inc.quoted)
        if (auto beside = normalise(folder + inc.name); beside && tree.contains(*beside)) found = beside;
      if (!found)
        if (auto rooted = normalise(inc.name); rooted && tree.contains(*rooted)) found = rooted;
      // A project file wins over the SDL test, even with an SDL-like name. Names found nowhere in
      // the tree are outside headers, of which only the first SDL one is kept.
      if (found) node.includes.push_back(*found);
      else if (node.sdl_header.empty() && is_sdl_header(inc.name)) node.sdl_header = inc.name;
    }
  }
  return graph;
}

// Breadth first from `start`: the shortest chain of includes to the first file `stop` accepts.
template <class Stop>
std::vector<std::string> chain_to(const std::map<std::string, Node>& graph, const std::string& start, Stop stop) {
  // Doubles as the set of files already seen. The start has the empty parent, which ends the walk
  // back below.
  std::map<std::string, std::string> parent{{start, ""}};
  std::deque<std::string> queue{start};
  while (!queue.empty()) {
    std::string at = queue.front();
    queue.pop_front();
    // The start file is tested too, so a file that names an SDL header itself gives a chain of
    // one.
    if (stop(at)) {
      std::vector<std::string> chain;
      for (std::string p = at; !p.empty(); p = parent[p]) chain.insert(chain.begin(), p);
      return chain;
    }
    // A file enters the queue only when its parent is first recorded. That ends include cycles and
    // keeps the parent on a shortest way.
    for (const auto& next : graph.at(at).includes)
      if (parent.emplace(next, at).second) queue.push_back(next);
  }
  return {};
}

std::string arrows(const std::vector<std::string>& chain) {
  std::string s;
  for (const auto& p : chain) s += (s.empty() ? "" : " -> ") + p;
  return s;
}

}  // namespace

// A line is "tier NAME: folders", "never FOLDER: folders" or "sdl: folders". The order of the tier
// lines matters: CheckLayers treats a later tier as higher. Any other line throws with its number
// and text.
Rules ParseRules(std::string_view text) {
  Rules rules;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    ++number;
    std::string_view line = trim(raw);
    // Only a # at the start makes a comment; further along the line it would be read as part of a
    // folder list.
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t colon = line.find(':');
    const auto bad = [&] { return std::runtime_error("layer rules, line " + std::to_string(number) + ": " + raw); };
    if (colon == std::string_view::npos) throw bad();
    const std::string_view head = trim(line.substr(0, colon));
    const std::vector<std::string> folders = words(line.substr(colon + 1));
    if (folders.empty()) throw bad();
    // The head is already trimmed, so "tier:" without a name lacks the blank after the word and
    // falls through to the error. The same holds for "never:".
    if (head.starts_with("tier ")) {
      rules.tiers.push_back({std::string(trim(head.substr(5))), folders});
    } else if (head.starts_with("never ")) {
      rules.never.push_back({std::string(trim(head.substr(6))), folders});
    } else if (head == "sdl") {
      // Several sdl lines add up instead of replacing one another.
      rules.sdl_folders.insert(rules.sdl_folders.end(), folders.begin(), folders.end());
    } else {
      throw bad();
    }
  }
  return rules;
}

// Keys are paths relative to the root with forward slashes, the form that under and normalise work
// on.
SourceTree ReadSourceTree(const std::filesystem::path& root) {
  static const std::set<std::string> extensions{".h", ".hpp", ".c", ".cc", ".cpp"};
  SourceTree tree;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      // Hidden folders are skipped at any depth, but "build" only directly below the root, so
      // "tests/build" is still read.
      if (name.starts_with('.') || (it.depth() == 0 && name == "build")) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !extensions.contains(it->path().extension().string())) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    tree[fs::relative(it->path(), root).generic_string()] = text.str();
  }
  return tree;
}

// Returns one message per breach, and an empty list when all rules hold. The tier rule looks at
// direct includes only, which is enough: a tiered file may not include an untiered one, so any
// chain that climbs has a single link that is reported. The other two rules follow whole chains.
std::vector<std::string> CheckLayers(const SourceTree& tree, const Rules& rules) {
  const auto graph = include_graph(tree);
  // The tier of a file: that of the longest tier folder holding it; -1 beside the tiers.
  const auto tier_of = [&](const std::string& path) {
    // With tiers on "src" and "src/ui", "src/ui/x.h" belongs to the second, as 6 characters beat
    // 3. Of two tiers naming the same folder, the first keeps it.
    int tier = -1;
    std::size_t longest = 0;
    for (std::size_t t = 0; t < rules.tiers.size(); ++t)
      for (const auto& f : rules.tiers[t].folders)
        if (under(path, f) && f.size() > longest) {
          longest = f.size();
          tier = static_cast<int>(t);
        }
    return tier;
  };

  std::vector<std::string> broken;
  for (const auto& [path, node] : graph) {
    const int tier = tier_of(path);
    // Files outside the tiers, such as tests, may include any tier; the reverse is reported below.
    if (tier < 0) continue;
    for (const auto& inc : node.includes) {
      const int to = tier_of(inc);
      const std::string& name = rules.tiers[static_cast<std::size_t>(tier)].name;
      if (to < 0)
        broken.push_back(path + " (" + name + ") includes " + inc + ", which belongs to no tier");
      else if (to > tier)
        broken.push_back(path + " (" + name + ") includes " + inc + " of the higher tier " +
                         rules.tiers[static_cast<std::size_t>(to)].name);
    }
  }

  for (const auto& rule : rules.never)
    for (const auto& [path, node] : graph) {
      if (!under(path, rule.from)) continue;
      // Reports one shortest chain per file and rule, even if several forbidden files can be
      // reached.
      const auto chain = chain_to(graph, path, [&](const std::string& p) { return under_any(p, rule.to); });
      if (!chain.empty()) broken.push_back(path + " reaches " + joined(rule.to) + ": " + arrows(chain));
    }

  for (const auto& [path, node] : graph) {
    if (under_any(path, rules.sdl_folders)) continue;
    // The search also passes through the SDL folders, so a file outside them is reported when it
    // reaches SDL through a header that lies inside.
    auto chain = chain_to(graph, path, [&](const std::string& p) { return !graph.at(p).sdl_header.empty(); });
    if (chain.empty()) continue;
    // The last file of the chain is the one that names the header, so the message ends like "a.cpp
    // -> b.h -> <SDL.h>".
    chain.push_back("<" + graph.at(chain.back()).sdl_header + ">");
    broken.push_back(path + " reaches SDL outside " + joined(rules.sdl_folders) + ": " + arrows(chain));
  }
  return broken;
}

}  // namespace layers
