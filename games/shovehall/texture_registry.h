// Every picture of the hall under a name: registration in a fixed order (indices never change),
// lookup by exact name, and the shared quad that draws an entry.
#pragma once

#include <string>
#include <vector>

#include "vec3.h"

struct RegistryEntry {
  unsigned texture = 0;  // 0 when the picture failed to load: the quad is drawn untextured
  bool blend = false;
  bool opaque = false;  // every texel at full alpha: blending it changes nothing, so it is skipped
};

class TextureRegistry {
 public:
  static TextureRegistry* instance();

  // Turns a picture file into a texture (0 on failure). Unset, entries get texture 0 (tests).
  using Loader = unsigned (*)(const char* path);
  // Whether a loaded texture has alpha 255 in every texel. Unset, no entry counts as opaque.
  using OpaqueQuery = bool (*)(unsigned texture);
  void set_loader(Loader loader, OpaqueQuery opaque = nullptr) {
    loader_ = loader;
    opaque_ = opaque;
  }

  // Loads the picture and appends it, also when loading failed; returns its index.
  int register_texture(const std::string& name, const std::string& path, bool blend);
  // The first entry of that name. An unknown name is a broken build: says so, waits for one
  // character on standard input (end of file ends the wait) and ends the program with status 1.
  int find_entry(const std::string& name) const;
  // The index of a name, -1 when it is not registered.
  int lookup(const std::string& name) const;

  const RegistryEntry& entry(int index) const { return entries_.at(index); }
  int count() const { return static_cast<int>(entries_.size()); }
  void clear();

  // Draws an entry as the quad from (-1, -1) to (1, 1), moved, turned (degrees about `axis`)
  // and scaled; blended entries pass only alpha above `alpha_ref` when it is not 0. An opaque
  // entry is drawn without blending or alpha test: the same pixels.
  void draw_entry(int index, Vec3 position, Vec3 scale, float angle, Vec3 axis, float alpha_ref);

 private:
  Loader loader_ = nullptr;
  OpaqueQuery opaque_ = nullptr;
  std::vector<RegistryEntry> entries_;
  std::vector<std::string> names_;
  unsigned quad_list_ = 0;
};
