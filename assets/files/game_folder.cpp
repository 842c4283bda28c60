// Name resolution inside the game folder, directory searches, whole-file reads and atomic writes.
#include "assets/files/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "assets/files/io_error.h"

namespace fs = std::filesystem;

namespace assets {
namespace {

// Empty until set_game_folder names a folder or the first game_folder call works one out; the
// answer is then kept.
std::optional<fs::path> folder_override;
std::optional<WriteLayer> decided_layer;  // for the current game folder
// While set, it wins over decided_layer, which stays untouched and counts again once this is
// cleared.
std::optional<WriteLayer> forced_layer;

// Folds A to Z only, so matching does not depend on the locale and the bytes of a UTF-8 name
// compare exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Listing order: by name case-insensitively, then byte-wise so that the order is total.
bool listing_less(const std::string& a, const std::string& b) {
  // "Data" and "DATA" tie in the loop and in length, so the byte-wise comparison at the end puts
  // "DATA" first. A name that is the start of a longer one sorts before it.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Cuts at either slash and drops empty and "." parts: "Data\.\x//y" gives "Data", "x", "y". A ".."
// is kept so that refuse_name can see it. The parts are views into `name` and must not outlive it.
std::vector<std::string_view> split_components(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one step past the last character so that the final part is closed as well.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || is_separator(name[i])) {
      std::string_view part = name.substr(start, i - start);
      if (!part.empty() && part != ".") parts.push_back(part);
      start = i + 1;
    }
  }
  return parts;
}

// The entry of `folder` named `component`: the exact name when it exists, else the first
// case-insensitive match in listing order, else nullopt.
std::optional<std::string> match_component(const fs::path& folder, std::string_view component) {
  std::error_code ec;
  const fs::path exact = folder / fs::path(std::string(component));
  // symlink_status does not follow links, so a link whose target is missing still counts as an
  // existing entry.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return std::string(component);
  std::optional<std::string> best;
  // Directory order is unspecified, so the smallest match by listing_less is kept; the same folder
  // then gives the same answer each time. An error ends the search with the best match so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (equal_ignoring_case(entry, component) && (!best || listing_less(entry, *best))) best = entry;
  }
  return best;
}

constexpr std::size_t NO_LIMIT = static_cast<std::size_t>(-1);

