// A game's resource list: every file it reads, written once with its kind and its slot. The
// game's loader, the art generator's rows and the art tests all read the same list, so a path is
// never spelled twice. A numbered series ("%02d" in the path) stands for files 1..count, which
// take the slots slot..slot + count - 1.
#pragma once

#include <span>
#include <string>
#include <vector>

enum class ResourceKind { PICTURE, SOUND, MUSIC, FONT };

struct ResourceFile {
  const char* path;   // relative to the program's run folder, as the program opens it
  ResourceKind kind;
  int slot = 0;       // sounds: the bank slot of the first file; other kinds: unused
  int count = 1;      // files in a numbered series; 1 for a single file
};

// The paths a row stands for, in number order ("%02d" replaced by 01, 02, ...).
std::vector<std::string> resource_paths(const ResourceFile& file);

// Every path of `kind` in the list, placed at its slot (index = slot); the vector is as long as
// the highest slot + 1 and a slot no file takes holds "".
std::vector<std::string> slot_paths(std::span<const ResourceFile> list, ResourceKind kind);

// The one path of a single file of `kind`; "" when the list has none.
const char* first_path(std::span<const ResourceFile> list, ResourceKind kind);
