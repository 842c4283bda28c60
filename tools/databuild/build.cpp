// The order of the data set: the files every skin shares, then each skin's pictures, effects,
// music and record, as jobs on a few threads (no two jobs write the same file).
#include "tools/databuild/build.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/files/game_folder.h"
#include "assets/skins/skin_record.h"
#include "tools/databuild/levels/levels.h"
#include "tools/databuild/music/pieces.h"
#include "tools/databuild/output.h"
#include "tools/databuild/pictures/launcher.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/pictures/preview.h"
#include "tools/databuild/raster/png.h"
#include "tools/databuild/raster/truetype.h"
#include "tools/databuild/skins.h"
#include "tools/databuild/sound/effects.h"
#include "tools/databuild/sound/loudness.h"
#include "tools/databuild/sound/wav.h"
#include "tools/databuild/text/review.h"
#include "tools/databuild/text/text_files.h"

namespace databuild {

namespace {

void build_picture_containers(const SkinPlan& skin, const TrueTypeFont& bold, const BuildOptions& options) {
  const Look& look = look_of(skin.theme);
  const std::string& dir = skin.record.image_folder;
  const SkinPictures p = skin_pictures(look, skin.record.font_colours, bold);
  const ScreenSet& s = p.screens;
  write_container(dir + "blocks.gad", p.cells);
  write_container(dir + "p_blocks.gad", p.small_cells);
  write_container(dir + "blocks_d.gad", p.palette);
  write_container(dir + "puzfont.gad", p.font);
  write_container(dir + "mainpod.gad", {s.mainpod});
  write_container(dir + "mainbar.gad", {s.mainbar});
  write_container(dir + "little.gad", s.little);
  write_container(dir + "scoretim.gad", s.scoretim);
  write_container(dir + "tumblix.gad", {s.logo});
  write_container(dir + "timeer.gad", s.timeer);
  write_container(dir + "bonus.gad", {s.bonus});
  write_container(dir + "menuer.gad", {s.menuer});
  write_container(dir + "corners.gad", s.corners);
  write_container(dir + "bmenucur.gad", p.plates);
  write_container(dir + "mmenucur.gad", p.menu_cursor);
  write_container(dir + "midcur.gad", p.middle_cursor);
  write_container(dir + "smalcur.gad", p.small_cursor);
  write_container(dir + "cursor.gad", p.cursor);
  write_container(dir + "puzstar.gad", p.particles);
  // The mouse pointer always comes from "main\" whatever the skin.
  if (skin.record_file.empty()) write_container("main\\mouse.gad", {p.mouse});
  const Frame preview = skin_preview(p);
  write_container(dir + "skin.gad", {preview});
  const ReviewTexts texts{game_text(options.source_dir), editor_text(options.source_dir)};
  if (skin.record_file.empty()) {
    // The manual's pictures: the built-in skin's game screen, main menu and editor.
    write_file("docs\\game.png", png_of(mock_game_screen(p, sample_board(), 5, 6, false)));
    write_file("docs\\menu.png", png_of(main_menu_screen(p, texts)));
    write_file("docs\\editor.png", png_of(mock_editor_screen(p, sample_board(), 1, 12)));
  }
  if (!options.review_dir.empty()) {
    const auto& review = options.review_dir;
    const std::string name = skin.record.name;
    write_png(review / (name + "_game.png"), mock_game_screen(p, sample_board(), 5, 6, false));
    write_png(review / (name + "_editor.png"), mock_editor_screen(p, sample_board(), 1, 12));
    review_screens(p, preview, name, texts, review, skin.record_file.empty());
    if (skin.record_file.empty()) review_levels(p, options.source_dir, review);
  }
}

// The launcher's bitmaps and icons, as files of the game folder in place of the Windows
// resources they were.
void build_launcher_pictures(const TrueTypeFont& bold, const TrueTypeFont& regular, const std::filesystem::path& review) {
  const LauncherPictures l = make_launcher_pictures(look_of(Theme::Classic), bold, regular);
  write_file("res\\MAIN.bmp", bmp24(l.main));
  write_file("res\\MAIN_R.bmp", bmp24(l.main_panel));
  write_file("res\\COMMUN_R.bmp", bmp24(l.community_panel));
  write_file("res\\TSC.bmp", bmp32(l.tsc));
  write_file("res\\TUMBLIX.bmp", bmp32(l.tumblix));
  if (!review.empty()) {
    // The window with each panel at rest.
    for (int panel = 1; panel <= 2; ++panel) {
      Canvas w = l.main;
      composite(w, panel == 1 ? l.main_panel : l.community_panel, layout::LAUNCHER_PANEL_X, layout::LAUNCHER_PANEL_Y);
      write_png(review / ("launcher_" + std::to_string(panel) + ".png"), to_frame(w));
    }
  }
}

void build_effects(const SkinPlan& skin, bool review) {
  const auto waves = make_effects(skin.theme);
  for (std::size_t i = 0; i < EFFECT_FILES.size(); ++i) {
    write_file(skin.record.image_folder + EFFECT_FILES[i], wav_file(to_pcm16(waves[i]), EFFECT_RATE));
    if (review) {
      // What each effect sounds like by measure: its loudness and where its energy lies.
      const Wave& w = waves[i];
      std::printf("%-8s %-18s %5.2f s  peak %5.1f dB  loudness %6.1f dB(A)  below 150 Hz %4.0f %%  1-4 kHz %4.0f %%\n",
                  skin.record.name.c_str(), EFFECT_FILES[i], static_cast<double>(w.size()) / EFFECT_RATE,
                  20 * std::log10(peak(w) + 1e-9), loudness_db(w, EFFECT_RATE), 100 * band_share(w, EFFECT_RATE, 10, 150),
                  100 * band_share(w, EFFECT_RATE, 1000, 4000));
    }
  }
}

void build_skin_record(const SkinPlan& skin) {
  if (skin.record_file.empty()) return;
  // The skin's description, packed as the pack tool packs the files skin authors make.
  assets::make_game_folder("Skins");
  assets::SaveSkinFile(skin.record_file, skin.record);
}

// Runs independent jobs on a few threads; each job writes files of its own, so the order they
// finish in changes nothing. The first failure is rethrown once all have stopped.
void run_jobs(const std::vector<std::function<void()>>& jobs) {
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(jobs.size());
  const std::size_t workers = std::min<std::size_t>(jobs.size(), std::max(2u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < jobs.size();) {
        try {
          const auto t0 = std::chrono::steady_clock::now();
          jobs[i]();
          if (std::getenv("TUMBLIX_DATABUILD_TIMES"))
            std::fprintf(stderr, "job %zu: %.2f s\n", i, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        } catch (...) {
          failures[i] = std::current_exception();
        }
      }
    });
  for (auto& t : threads) t.join();
  for (const auto& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace

void build_data_set(const BuildOptions& options) {
  if (!options.review_dir.empty()) std::filesystem::create_directories(options.review_dir);
  const auto bold = load_font(options.font_dir / "DejaVuSans-Bold.ttf");
  const auto regular = load_font(options.font_dir / "DejaVuSans.ttf");
  // The folders the jobs below share are made first, so that no two threads race to make one.
  for (const SkinPlan& skin : skin_plans()) {
    assets::make_game_folder(skin.record.image_folder + "SFX");
    assets::make_game_folder(skin.record.music_folder + "Muzzon");
  }
  assets::make_game_folder("Data");
  assets::make_game_folder("res");
  build_text_files(options.source_dir);
  build_level_packs(options.source_dir);
  // The online exchanges talk to the reference server on this machine until the player names
  // another one here.
  write_text_file("Data\\online.cfg", "# The web server of the online exchanges: server=HOST[:PORT]; a forward proxy: proxy=http=HOST:PORT\r\nserver=127.0.0.1:8040\r\n");
  const auto readme = assets::read_os_file(options.source_dir / README_SOURCE);
  write_file("docs\\readme.html", readme);

  // The longest jobs first, so that the short ones fill in at the end.
  std::vector<std::function<void()>> jobs;
  for (const SkinPlan& skin : skin_plans()) {
    jobs.push_back([&] { build_picture_containers(skin, *bold, options); });
    for (int piece = 0; piece < 3; ++piece) jobs.push_back([&, piece] { build_music(skin, piece, options.review_dir); });
  }
  jobs.push_back([&] { build_launcher_pictures(*bold, *regular, options.review_dir); });
  for (const SkinPlan& skin : skin_plans()) {
    jobs.push_back([&] { build_effects(skin, !options.review_dir.empty()); });
    jobs.push_back([&] { build_skin_record(skin); });
  }
  run_jobs(jobs);
}

}  // namespace databuild
