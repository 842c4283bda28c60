// The skins page: whatever files the operator put into the skins folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {
namespace {

// Lists the plainly named regular files of a folder as an HTML table and serves any one of them as
// an attachment. Both handlers read the folder anew on each request through offered(), so they
// agree on what exists, and a file added or removed shows without a restart. The download compares
// the requested name with that listing instead of joining it to a path, so "../x" matches nothing.
struct Offered {
  std::string name;
  std::uintmax_t size;
};

bool plain_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
           c == '-';
  });
}

// The regular files of the folder with plain names (no hidden files, nothing that would need
// escaping in a link), sorted.
std::vector<Offered> offered(const std::filesystem::path& folder) {
  std::vector<Offered> files;
  std::error_code ec;
  // A missing folder sets ec and yields the end iterator, so the list comes back empty and the
  // page says that nothing is offered.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!plain_name(name) || !entry.is_regular_file(ec)) continue;
    files.push_back({name, entry.file_size(ec)});
  }
  std::sort(files.begin(), files.end(), [](const Offered& a, const Offered& b) { return a.name < b.name; });
  return files;
}

}  // namespace

Answer SkinsPage(Services& s) {
  std::string body =
      "<p>Skins change the look and sound of the game. Unpack a skin into the game's <code>Skins</code> folder.</p>\n";
  const std::vector<Offered> files = offered(s.settings.skins_folder);
  if (files.empty()) {
    body += "<p>No skins are offered here yet.</p>\n";
  } else {
    body += "<table><thead><tr><th>Skin</th><th>Size</th></tr></thead><tbody>\n";
    // Sizes round up to whole KB: 1 byte shows as 1, 1024 as 1 and 1025 as 2. The link takes the
    // name unencoded, which relies on the characters plain_name() allows.
    for (const Offered& f : files)
      body += "<tr class=\"skin\"><td><a href=\"" + std::string(SKINS_PREFIX) + f.name + "\">" + Escape(f.name) +
              "</a></td><td class=\"n\">" + std::to_string((f.size + 1023) / 1024) + " KB</td></tr>\n";
    body += "</tbody></table>\n";
  }
  return HtmlAnswer(Page("Skins", body));
}

Answer SkinDownload(Services& s, std::string_view name) {
  for (const Offered& f : offered(s.settings.skins_folder)) {
    if (f.name != name) continue;
    std::ifstream in(s.settings.skins_folder / f.name, std::ios::binary);
    // The file may have gone since the listing was read; that ends in the same answer as an
    // unknown name.
    if (!in) break;
    Answer a;
    a.content_type = "application/octet-stream";
    a.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    a.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + f.name + "\"");
    return a;
  }
  return NotFoundPage();
}

}  // namespace server
