// Helpers of the install and package tests: running a command, reading files, the program list.
#pragma once

#include <string>
#include <vector>

namespace install_test {

struct CommandResult {
  int status = -1;     // exit status; -1 when it did not exit normally
  std::string output;  // standard output and error together
};

// Runs a shell command line and collects what it printed.
CommandResult run(const std::string& command);

// Single-quoted for the shell.
std::string shell_quoted(const std::string& text);

std::string read_text(const std::string& path);

// The programs' names, from docs/programs.txt.
std::vector<std::string> program_names();

// The value of a key of a desktop entry's [Desktop Entry] group; empty when missing.
std::string entry_value(const std::string& entry_text, const std::string& key);

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> png_size(const std::string& path);

}  // namespace install_test
