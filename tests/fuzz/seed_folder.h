// The seed corpus writers' command line: the one argument names the folder the seeds go to.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The folder, created; "" after a usage line when the argument is missing or extra.
inline std::string seed_folder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return "";
  }
  std::filesystem::create_directories(argv[1]);
  return argv[1];
}
