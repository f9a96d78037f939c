// The cue log: entries gathered in one reused buffer, written a line per frame.
#include "cue_log.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace cue_log {

namespace {

std::FILE* g_file = nullptr;
std::string g_line;  // the frame's entries; its capacity is kept from frame to frame

void separate() {
  if (!g_line.empty()) g_line += " |";
}

}  // namespace

bool open(const char* path) {
  g_file = std::fopen(path, "w");
  g_line.reserve(1024);
  return g_file != nullptr;
}

bool active() { return g_file != nullptr; }

void sound(const char* what, const char* name, float volume) {
  if (!g_file) return;
  separate();
  char entry[32];
  g_line += ' ';
  g_line += what;
  g_line += ' ';
  g_line += name ? name : "?";
  if (std::string_view(what) != "stop") {
    std::snprintf(entry, sizeof entry, " %.2f", volume);
    g_line += entry;
  }
}

void text(const char* shown) {
  if (!g_file) return;
  separate();
  g_line += " text \"";
  g_line += shown;
  g_line += '"';
}

void end_frame(uint32_t frame) {
  if (!g_file) return;
  std::fprintf(g_file, "%u:%s\n", frame, g_line.c_str());
  std::fflush(g_file);  // a live run's test follows the program's frames by this file
  g_line.clear();
}

}  // namespace cue_log
