// The registry's bookkeeping (no GL): registration and lookup by name. draw_entry is with the GL
// drawing, in shove_draw.cpp.
#include "texture_registry.h"

#include <cstdio>
#include <cstdlib>

TextureRegistry* TextureRegistry::instance() {
  static TextureRegistry* registry = new TextureRegistry();
  return registry;
}

int TextureRegistry::register_texture(const std::string& name, const std::string& path, bool blend) {
  const unsigned texture = loader_ ? loader_(path.c_str()) : 0;
  entries_.push_back({texture, blend, opaque_ && opaque_(texture)});
  names_.push_back(name);
  return count() - 1;
}

int TextureRegistry::lookup(const std::string& name) const {
  for (int i = 0; i < count(); ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

int TextureRegistry::find_entry(const std::string& name) const {
  const int index = lookup(name);
  if (index >= 0) return index;
  std::printf("Index not found %s! \n", name.c_str());
  std::fflush(stdout);
  std::getchar();  // one key press on the console, or end of input
  std::exit(1);
}

void TextureRegistry::clear() {
  entries_.clear();
  names_.clear();
}
