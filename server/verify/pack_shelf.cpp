// The pack shelf: the game folder's packs, found with the game's case-insensitive names.
#include "server/verify/pack_shelf.h"

#include <algorithm>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace server {
namespace {

// Works byte by byte; the unsigned char parameter matters because std::tolower is undefined for
// negative values, which a plain char above 127 can give.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The entries of `folder` whose name matches `pattern` case-insensitively, sorted as the game
// sorts its listings.
std::vector<std::filesystem::path> matching(const std::filesystem::path& folder, std::string_view pattern) {
  std::vector<std::filesystem::path> found;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && assets::wildcard_match(pattern, entry.path().filename().string()))
      found.push_back(entry.path());
  // Names equal but for case fall back to their exact spelling, so the order never depends on how
  // the directory lists them. The comparison is textual: "board10.dat" comes before "board2.dat".
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    const std::string la = lower(a.filename().string()), lb = lower(b.filename().string());
    return la != lb ? la < lb : a.filename() < b.filename();
  });
  return found;
}

}  // namespace

PackShelf LoadPackShelf(const std::filesystem::path& game_folder) {
  PackShelf shelf;
  // A case-sensitive file system can hold both "Data" and "data"; each one counts, in sorted
  // order.
  const std::vector<std::filesystem::path> data_folders = [&] {
    std::vector<std::filesystem::path> d;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(game_folder, ec))
      if (entry.is_directory(ec) && lower(entry.path().filename().string()) == "data") d.push_back(entry.path());
    std::sort(d.begin(), d.end());
    return d;
  }();
  // File order decides which pack wins a shared id, so the "lev.dat" of every folder goes in
  // before the first board pack.
  std::vector<std::filesystem::path> files;
  for (const auto& folder : data_folders)
    for (const auto& f : matching(folder, "lev.dat")) files.push_back(f);
  for (const auto& folder : data_folders)
    for (const auto& f : matching(folder, "board*.dat")) files.push_back(f);
  for (const auto& path : files) {
    const std::string shown = "data/" + path.filename().string();
    const std::vector<std::uint8_t> packed = assets::read_os_file(path);
    std::vector<std::uint8_t> bytes;
    try {
      bytes = assets::UnpackBuffer(packed);
    } catch (const assets::CodecError& e) {
      // Rethrown because the codec's error does not know which file it was unpacking.
      throw assets::CorruptDataError("unpack", shown, e.what());
    }
    ShelvedPack p{shown, puzzle::ReadPackRecord(bytes)};
    const std::uint32_t id = p.record.pack_id;
    if (id == puzzle::USER_PACK_ID) continue;  // the game stores no demos of it
    // insert_or_assign, since a plain insert would keep the earlier pack: if "lev.dat" and
    // "board1.dat" both hold id 3, the one from "board1.dat" stays.
    shelf.insert_or_assign(id, std::move(p));
  }
  return shelf;
}

}  // namespace server
