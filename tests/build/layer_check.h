// The layers of the source tree, checked from its include lines: the tiers the top CMakeLists.txt
// states (a file includes only its own tier and the tiers below), the folders that must never
// reach another folder through any chain of includes, and the folders that alone may reach SDL.
// The tree is a map of path to text, so the checks run on the real tree and on small fixtures.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct Tier {
  std::string name;
  std::vector<std::string> folders;
};

struct NeverRule {
  std::string from;
  std::vector<std::string> to;
};

struct Rules {
  std::vector<Tier> tiers;  // lowest first
  std::vector<NeverRule> never;
  std::vector<std::string> sdl_folders;
};

// Reads the rules file the build writes, one rule a line:
//   tier NAME: FOLDER ...      (lowest tier first)
//   never FOLDER: FOLDER ...
//   sdl: FOLDER ...
// Throws std::runtime_error naming the line for anything else.
Rules ParseRules(std::string_view text);

// Path relative to the root, with '/' separators → the file's text.
using SourceTree = std::map<std::string, std::string>;

// Every C and C++ source and header below the root, leaving out build trees and hidden folders.
SourceTree ReadSourceTree(const std::filesystem::path& root);

// One line per broken rule, naming the file, the rule and the chain of includes that breaks it.
std::vector<std::string> CheckLayers(const SourceTree& tree, const Rules& rules);

}  // namespace layers
