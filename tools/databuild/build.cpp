// The order of the data set: each skin's pictures, effects and music, then the files every skin
// shares.
#include "tools/databuild/build.h"

#include <string>

#include "tools/databuild/output.h"
#include "tools/databuild/pictures/containers.h"
#include "tools/databuild/pictures/font.h"
#include "tools/databuild/raster/truetype.h"
#include "tools/databuild/skins.h"
#include "tools/databuild/sound/effects.h"
#include "tools/databuild/sound/wav.h"

namespace databuild {

namespace {

void build_effects(const SkinPlan& skin) {
  const auto waves = make_effects(skin.theme);
  for (std::size_t i = 0; i < EFFECT_FILES.size(); ++i)
    write_file(skin.record.image_folder + EFFECT_FILES[i], wav_file(to_pcm16(waves[i]), EFFECT_RATE));
}

}  // namespace

void build_data_set(const BuildOptions& options) {
  const auto bold = load_font(options.font_dir / "DejaVuSans-Bold.ttf");
  for (const SkinPlan& skin : skin_plans()) {
    const Look& look = look_of(skin.theme);
    build_effects(skin);
    build_cell_containers(skin);
    write_container(skin.record.image_folder + "puzfont.gad", font_frames(look, *bold));
  }
}

}  // namespace databuild
