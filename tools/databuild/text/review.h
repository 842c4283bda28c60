// The screens of a skin composed as the game and the editor draw them, with the real text pages,
// for the builder's --review option: the main menu, the options, the help, every text page on
// its screen. The manual's pictures are made from them too.
#pragma once

#include <filesystem>
#include <string>

#include "tools/databuild/pictures/mock.h"

namespace databuild {

struct ReviewTexts {
  std::string game, editor;  // the compiled "data\text.dat" and "Data\editor.dat"
};

// The main menu as the game shows it after start-up.
Frame main_menu_screen(const SkinPictures& p, const ReviewTexts& texts);

// The menu screens of a skin named `name` with preview `preview`: "<name>_menu.png",
// "<name>_options.png", "<name>_help.png"; with `every_page`, each text page on its screen too.
void review_screens(const SkinPictures& p, const Frame& preview, const std::string& name, const ReviewTexts& texts,
                    const std::filesystem::path& dir, bool every_page);

}  // namespace databuild
