// The game folder and the names of its files. The system names files Windows-style, relative to
// the game folder ("Data\config.dat", "main\blocks.gad", "demo/d1_5.log"); this module maps such
// a name to a real path on a case-sensitive file system: either separator, each component matched
// case-insensitively against what exists (an exact match first), a new last component created
// with the case given. Names that would leave the game folder are refused.
//
// It is also the one place that decides where the files the programs write go (configuration,
// user pack, editor settings, demos, boot logs, a user's own online setting). While the user may
// write to the game folder, there. When not (a system-wide install), the user's data folder is
// laid over the game folder: a name is read from there when it exists there, else from the game
// folder; every write and every folder made goes there; listings join both.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// The folder all names are relative to. Until set, the folder that holds the running program.
void set_game_folder(const std::filesystem::path& folder);
const std::filesystem::path& game_folder();

// The user's data folder as the desktop names it (the folder SDL_GetPrefPath gives):
// $XDG_DATA_HOME/tumblix, else $HOME/.local/share/tumblix; none when neither is set (an empty or
// relative XDG_DATA_HOME counts as unset).
std::optional<std::filesystem::path> user_data_folder();

// Where writes go and reads look first: the game folder, or the user's data folder over it.
// Decided once for each game folder from whether the user may write to it; tests may force it.
enum class WriteLayer : std::uint8_t { game_folder, user_data };
WriteLayer write_layer();
void force_write_layer(std::optional<WriteLayer> layer);
// The folder writes go to: the game folder, or the user's data folder (the game folder when the
// user has none, so writes fail there as they would).
std::filesystem::path write_folder();

// Why a name cannot name a file of the game folder, or nullopt when it can: empty, absolute, a
// drive letter, a ".." component, or a NUL character.
std::optional<std::string> refuse_name(std::string_view name);

// The real path of a name to read: in the user's data folder when the layer is on and the name
// exists there, else in the game folder. Every component that exists is matched
// case-insensitively; the rest keeps the case given. Throws IoError (EINVAL) for a refused name.
std::filesystem::path resolve_name(std::string_view name);
// The real path of a name to create or replace, in the write folder (its missing parent folders
// made there, spelled as the game folder spells them, when it is the user's data folder).
std::filesystem::path resolve_name_for_writing(std::string_view name);

// True when the name resolves to an existing regular file.
bool file_exists(std::string_view name);

// The regular files matching a search pattern such as "data\board*.dat" or "Skins\*.skn" ('*' and
// '?' in the last component, matched case-insensitively), as names relative to the pattern's
// folder, sorted by name case-insensitively (then byte-wise) so every machine lists them alike.
// With the user's data folder laid over the game folder, the files of both (a name in both once).
std::vector<std::string> find_files(std::string_view pattern);

// Case-insensitive wildcard match of one name component.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Whole-file reads and atomic replacing writes of game-folder files; failures throw IoError
// naming the file as the program gave it.
std::vector<std::uint8_t> read_game_file(std::string_view name);
// The same for readers of outside input with a size limit: a file of more than `max_size` bytes
// throws FileTooLargeError, before it is read when the system knows its size, else (a pipe, a
// device) once `max_size` + 1 bytes have arrived. One name resolution.
std::vector<std::uint8_t> read_game_file(std::string_view name, std::size_t max_size);
void write_game_file(std::string_view name, std::span<const std::uint8_t> bytes);

// Creates a folder of the game folder (and its parents) when missing.
void make_game_folder(std::string_view name);

// The same for plain operating-system paths (the tools' arguments). `shown` names the file in
// error messages; empty means the path itself.
std::vector<std::uint8_t> read_os_file(const std::filesystem::path& path);
std::vector<std::uint8_t> read_os_file(const std::filesystem::path& path, std::size_t max_size);
// A target that exists and is a device, a pipe or a socket is written in place: it cannot be
// replaced, and a rename over it would destroy it.
void write_os_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          std::string_view shown = {});

}  // namespace assets
