// Text formatting and line splitting, floating-text phases and the fatal font errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "text.h"

namespace {

std::string formatted(const char* format, ...) {
  char out[TEXT_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  format_text(out, format, args);
  va_end(args);
  return out;
}

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  for_each_line(text, [&](int, std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string font_error(const char* path) {
  try {
    TextRenderer::instance()->init(path, 48);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Text, FormatsAndCutsAt255Characters) {
  EXPECT_EQ(formatted("Height: %.2f meters", 2.186), "Height: 2.19 meters");
  EXPECT_EQ(formatted(nullptr), "");
  EXPECT_EQ(formatted("%s", std::string(400, 'x').c_str()).size(), 255u);
}

TEST(Text, SplitsLinesAtEveryBreak) {
  EXPECT_EQ(lines_of("one\ntwo"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lines_of("one\n"), (std::vector<std::string>{"one", ""}));
  EXPECT_EQ(lines_of(""), (std::vector<std::string>{""}));
}

TEST(Text, LineSpacingIsHeightOverPointSixThree) {
  TextRenderer::instance()->height = 48;
  EXPECT_NEAR(TextRenderer::instance()->line_spacing(), 76.19f, 0.01f);
}

TEST(Text, FontErrorsCarryTheirFixedMessages) {
  const std::string expected = "FT_New_Face failed (there is probably a problem with your font file)";
  EXPECT_EQ(font_error("./no/such/font.ttf"), expected);
  const std::string junk = testing::TempDir() + "junk.ttf";
  std::ofstream(junk) << "this is not a font";
  EXPECT_EQ(font_error(junk.c_str()), expected);
}

TEST(FloatingText, GrowsHoldsFadesAndIsRemoved) {
  FloatingTextList* list = FloatingTextList::instance();
  list->items.clear();
  list->add(1.0f, 4.31f, "%.1f meters!", 4.31f);
  list->add(0.0f, 0.0f, "%s", "100% sure");
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_STREQ(list->items[0].text, "4.3 meters!");
  EXPECT_STREQ(list->items[1].text, "100% sure");

  const float dt = 1.0f / 60.0f;
  float t = 0.0f;
  float first_hold = -1, first_fade = -1, gone = -1;
  float largest_hold_size = 0.0f, smallest_hold_size = 2.0f;
  while (t < 2.0f && gone < 0) {
    list->update_all(dt);
    t += dt;
    if (list->items.empty()) {
      gone = t;
      break;
    }
    const FloatingText& ft = list->items[0];
    if (ft.phase == 1 && first_hold < 0) first_hold = t;
    if (ft.phase == 2 && first_fade < 0) first_fade = t;
    if (ft.phase == 1 && ft.timer > dt) {
      largest_hold_size = std::max(largest_hold_size, ft.size);
      smallest_hold_size = std::min(smallest_hold_size, ft.size);
      EXPECT_EQ(ft.alpha, 1.0f);
      EXPECT_NEAR(ft.angle, 360.0f, 360.0f * dt / 0.15f);  // spun once while growing, then still
    }
  }
  EXPECT_NEAR(first_hold, 0.15f, 2 * dt);
  EXPECT_NEAR(first_fade, 0.65f, 3 * dt);
  EXPECT_NEAR(gone, 0.9f, 4 * dt);
  EXPECT_GE(smallest_hold_size, 0.875f - 1e-4f);
  EXPECT_LE(largest_hold_size, 1.125f + 1e-4f);
  EXPECT_GT(largest_hold_size, 1.05f);  // it does pulse
}
