// The installed data folder: finding it from the executable's place and changing to it.
#include "data_dir.h"

#include <cstdio>
#include <system_error>

#include "replay_session.h"

#ifndef SUITE_DATA_FROM_BIN
#define SUITE_DATA_FROM_BIN "../share/arcade-suite"
#endif

namespace fs = std::filesystem;

namespace {

// The folders a program reads its files from; one of them beside a folder means it is a
// program's data folder.
bool holds_resources(const fs::path& dir) {
  std::error_code ec;
  for (const char* sub : {"res", "image_data", "audio"}) {
    if (fs::is_directory(dir / sub, ec)) return true;
  }
  return false;
}

fs::path current_dir() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path() : cwd;
}

}  // namespace

fs::path choose_data_dir(const fs::path& cwd, const fs::path& exe) {
  if (holds_resources(cwd) || exe.empty()) return {};
  const fs::path installed = exe.parent_path() / SUITE_DATA_FROM_BIN / exe.filename();
  if (holds_resources(installed)) return installed.lexically_normal();
  // A run folder of the build tree started from elsewhere: the resources beside the program.
  if (holds_resources(exe.parent_path())) return exe.parent_path().lexically_normal();
  return {};
}

fs::path enter_data_dir() {
  const fs::path cwd = current_dir();
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path data = choose_data_dir(cwd, ec ? fs::path() : exe);
  if (!data.empty()) {
    fs::current_path(data, ec);
    if (ec) std::fprintf(stderr, "Cannot enter the data folder %s: %s\n", data.c_str(), ec.message().c_str());
  }
  return cwd;
}

fs::path enter_program(int& argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);
  return enter_data_dir();
}
