// Shared libraries opened on first use.
#include "shared_library.h"

#include <cstdio>

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  // RTLD_NOW resolves every symbol while opening, so unresolved dependencies fail here instead of
  // at a later call. The handle is never closed.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) std::fprintf(stderr, "cannot open %s: %s\n", soname, dlerror());
}

void* SharedLibrary::find(const char* name) const {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found) std::fprintf(stderr, "%s has no %s\n", soname_, name);
  return found;
}
