// Text through FreeType: lays out a line in a font file and adds its coverage to a mask.
#pragma once

#include <memory>
#include <string>

#include "canvas.h"

namespace artgen {

enum class Align { Left, Centre, Right };

class Font {
 public:
  // Opens a font file; ok() is false when FreeType cannot read it.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const;

  // Width in pixels of a line at a pixel size.
  float measure(const std::string& text, float size_px) const;
  // Adds a line to a mask; (x, baseline) is the left, centre or right end of the baseline.
  void add_line(Mask& m, const std::string& text, float x, float baseline, float size_px,
                Align align = Align::Left) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The suite's display face, as installed by the pack (falls back to any free font on the system).
const Font& display_font();

// A lettering size no larger than `size` at which the line is at most `max_width` wide.
float fit_size(const std::string& text, float size, float max_width, const Font& font = display_font());

// Draws a line of text with a dark outline and a soft drop shadow: the suite's lettering style.
struct Lettering {
  Paint fill;
  Rgba outline;
  float outline_px = 0;
  float shadow_px = 0;  // drop distance; 0 for none
  float shadow_alpha = 0.35f;
};
void letter(Canvas& c, const std::string& text, float x, float baseline, float size_px, Align align,
            const Lettering& style, const Font& font = display_font());

}  // namespace artgen
