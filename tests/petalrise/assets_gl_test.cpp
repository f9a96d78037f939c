// Pictures and fonts with a real OpenGL context: a window of a private X server (label "e2e").
// PNG fixtures in every layout and damaged ones, the texture cache, and text line spacing read
// back from the frame buffer.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/glyph_font.h"
#include "engine/sprite.h"
#include "harness.h"
#include "fixtures.h"

namespace petal {
namespace {

namespace fs = std::filesystem;
using petal_test::PngLayout;

constexpr int WINDOW = 256;
constexpr const char* SYSTEM_FONT = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";

// One X server and GLUT window for the whole test program, made current on first use.
bool gl_ready() {
  static std::unique_ptr<e2e::Xvfb> server;
  static bool ready = [] {
    server = std::make_unique<e2e::Xvfb>(640, 480);
    if (!server->running()) return false;
    setenv("DISPLAY", server->display_name().c_str(), 1);
    int argc = 1;
    char name[] = "petalrise_gl_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(WINDOW, WINDOW);
    glutCreateWindow("gl tests");
    return true;
  }();
  return ready;
}

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_ready()) << "no X server for the OpenGL tests";
    dir = fs::temp_directory_path() / ("petal_assets_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Level-0 texels of a texture, rows as uploaded.
  static std::vector<std::uint8_t> texels(unsigned texture, int* w, int* h) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, h);
    std::vector<std::uint8_t> out(static_cast<size_t>(*w) * *h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  fs::path dir;
};

// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right, with
// alpha 0x80 on the white one.
std::uint32_t quadrants(int x, int y, int w, int h) {
  const bool right = x >= w / 2, bottom = y >= h / 2;
  if (!bottom) return right ? 0x00FF00FFu : 0xFF0000FFu;
  return right ? 0xFFFFFF80u : 0x0000FFFFu;
}

TEST_F(Assets, EveryPngLayoutBecomesAnUprightRgbaTexture) {
  struct Case {
    const char* name;
    PngLayout layout;
    bool alpha;
  } cases[] = {
      {"rgba.png", {PNG_COLOR_TYPE_RGBA, 8, false}, true},
      {"rgb.png", {PNG_COLOR_TYPE_RGB, 8, false}, false},
      {"palette.png", {PNG_COLOR_TYPE_PALETTE, 8, false}, false},
      {"rgba16.png", {PNG_COLOR_TYPE_RGBA, 16, false}, true},
      {"interlaced.png", {PNG_COLOR_TYPE_RGBA, 8, true}, true},
  };
  constexpr int W = 10, H = 6;
  for (const Case& c : cases) {
    ASSERT_TRUE(petal_test::write_png(path(c.name), W, H, c.layout,
                                      [](int x, int y) { return quadrants(x, y, W, H); }));
    const unsigned texture = load_png_texture(path(c.name));
    ASSERT_NE(texture, 0u) << c.name;
    int w = 0, h = 0;
    const auto t = texels(texture, &w, &h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    auto at = [&](int x, int y) { return std::vector<int>(t.begin() + (y * W + x) * 4, t.begin() + (y * W + x) * 4 + 4); };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255})) << c.name << ": row 0 is the picture's top";
    EXPECT_EQ(at(W - 1, 0), (std::vector<int>{0, 255, 0, 255})) << c.name;
    EXPECT_EQ(at(0, H - 1), (std::vector<int>{0, 0, 255, 255})) << c.name;
    EXPECT_EQ(at(W - 1, H - 1)[3], c.alpha ? 0x80 : 255) << c.name << ": file alpha kept, none is opaque";