// Reads to the end, or until more than `max_size` bytes have arrived (then returns with them).
int read_all(int fd, std::vector<std::uint8_t>& out, std::size_t max_size) {
  std::uint8_t chunk[65536];
  while (out.size() <= max_size) {
    const std::size_t room = max_size - out.size();
    // Asks for one byte more than the limit leaves: with a limit of 10 and nothing read yet it
    // wants 11. That extra byte is how the caller tells a file that is too large from one that
    // fits exactly.
    const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
    const ssize_t got = ::read(fd, chunk, want);
    if (got == 0) return 0;
    if (got < 0) {
      // A signal interrupted the read before any data arrived, so it is simply tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  return 0;
}

// Opens `path` but names `shown` in errors, so a message carries the name the caller used.
std::vector<std::uint8_t> read_path(const fs::path& path, std::string_view shown, std::size_t max_size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw_io_error("open", shown, errno);
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  // Opening a folder for reading succeeds on POSIX systems, so folders have to be turned away
  // here.
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw_io_error("read", shown, EISDIR);
  }
  std::vector<std::uint8_t> bytes;
  if (known && S_ISREG(st.st_mode)) {
    // A regular file over the limit is refused before any memory is reserved for it.
    if (static_cast<std::uint64_t>(st.st_size) > max_size) {
      ::close(fd);
      throw FileTooLargeError("read", std::string(shown), max_size);
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  const int err = read_all(fd, bytes, max_size);
  ::close(fd);
  if (err != 0) throw_io_error("read", shown, err);
  // Catches what the size check above cannot: a pipe or device, which has no useful size, or a
  // file that grew while being read.
  if (bytes.size() > max_size) throw FileTooLargeError("read", std::string(shown), max_size);
  return bytes;
}

}  // namespace

void set_game_folder(const fs::path& folder) {
  folder_override = folder;
  // The old decision was about another folder's write permission, so write_layer must ask again. A
  // forced layer stays in force.
  decided_layer.reset();
}

const fs::path& game_folder() {
  if (!folder_override) {
    std::error_code ec;
    // On Linux this link leads to the running program, so the default is the program's own folder,
    // wherever it was started from; the current folder is the fallback.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    folder_override = (!ec && exe.has_parent_path()) ? exe.parent_path() : fs::current_path();
  }
  return *folder_override;
}

// Returns the reason a name is refused, or nullopt when it may be used. resolve_in turns the
// reason into an IoError, while file_exists and find_files treat it as nothing found.
std::optional<std::string> refuse_name(std::string_view name) {
  if (name.empty()) return "empty file name";
  if (name.find('\0') != std::string_view::npos) return "file name holds a NUL character";
  if (is_separator(name.front())) return "absolute file name";
  if (name.find(':') != std::string_view::npos) return "file name with a drive or device";
  for (std::string_view part : split_components(name))
    if (part == "..") return "file name leaves the game folder";
  // Names such as "." pass the checks above but have no parts left, and would resolve to the base
  // folder itself.
  if (split_components(name).empty()) return "file name names no file";
  return std::nullopt;
}

namespace {

// Matches each part inside the folder resolved so far: "DATA\Config.dat" becomes "Data/config.dat"
// if that is what the disk holds. Missing parts are appended as written, so the result also serves
// for creating a file.
fs::path resolve_in(const fs::path& base, std::string_view name) {
  if (auto why = refuse_name(name)) throw IoError("resolve", std::string(name), EINVAL, *why);
  fs::path path = base;
  bool matching = true;  // once a component is missing, the rest cannot exist either
  for (std::string_view part : split_components(name)) {
    if (matching) {
      if (auto found = match_component(path, part)) {
        path /= *found;
        continue;
      }
      matching = false;
    }
    path /= std::string(part);
  }
  return path;
}

// Both conditions matter: callers dereference user_data_folder() after this test, and without such
// a folder everything falls back to the game folder.
bool user_layer_on() { return write_layer() == WriteLayer::user_data && user_data_folder().has_value(); }

}  // namespace

std::optional<fs::path> user_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as the XDG base directory rules require, and HOME is tried next.
  if (data_home != nullptr && data_home[0] == '/') return fs::path(data_home) / "tumblix";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tumblix";
  return std::nullopt;
}

// The permission is tested once and remembered, so reads and writes keep agreeing on the layer
// until set_game_folder is called.
WriteLayer write_layer() {
  if (forced_layer) return *forced_layer;
  if (!decided_layer)
    decided_layer = ::access(game_folder().c_str(), W_OK) == 0 ? WriteLayer::game_folder : WriteLayer::user_data;
  return *decided_layer;
}

void force_write_layer(std::optional<WriteLayer> layer) { forced_layer = layer; }

fs::path write_folder() { return user_layer_on() ? *user_data_folder() : game_folder(); }

// The user's copy hides the game folder's file of the same name. A name found in neither gives a
// path in the game folder.
fs::path resolve_name(std::string_view name) {
  if (user_layer_on()) {
    const fs::path mine = resolve_in(*user_data_folder(), name);
    std::error_code ec;
    if (fs::symlink_status(mine, ec).type() != fs::file_type::not_found && !ec) return mine;
  }
  return resolve_in(game_folder(), name);
}

fs::path resolve_name_for_writing(std::string_view name) {
  const fs::path in_game = resolve_in(game_folder(), name);
  if (!user_layer_on()) return in_game;
  // Spelled as the game folder spells what it has ("DATA\x" makes the user's "Data" when the game
  // folder's is "Data"), so the user's folder mirrors the game folder's.
  const fs::path path = resolve_in(*user_data_folder(), in_game.lexically_relative(game_folder()).string());
  std::error_code ec;
  // Needed because the user's folder may not exist before the first write; folders already there
  // are no error.
  fs::create_directories(path.parent_path(), ec);
  if (ec) throw_io_error("create folder", name, ec.value());
  return path;
}

bool file_exists(std::string_view name) {
  // Tested first because resolve_name throws on a refused name, and this question should just be
  // answered with false.
  if (refuse_name(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(resolve_name(name), ec);
}

// Matches "*" and "?" without regard to case and without recursion. Only the latest star is
// remembered: on a mismatch it takes one more character and matching resumes behind it. For
// "*.dat" and "a.b.dat" the star first takes "a", fails at "b", and ends up holding "a.b".
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up; it matches only if nothing but stars was left in the pattern.
  return p == pattern.size();
}

std::vector<std::string> find_files(std::string_view pattern) {
  // Wildcards work in the last part only; the folder before it is resolved as an ordinary name.
  // The result holds bare file names without that folder.
  std::size_t cut = pattern.find_last_of("\\/");
  const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  const std::string_view folder = cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut);
  std::vector<std::string> found;
  if (mask.empty()) return found;
  if (folder.empty() ? refuse_name(mask).has_value() : refuse_name(folder).has_value()) return found;
  std::vector<fs::path> bases;
  // The user's folder goes first so that its names are already in `found` when the game folder is
  // searched.
  if (user_layer_on()) bases.push_back(*user_data_folder());
  bases.push_back(game_folder());
  for (const fs::path& base : bases) {
    // A count is kept, not an iterator, since push_back can move the elements.
    const auto earlier = static_cast<std::ptrdiff_t>(found.size());  // the entries of the layers above
    const fs::path dir = folder.empty() ? base : resolve_in(base, folder);
    std::error_code ec;
    // A folder missing from one layer sets the error code and the loop does not run, so the other
    // layer's files are still listed.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind_ec;
      if (!it->is_regular_file(kind_ec)) continue;
      std::string entry = it->path().filename().string();
      if (!wildcard_match(mask, entry)) continue;
      // A name the user's folder has is the one read; the game folder's twin is not listed again.
      if (std::any_of(found.begin(), found.begin() + earlier,
                      [&](const std::string& f) { return equal_ignoring_case(f, entry); }))
        continue;
      found.push_back(std::move(entry));
    }
  }
  // Sorting comes after both layers are gathered, so their names are merged into one order.
  std::sort(found.begin(), found.end(), listing_less);
  return found;
}

