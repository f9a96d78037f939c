// A shared library opened when it is first needed (dlopen) instead of at program start, and its
// functions looked up by name: the sound stack's large libraries and the forty-odd they pull in
// are then loaded after the first frame, when the sounds are set up, not before it.
#pragma once

#include <dlfcn.h>

class SharedLibrary {
 public:
  // Opens `soname` (kept open for the process); a library that cannot be opened gives one line
  // on stderr and a library that is not ok().
  explicit SharedLibrary(const char* soname);

  bool ok() const { return handle_ != nullptr; }

  // Sets `function` to the library's `name`; false (with one line on stderr) when it is missing.
  template <class Function>
  bool get(const char* name, Function& function) const {
    function = reinterpret_cast<Function>(find(name));
    return function != nullptr;
  }

 private:
  void* find(const char* name) const;

  const char* soname_;
  void* handle_ = nullptr;
};
