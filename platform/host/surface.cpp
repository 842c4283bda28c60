// The live-surface registry: one place that owns every surface's memory, so that a mode change
// or a device reset can mark them lost and shutdown can see what is left.
#include "platform/host/surface.h"

#include <algorithm>

#include "platform/host/dx_result.h"

namespace dxsystem::host {

namespace {
std::vector<std::unique_ptr<Surface>>& registry() {
  static std::vector<std::unique_ptr<Surface>> surfaces;
  return surfaces;
}
}  // namespace

Surface* allocate_surface(std::int32_t width, std::int32_t height, const PixelFormat& format,
                          MemoryKind memory, bool primary) {
  if (width <= 0 || height <= 0 || format.bytes_pp() == 0 || format.bytes_pp() > 4) return nullptr;
  // A surface larger than any screen or sheet the system makes fails as out of memory would.
  if (std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(height) * format.bytes_pp() >
      (std::uint64_t{1} << 28))
    return nullptr;
  auto surface = std::make_unique<Surface>();
  surface->width = width;
  surface->height = height;
  surface->format = format;
  // Rows start on 16-byte boundaries, as display drivers lay them out; the drawing code must use
  // the pitch, never the width.
  surface->pitch = (static_cast<std::uint32_t>(width) * format.bytes_pp() + 15u) & ~15u;
  surface->memory = memory;
  surface->primary = primary;
  surface->mode_width = width;
  surface->mode_height = height;
  surface->pixels.assign(static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(height), 0);
  registry().push_back(std::move(surface));
  return registry().back().get();
}

void free_surface(Surface* surface) {
  auto& surfaces = registry();
  auto it = std::find_if(surfaces.begin(), surfaces.end(),
                         [surface](const std::unique_ptr<Surface>& s) { return s.get() == surface; });
  if (it != surfaces.end()) surfaces.erase(it);
}

void attach_clipper(Surface* primary, std::int32_t client_width, std::int32_t client_height) {
  if (primary == nullptr || !primary->primary || client_width <= 0 || client_height <= 0) return;
  primary->clipper = true;
  primary->width = client_width;
  primary->height = client_height;
  primary->pitch = (static_cast<std::uint32_t>(client_width) * primary->format.bytes_pp() + 15u) & ~15u;
  primary->pixels.assign(static_cast<std::size_t>(primary->pitch) * static_cast<std::size_t>(client_height), 0);
}

std::size_t live_surface_count() { return registry().size(); }

void lose_surfaces(LossScope scope) {
  for (auto& s : registry())
    if (scope == LossScope::all || s->memory == MemoryKind::video || s->primary) s->lost = true;
}

std::uint32_t lock_surface(Surface* surface, std::uint8_t** address, std::uint32_t* pitch) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  if (surface->lost) return DDERR_SURFACELOST;
  *address = surface->pixels.data();
  *pitch = surface->pitch;
  return DD_OK;
}

std::uint32_t restore_surface_memory(Surface* surface) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  surface->lost = false;
  return DD_OK;
}

}  // namespace dxsystem::host
