// FreeType text: 128 ASCII glyphs rasterised once into textures and display lists, printed at a
// window pixel or inside the current transformation, and the rising, fading floating texts.
#pragma once

#include <cstdarg>
#include <string_view>
#include <vector>

constexpr int TEXT_BUFFER_SIZE = 256;  // formatted texts keep at most 255 characters

// printf-style formatting into `out`, cut to 255 characters; a null format gives "".
void format_text(char (&out)[TEXT_BUFFER_SIZE], const char* format, va_list args);

// Calls `visit(index, line)` for every line of `text` split at '\n'; the part after the last
// line break is the last line, so "" is one empty line and "a\n" is "a" and "".
template <typename Visit>
void for_each_line(std::string_view text, Visit visit) {
  int index = 0;
  for (;;) {
    size_t end = text.find('\n');
    visit(index++, text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

class TextRenderer {
 public:
  static TextRenderer* instance();

  // Loads the font and rasterises the glyphs. Throws std::runtime_error with FreeType's fixed
  // messages when the font cannot be opened or rendered.
  void init(const char* font_path, float pixel_height);
  // The games' start-up: as init, but a font that cannot be opened or rendered ends the program
  // cleanly, with that message on standard error and exit status 1.
  void init_or_exit(const char* font_path, float pixel_height);
  void print_text(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void print_here(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void print_literal_here(const char* text);  // draws the text as it is, without formatting
  float line_spacing() const { return height / 0.63f; }

  float height = 0.0f;
  unsigned glyph_textures[128] = {};
  unsigned list_base = 0;

 private:
  TextRenderer() = default;
  void draw_lines(const char* text, bool pixel_projection, float x, float y);
};

// How a game's floating texts move and look. The defaults are the tower games' markers: black,
// one spin while growing, a pulse, then shrinking away. Each phase runs for its time; during
// the fade the size goes from fade_start_size to fade_end_size and the alpha from peak_alpha
// to 0.
struct FloatingTextStyle {
  float grow_time = 0.15f;
  float hold_time = 0.5f;
  float fade_time = 0.25f;
  float rise_speed = 0.0f;        // world units per second the text drifts up, all its life
  float color[3] = {0, 0, 0};
  float peak_alpha = 1.0f;        // alpha while holding
  float draw_scale = 0.01f;       // world units per font pixel at size 1
  float spin_degrees = 360.0f;    // turned while growing; 0 keeps the text upright
  float fade_start_size = 1.0f;
  float fade_end_size = 0.0f;
};

struct FloatingText {
  char text[TEXT_BUFFER_SIZE] = {};
  float grow_time = 0.15f;
  float hold_time = 0.5f;
  float fade_time = 0.25f;
  float timer = 0.0f;
  float x = 0.0f, y = 0.0f;
  float rise = 0.0f;  // drawn this far above y
  float size = 0.0f;
  float alpha = 0.0f;
  float angle = 0.0f;
  int phase = 0;  // 0 grow, 1 hold, 2 fade, 3 finished

  void update(float dt, const FloatingTextStyle& style = FloatingTextStyle());
};

class FloatingTextList {
 public:
  static FloatingTextList* instance();

  // The record takes its phase times from the list's style.
  void add(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void update_all(float dt);
  void draw_all() const;

  FloatingTextStyle style;           // a game sets its own once at start-up
  std::vector<FloatingText> items;   // oldest first

 private:
  FloatingTextList() = default;
};