    GLint wrap = 0, min_filter = 0, mag_filter = 0, level1 = 0, last_level = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &last_level);
    EXPECT_EQ(wrap, GL_CLAMP);
    EXPECT_EQ(min_filter, GL_LINEAR);
    EXPECT_EQ(mag_filter, GL_LINEAR);
    EXPECT_EQ(level1, W / 2) << "mipmap levels uploaded";
    EXPECT_EQ(last_level, 1);
  }
  // Grey: every channel the grey value.
  ASSERT_TRUE(petal_test::write_png(path("grey.png"), 2, 2, {PNG_COLOR_TYPE_GRAY, 8, false},
                                    [](int, int) { return 0x40000000u; }));
  int w = 0, h = 0;
  const auto grey = texels(load_png_texture(path("grey.png")), &w, &h);
  EXPECT_EQ(std::vector<int>(grey.begin(), grey.begin() + 4), (std::vector<int>{0x40, 0x40, 0x40, 255}));
}

TEST_F(Assets, DamagedOrOversizedFilesGiveTextureZero) {
  ASSERT_TRUE(petal_test::write_png(path("good.png"), 16, 16, {}, [](int x, int) { return x * 0x10101000u + 0xFF; }));
  const auto good = petal_test::read_bytes(path("good.png"));
  ASSERT_GT(good.size(), 60u);

  auto truncated = good;
  truncated.resize(good.size() / 2);
  petal_test::write_bytes(path("truncated.png"), truncated);
  auto bad_crc = good;
  bad_crc[good.size() - 20] ^= 0x55;  // inside the image data: its chunk's CRC no longer matches
  petal_test::write_bytes(path("crc.png"), bad_crc);
  petal_test::write_bytes(path("text.png"), std::vector<char>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  petal_test::write_bytes(path("empty.png"), {});
  // A header that claims 40000 x 40000 pixels, far above any texture size.
  auto huge = good;
  const unsigned char side[4] = {0x00, 0x00, 0x9C, 0x40};
  for (int i = 0; i < 4; ++i) huge[16 + i] = huge[20 + i] = static_cast<char>(side[i]);
  const std::uint32_t crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(&huge[12]), 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  petal_test::write_bytes(path("huge.png"), huge);

  // A whole picture one texel wider than the largest texture.
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  ASSERT_TRUE(petal_test::write_png(path("wide.png"), max_side + 1, 1, {}, [](int, int) { return 0xFFFFFFFFu; }));

  for (const char* name : {"truncated.png", "crc.png", "text.png", "empty.png", "huge.png", "wide.png", "missing.png"})
    EXPECT_EQ(load_png_texture(path(name)), 0u) << name;
  EXPECT_NE(load_png_texture(path("good.png")), 0u);
}

TEST_F(Assets, OneTexturePerNameAndOnlyPngNames) {
  ASSERT_TRUE(petal_test::write_png(path("a.png"), 4, 4, {}, [](int, int) { return 0xFFFFFFFFu; }));
  fs::copy_file(path("a.png"), path("b.PNG"));
  fs::copy_file(path("a.png"), path("c.jpg"));
  const size_t entries = TextureCache::instance()->entries().size();
  const SpriteRef first = load_sprite(path("a.png"));
  const SpriteRef second = load_sprite(path("a.png"));
  EXPECT_NE(first.texture, 0u);
  EXPECT_EQ(first.texture, second.texture);
  EXPECT_EQ(first.list, second.list);  // the one shared quad
  EXPECT_NE(get_texture(path("b.PNG")), 0u) << "the extension is compared ignoring case";
  EXPECT_EQ(get_texture(path("c.jpg")), 0u);
  EXPECT_EQ(get_texture(path("later.png")), 0u);
  fs::copy_file(path("a.png"), path("later.png"));
  EXPECT_EQ(get_texture(path("later.png")), 0u) << "a failed name is cached, not retried";
  EXPECT_EQ(TextureCache::instance()->entries().size(), entries + 4);
}

// A frame for drawing sprites: cleared to dark blue, identity matrices, texturing and blending on.
void begin_sprite_frame() {
  glViewport(0, 0, WINDOW, WINDOW);
  glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Ends it: blending, the alpha test and texturing off, the clear colour black again; the back
// buffer's pixels (RGBA, rows bottom first).
std::vector<std::uint8_t> end_sprite_frame() {
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glClearColor(0, 0, 0, 1);
  std::vector<std::uint8_t> px(WINDOW * WINDOW * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, WINDOW, WINDOW, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// A picture loaded trimmed draws the pixels of the whole quad under the game's alpha test, turned
// and scaled, and one bounded nearly so; an opaque picture keeps the shared quad and is marked
// opaque.
TEST_F(Assets, TrimmedSpritesDrawTheWholeQuadsPixels) {
  // A soft blob off the centre on a transparent field, and an opaque picture.
  const auto blob = [](int x, int y) {
    const int dx = x - 20, dy = y - 26;
    const int a = std::max(0, 255 - (dx * dx + dy * dy) * 3);
    return (static_cast<std::uint32_t>(x * 4) << 24) | (0x80u << 16) | (static_cast<std::uint32_t>(y * 4) << 8) |
           static_cast<std::uint32_t>(a);
  };
  for (const char* name : {"whole.png", "trimmed.png", "bounded.png"})
    ASSERT_TRUE(petal_test::write_png(path(name), 64, 64, {}, blob));
  ASSERT_TRUE(petal_test::write_png(path("opaque.png"), 8, 8, {}, [](int, int) { return 0x102030FFu; }));
  const SpriteRef whole = load_sprite(path("whole.png"));
  const SpriteRef trimmed = load_sprite(path("trimmed.png"), SpriteShape::TRIMMED);
  const SpriteRef bounded = load_sprite(path("bounded.png"), SpriteShape::BOUNDED);
  const SpriteRef opaque = load_sprite(path("opaque.png"), SpriteShape::TRIMMED);
  EXPECT_NE(trimmed.list, whole.list);
  EXPECT_NE(bounded.list, whole.list);
  EXPECT_EQ(opaque.list, whole.list);
  EXPECT_TRUE(opaque.opaque);
  EXPECT_FALSE(whole.opaque);

  const auto draw = [](const SpriteRef& sprite) {
    begin_sprite_frame();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glColor4f(1, 1, 1, 1);
    glRotatef(33.0f, 0, 0, 1);
    glScalef(1.7f, 1.3f, 1.0f);
    sprite.draw();
    return end_sprite_frame();
  };
  const std::vector<std::uint8_t> expected = draw(whole);
  EXPECT_TRUE(draw(trimmed) == expected);
  // The rectangle's two triangles split it along another diagonal than the whole quad's: the
  // texture coordinates there interpolate a rounding apart, one level at most in a few pixels.
  const std::vector<std::uint8_t> rectangle = draw(bounded);
  int differing = 0, largest = 0;
  for (size_t i = 0; i < rectangle.size(); ++i) {
    const int d = std::abs(rectangle[i] - expected[i]);
    differing += d != 0;
    largest = std::max(largest, d);
  }
  EXPECT_LE(largest, 1);
  EXPECT_LE(differing, 16);
}

// Quads put in one draw land where the matrix calls and the quad list put them, turned, scaled
// and moved, with the picture's texels; a missing picture draws them untextured in the current
// colour and leaves texturing on as it found it.
TEST_F(Assets, QuadsInOneDrawMatchTheQuadListUnderItsMatrix) {
  ASSERT_TRUE(petal_test::write_png(path("petal.png"), 16, 8, {}, [](int x, int y) {
    return (static_cast<std::uint32_t>(x * 16) << 24) | (static_cast<std::uint32_t>(y * 32) << 16) | 0x4000u |
           static_cast<std::uint32_t>(x == 0 ? 0 : 200);
  }));
  const SpriteRef picture = load_sprite(path("petal.png"));
  const SpriteRef missing = load_sprite(path("no_such_picture.png"));
  ASSERT_NE(picture.texture, 0u);
  ASSERT_EQ(missing.texture, 0u);
  struct Place {
    float x, y, degrees, w, h;
  };
  const Place places[] = {{-0.3f, 0.2f, 33.0f, 0.9f, 0.4f}, {0.35f, -0.25f, -120.0f, 0.5f, 0.3f}, {0.1f, 0.1f, 0.0f, 0.3f, 0.6f}};
  const auto frame = [](auto draw) {
    begin_sprite_frame();
    glColor4f(0.9f, 0.8f, 0.7f, 1.0f);
    draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing left on";
    return end_sprite_frame();
  };
  for (const SpriteRef* sprite : {&picture, &missing}) {
    const std::vector<std::uint8_t> by_matrix = frame([&] {
      for (const Place& p : places) {
        glPushMatrix();
        glTranslatef(p.x, p.y, 0.0f);
        glRotatef(p.degrees, 0.0f, 0.0f, 1.0f);
        glScalef(p.w, p.h, 0.0f);
        sprite->draw();
        glPopMatrix();
      }
    });
    const std::vector<std::uint8_t> in_one_draw = frame([&] {
      sprite->draw_quads([&] {
        for (const Place& p : places) put_unit_quad(QuadPlace{}.translated(p.x, p.y).rotated(p.degrees).scaled(p.w, p.h));
      });
    });
    // The corners are worked out in another order of rounding: a pixel centre on an edge may fall
    // the other way, and the texture coordinates interpolate a level apart at most elsewhere.
    int differing = 0, off_by_more = 0;
    for (size_t i = 0; i < by_matrix.size(); ++i) {
      const int d = std::abs(by_matrix[i] - in_one_draw[i]);
      differing += d != 0;
      off_by_more += d > 1;
    }
    EXPECT_LE(differing, 24) << (sprite == &missing ? "missing" : "picture");
    EXPECT_LE(off_by_more, 8) << (sprite == &missing ? "missing" : "picture");
  }
}

// Rows of the back buffer holding any ink (non-black pixels).
std::vector<int> inked_rows() {
  std::vector<std::uint8_t> px(WINDOW * WINDOW * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, WINDOW, WINDOW, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  std::vector<int> rows;
  for (int y = 0; y < WINDOW; ++y) {
    for (int x = 0; x < WINDOW; ++x) {
      if (px[(y * WINDOW + x) * 4] > 128) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST_F(Assets, FontsLoadByIndexAndTwoNewlinesPrintThreeLines) {
  petal_test::write_bytes(path("broken.ttf"), std::vector<char>(2000, '\x17'));
  const int registered = FontRegistry::instance()->size();
  EXPECT_EQ(load_font(20, path("missing.ttf").c_str()), -1);
  EXPECT_EQ(load_font(20, path("broken.ttf").c_str()), -1);
  EXPECT_EQ(FontRegistry::instance()->size(), registered);
  const int index = load_font(20, SYSTEM_FONT);
  ASSERT_EQ(index, registered);
  const GlyphFont* font = FontRegistry::instance()->at(index);
  ASSERT_TRUE(font && font->loaded);
  EXPECT_EQ(FontRegistry::instance()->at(index + 1), nullptr);

  glViewport(0, 0, WINDOW, WINDOW);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, WINDOW, 0, WINDOW, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  glTranslatef(100, 200, 0);
  print_lines(*font, "I\nI\nI");
  const std::vector<int> rows = inked_rows();
  // Three bands of ink, each line 20 / 0.63 pixels below the one before.
  std::vector<int> band_tops;
  for (size_t i = 0; i < rows.size(); ++i)
    if (i == 0 || rows[i] != rows[i - 1] + 1) band_tops.push_back(rows[i]);
  ASSERT_EQ(band_tops.size(), 3u);
  EXPECT_NEAR(band_tops[1] - band_tops[0], 20 / 0.63, 1.01);
  EXPECT_NEAR(band_tops[2] - band_tops[1], 20 / 0.63, 1.01);

  // print_text scales one font height to one unit; a bad index or null format draws nothing.
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(100, 100, 0);
  glScalef(40, 40, 1);
  print_text(index + 5, "%d", 7);
  print_text(index, nullptr);
  EXPECT_TRUE(inked_rows().empty());
  print_text(index, "I");
  const std::vector<int> one = inked_rows();
  ASSERT_FALSE(one.empty());
  EXPECT_GT(one.back() - one.front(), 20);  // a 40-unit-high text, not 20 pixels
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

}  // namespace
}  // namespace petal
