// Helpers of the install and package tests.
#include "install_files.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace install_test {

CommandResult run(const std::string& command) {
  CommandResult result;
  // Appending 2>&1 sends standard error down the same pipe, so output holds both streams in the
  // order read.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // If popen fails, the result keeps status -1 and empty output.
  if (!pipe) return result;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  // Status stays -1 when pclose fails or the command did not exit normally, such as when killed by
  // a signal.
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen), so it's turns into 'it'\''s'.
  for (char c : text) out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> program_names() {
  std::vector<std::string> names;
  std::istringstream lines(read_text(std::string(SUITE_SOURCE_DIR) + "/docs/programs.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The name is the text before the first space, or the whole line when there is none.
    names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

std::string entry_value(const std::string& entry_text, const std::string& key) {
  std::istringstream lines(entry_text);
  std::string line;
  bool in_group = false;
  while (std::getline(lines, line)) {
    // Each header line switches in_group, so only keys between [Desktop Entry] and the next header
    // count; the prefix test with "=" keeps Exec from matching TryExec, and the first match wins.
    if (!line.empty() && line[0] == '[') in_group = (line == "[Desktop Entry]");
    else if (in_group && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

std::pair<int, int> png_size(const std::string& path) {
  const std::string bytes = read_text(path);
  // At least 24 bytes are needed because width and height are read from bytes 16 to 23.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // The header chunk stores width then height as big-endian 32-bit numbers at these offsets.
  return {be32(16), be32(20)};
}

}  // namespace install_test
