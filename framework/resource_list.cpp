// Expanding resource lists into file paths.
#include "resource_list.h"

#include <cstdio>

std::vector<std::string> resource_paths(const ResourceFile& file) {
  const std::string path = file.path;
  // Only the first "%02d" is replaced; a path without it is a single file.
  const size_t at = path.find("%02d");
  if (at == std::string::npos) return {path};
  std::vector<std::string> out;
  // Two-digit numbering starting from 1. For example, "snd/hit%02d.wav" with count 3 gives hit01,
  // hit02 and hit03. A count below 1 gives no paths.
  for (int n = 1; n <= file.count; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", n);
    // at + 4 skips the four characters "%02d".
    out.push_back(path.substr(0, at) + number + path.substr(at + 4));
  }
  return out;
}

std::vector<std::string> slot_paths(std::span<const ResourceFile> list, ResourceKind kind) {
  std::vector<std::string> out;
  for (const ResourceFile& file : list) {
    if (file.kind != kind) continue;
    const std::vector<std::string> paths = resource_paths(file);
    for (size_t i = 0; i < paths.size(); ++i) {
      const size_t slot = static_cast<size_t>(file.slot) + i;
      // The vector grows to each file's slot, leaving "" in untaken slots; a later row with the
      // same slot overwrites an earlier one.
      if (out.size() <= slot) out.resize(slot + 1);
      out[slot] = paths[i];
    }
  }
  return out;
}

const char* first_path(std::span<const ResourceFile> list, ResourceKind kind) {
  for (const ResourceFile& file : list) {
    // The row's raw path is returned as written, even if it is a numbered series.
    if (file.kind == kind) return file.path;
  }
  return "";
}
