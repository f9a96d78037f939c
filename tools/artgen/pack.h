// The art pack: per-program tables of files and the runner that makes and writes them.
// A row names a file (or a numbered series of files) relative to the program's run folder and
// how to make it; the file's extension picks the writer (.tga, .png, .wav, .ogg, .mp3, .ttf).
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "canvas.h"
#include "resource_list.h"
#include "synth.h"

namespace artgen {

using PictureMaker = Canvas (*)(int number);  // number: 1.. within a series, 1 for a single file
using SoundMaker = Sound (*)(int number);
struct FontFile {
  const char* source;   // installed font file to copy
  const char* licence;  // its licence text, copied beside it as "<name>.LICENSE.txt"
  const char* package;  // the Debian package that ships both, for the error message
};

struct Row {
  std::string path;  // "%02d" in a series path stands for the number
  int count = 1;
  std::variant<PictureMaker, SoundMaker, FontFile> make;
};

struct ProgramPack {
  std::string program;
  std::vector<Row> rows;
};

Row picture(std::string path, PictureMaker make);
// Rows for a file (or numbered series) of a program's resource list.
Row picture(const ResourceFile& file, PictureMaker make);
Row sound(const ResourceFile& file, SoundMaker make);
Row font(const ResourceFile& file, FontFile font_file);
Row pictures(std::string pattern, int count, PictureMaker make);
Row sound(std::string path, SoundMaker make);
Row sounds(std::string pattern, int count, SoundMaker make);
Row font(std::string path, FontFile file);

// Every program's table (programs.cpp).
const std::vector<ProgramPack>& all_programs();

// The relative file paths a row stands for, in number order.
std::vector<std::string> row_paths(const Row& row);

struct RunOptions {
  std::filesystem::path out_root;     // files go to out_root/<program>/<path>
  std::vector<std::string> programs;  // empty: all
  bool force = false;                 // overwrite files that someone replaced
  bool quiet = false;
  bool timing = false;                // print the processor time each file took to make
};

// Makes and writes the pack; returns false (after a one-line message) when something failed.
// A file that differs from what the pack last wrote there was put in by hand and is kept,
// unless force is set; the record of what was written is "<program>/.artpack-manifest".
bool generate(const std::vector<ProgramPack>& packs, const RunOptions& options);

}  // namespace artgen