std::vector<std::uint8_t> read_game_file(std::string_view name) {
  return read_path(resolve_name(name), name, NO_LIMIT);
}

std::vector<std::uint8_t> read_game_file(std::string_view name, std::size_t max_size) {
  return read_path(resolve_name(name), name, max_size);
}

void write_game_file(std::string_view name, std::span<const std::uint8_t> bytes) {
  write_os_file_atomic(resolve_name_for_writing(name), bytes, name);
}

void make_game_folder(std::string_view name) {
  std::error_code ec;
  fs::create_directories(resolve_name_for_writing(name), ec);
  if (ec) throw_io_error("create folder", name, ec.value());
}

std::vector<std::uint8_t> read_os_file(const fs::path& path) { return read_path(path, path.string(), NO_LIMIT); }

std::vector<std::uint8_t> read_os_file(const fs::path& path, std::size_t max_size) {
  return read_path(path, path.string(), max_size);
}

namespace {

// Writes every byte to an open descriptor; false with errno set when one cannot be written.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so the loop goes on from the count actually
    // accepted.
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// A device, a pipe or a socket named as the output (a tool's /dev/stdout, /dev/null): it cannot
// be replaced, and renaming a file over it would destroy the node (which root may do), so the
// bytes go into it as they are.
void write_in_place(const fs::path& path, std::span<const std::uint8_t> bytes, const std::string& label) {
  // Neither creates nor truncates: the node was found by the caller and is only written to.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw_io_error("open", label, errno);
  if (!write_all(fd, bytes)) {
    // Saved before the close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    throw_io_error("write", label, err);
  }
  // Some write errors are reported only on close, so its result counts as part of the write.
  if (::close(fd) != 0) throw_io_error("write", label, errno);
}

}  // namespace

void write_os_file_atomic(const fs::path& path, std::span<const std::uint8_t> bytes, std::string_view shown) {
  const std::string label = shown.empty() ? path.string() : std::string(shown);
  struct stat target{};
  // stat follows links, so a link to a device is written in place too. A target that does not
  // exist yet fails the test and takes the temporary-file route.
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
    write_in_place(path, bytes, label);
    return;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The temporary file lives beside the target so that the rename never crosses file systems.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the X's inside `temp` itself, so the string names the real file afterwards,
  // and creates it readable by its owner only.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw_io_error("create", label, errno);
  // The error code comes in by value, read before the close and unlink here can change errno.
  auto fail = [&](const char* op, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw_io_error(op, label, err);
  };
  if (!write_all(fd, bytes)) fail("write", errno);
  // Files of the game folder are readable by the user's other programs, as a plain create makes them.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // The data must be on disk before the rename; otherwise a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) fail("write", errno);
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw_io_error("write", label, errno);
  }
  // Replaces the target in one step; up to here the previous file is untouched, and a failure
  // removes only the temporary one.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw_io_error("rename", label, err);
  }
}

}  // namespace assets
