// Text formatting and line splitting, floating-text phases and the fatal font errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <cstdint>
#include <vector>

#include "glyph.h"
#include "text.h"

namespace {

// Wraps format_text, which takes a va_list, so the tests can pass plain variadic arguments; the
// text is copied into a std::string before the local buffer goes out of scope.
std::string formatted(const char* format, ...) {
  char out[TEXT_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  format_text(out, format, args);
  va_end(args);
  return out;
}

// Collects each line for_each_line reports, ignoring the index it passes first, so a split can be
// compared as one vector.
std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  for_each_line(text, [&](int, std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// Returns the message of the runtime_error that init throws for a font it cannot use, or "no
// error" when init succeeds.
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
  // A null format yields an empty string rather than failing.
  EXPECT_EQ(formatted(nullptr), "");
  // 400 characters in give 255 out, however long the argument.
  EXPECT_EQ(formatted("%s", std::string(400, 'x').c_str()).size(), 255u);
}

TEST(Text, SplitsLinesAtEveryBreak) {
  EXPECT_EQ(lines_of("one\ntwo"), (std::vector<std::string>{"one", "two"}));
  // A trailing break still yields an empty last line, and empty text yields one empty line, so the
  // callback runs once more than there are breaks.
  EXPECT_EQ(lines_of("one\n"), (std::vector<std::string>{"one", ""}));
  EXPECT_EQ(lines_of(""), (std::vector<std::string>{""}));
}

TEST(Text, LineSpacingIsHeightOverPointSixThree) {
  TextRenderer::instance()->height = 48;
  // 48 / 0.63 = 76.19.
  EXPECT_NEAR(TextRenderer::instance()->line_spacing(), 76.19f, 0.01f);
}

TEST(Text, FontErrorsCarryTheirFixedMessages) {
  const std::string expected = "FT_New_Face failed (there is probably a problem with your font file)";
  // A missing file and a file that is not a font give the same message.
  EXPECT_EQ(font_error("./no/such/font.ttf"), expected);
  const std::string junk = testing::TempDir() + "junk.ttf";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before init
  // reads the file.
  std::ofstream(junk) << "this is not a font";
  EXPECT_EQ(font_error(junk.c_str()), expected);
}

// The games' start-up: the message, then exit status 1 (an uncaught exception would abort).
TEST(TextDeathTest, AFontThatCannotBeOpenedEndsTheGameWithItsMessageAndStatusOne) {
  // Death tests match standard error, and the anchors require the message and its newline to be
  // all that is printed there.
  EXPECT_EXIT(TextRenderer::instance()->init_or_exit("./no/such/font.ttf", 36), testing::ExitedWithCode(1),
              "^FT_New_Face failed \\(there is probably a problem with your font file\\)\n$");
}

TEST(FloatingText, GrowsHoldsFadesAndIsRemoved) {
  FloatingTextList* list = FloatingTextList::instance();
  // The list is a process-wide singleton that other tests also fill, so it is emptied first.
  list->items.clear();
  list->add(1.0f, 4.31f, "%.1f meters!", 4.31f);
  // The % in "100% sure" arrives as an argument, not as part of the format, so it is stored
  // unchanged.
  list->add(0.0f, 0.0f, "%s", "100% sure");
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_STREQ(list->items[0].text, "4.3 meters!");
  EXPECT_STREQ(list->items[1].text, "100% sure");

  const float dt = 1.0f / 60.0f;
  float t = 0.0f;
  float first_hold = -1, first_fade = -1, gone = -1;
  float largest_hold_size = 0.0f, smallest_hold_size = 2.0f;
  // Steps of 1/60 s record when item 0 first enters phase 1 and phase 2, and when the list becomes
  // empty, with a two-second cap in case it never does.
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
    // Sampling starts only after the first step of the phase, so the step on which growing ends
    // does not count as holding.
    if (ft.phase == 1 && ft.timer > dt) {
      largest_hold_size = std::max(largest_hold_size, ft.size);
      smallest_hold_size = std::min(smallest_hold_size, ft.size);
      EXPECT_EQ(ft.alpha, 1.0f);
      EXPECT_NEAR(ft.angle, 360.0f, 360.0f * dt / 0.15f);  // spun once while growing, then still
    }
  }
  // Growing takes about 0.15 s, holding lasts until 0.65 s and fading ends at 0.9 s; the
  // tolerances allow a few frames because a phase can change partway through a step.
  EXPECT_NEAR(first_hold, 0.15f, 2 * dt);
  EXPECT_NEAR(first_fade, 0.65f, 3 * dt);
  EXPECT_NEAR(gone, 0.9f, 4 * dt);
  // While held, the size pulses between 0.875 and 1.125.
  EXPECT_GE(smallest_hold_size, 0.875f - 1e-4f);
  EXPECT_LE(largest_hold_size, 1.125f + 1e-4f);
  EXPECT_GT(largest_hold_size, 1.05f);  // it does pulse
}

TEST(FloatingText, AGameStyleSetsTimesRiseAlphaAndFadeSize) {
  // A white text that never spins, drifts up, peaks at 0.8 and swells while it fades.
  FloatingTextList* list = FloatingTextList::instance();
  // The style belongs to the shared list, so it is saved here and restored after the loop, which
  // lets later tests see the defaults again.
  const FloatingTextStyle saved = list->style;
  FloatingTextStyle& style = list->style;
  style.hold_time = 0.75f;
  style.rise_speed = 2.0f;
  style.peak_alpha = 0.8f;
  style.spin_degrees = 0.0f;
  style.fade_start_size = 0.0f;
  style.fade_end_size = 50.0f;
  list->items.clear();
  list->add(0.0f, 0.0f, "%d chain!", 3);

  const float dt = 0.01f;
  float t = 0.0f, hold_alpha = 0.0f, largest = 0.0f, last_rise = 0.0f, gone = -1.0f;
  while (t < 2.0f) {
    list->update_all(dt);
    t += dt;
    if (list->items.empty()) {
      gone = t;
      break;
    }
    const FloatingText& ft = list->items[0];
    EXPECT_EQ(ft.angle, 0.0f);
    if (ft.phase == 1) hold_alpha = ft.alpha;
    largest = std::max(largest, ft.size);
    last_rise = ft.rise;
  }
  list->style = saved;
  // 0.15 s growing plus the 0.75 s hold plus 0.25 s fading gives 1.15 s.
  EXPECT_NEAR(gone, 1.15f, 4 * dt);
  // Rising at 2 units a second for 1.15 s gives 2.3.
  EXPECT_NEAR(last_rise, 2.0f * 1.15f, 4 * 2 * dt);
  EXPECT_FLOAT_EQ(hold_alpha, 0.8f);
  // During the fade the size swells from 0 toward 50, and the last step sampled before removal
  // comes close to the end.
  EXPECT_GT(largest, 45.0f);
}

namespace {

const char* const TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// v & (v - 1) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 = 0, but 6 & 5
// = 4.
bool is_power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Same pattern as font_error, for the runtime_error thrown by rasterise_glyph.
std::string glyph_error(FT_Face face, unsigned code) {
  try {
    rasterise_glyph(face, code);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Glyph, RasterisesIntoAPaddedPowerOfTwoImage) {
  FontFace font;
  // An empty string means the font opened; otherwise the string is the failure message.
  ASSERT_EQ(font.open_file(TEST_FONT, 36), "");
  const GlyphImage a = rasterise_glyph(font.face(), 'A');
  EXPECT_GT(a.width, 10);
  EXPECT_GT(a.rows, 10);
  EXPECT_TRUE(is_power_of_two(a.texture_width) && a.texture_width >= a.width);
  EXPECT_TRUE(is_power_of_two(a.texture_height) && a.texture_height >= a.rows);
  EXPECT_GT(a.advance, 10.0f);
  ASSERT_EQ(a.coverage.size(), static_cast<size_t>(a.texture_width * a.texture_height));
  int inked = 0, outside = 0;
  for (int j = 0; j < a.texture_height; ++j) {
    for (int i = 0; i < a.texture_width; ++i) {
      const int v = a.coverage[static_cast<size_t>(j * a.texture_width + i)];
      // Fully inked texels are counted inside the glyph, and any nonzero value in the power-of-two
      // padding counts as an error.
      if (i < a.width && j < a.rows) inked += v == 255;
      else outside += v != 0;
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(outside, 0);
  // The apex of an 'A' is at the top: the top row has less ink than the bottom row.
  auto row_ink = [&](int j) {
    int sum = 0;
    for (int i = 0; i < a.width; ++i) sum += a.coverage[static_cast<size_t>(j * a.texture_width + i)];
    return sum;
  };
  // Row 0 is the glyph's top, so coverage is stored top row first.
  EXPECT_LT(row_ink(0), row_ink(a.rows - 1));

  // The texels come two bytes per coverage value; with 255 passed the first byte is that constant,
  // and with no argument it equals the coverage.
  const std::vector<std::uint8_t> texels = a.luminance_alpha(255);
  ASSERT_EQ(texels.size(), 2 * a.coverage.size());
  EXPECT_EQ(texels[0], 255);
  EXPECT_EQ(a.luminance_alpha()[0], a.coverage[0]);

  const GlyphImage space = rasterise_glyph(font.face(), ' ');
  // A space has no ink but still gets a 1 x 1 texture and a positive advance.
  EXPECT_EQ(space.width, 0);
  EXPECT_EQ(space.texture_width, 1);
  EXPECT_EQ(space.coverage.size(), 1u);
  EXPECT_GT(space.advance, 0.0f);
}

TEST(Glyph, DamagedOrOversizedFontsFailWithAMessage) {
  FontFace font;
  EXPECT_EQ(font.open_memory("junk", 4, 36), "FT_New_Face failed (there is probably a problem with your font file)");
  // A failed open leaves no face behind.
  EXPECT_EQ(font.face(), nullptr);
  // A zero size and a huge size are both refused by FT_Set_Char_Size, with a message of their own.
  EXPECT_EQ(font.open_file(TEST_FONT, 0.0f), "FT_Set_Char_Size failed");
  EXPECT_EQ(font.open_file(TEST_FONT, 1e9f), "FT_Set_Char_Size failed");

  // A glyph far larger than any texture is refused before it is rendered; without the bound the
  // outline becomes a bitmap of tens of thousands of pixels a side.
  ASSERT_EQ(font.open_file(TEST_FONT, 36), "");
  // FT_Matrix values are 16.16 fixed point, so 0x10000 is 1.0 and this scales glyphs 300 times
  // both ways.
  FT_Matrix huge = {0x10000L * 300, 0, 0, 0x10000L * 300};
  FT_Set_Transform(font.face(), &huge, nullptr);
  EXPECT_EQ(glyph_error(font.face(), 'W'), "glyph too large");
  // Scaling only across by 40 is refused as well, so the bound applies to each dimension on its
  // own.
  FT_Matrix wide = {0x10000L * 40, 0, 0, 0x10000L};
  FT_Set_Transform(font.face(), &wide, nullptr);
  EXPECT_EQ(glyph_error(font.face(), 'W'), "glyph too large");
  // A null matrix restores the identity transform, and the same glyph renders again.
  FT_Set_Transform(font.face(), nullptr, nullptr);
  EXPECT_EQ(glyph_error(font.face(), 'W'), "no error");
}
