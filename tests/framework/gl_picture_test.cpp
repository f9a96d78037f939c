// The GL half of the pictures on a real context (Mesa under a private Xvfb): every draw pass
// leaves the GL state as it found it, textures are uploaded once with the wrap asked for, and the
// backdrop's opaque pass gives the same pixels as the sprite pass, sampled at the nearest texel
// where its texels land one to one on the pixels.
#include <dlfcn.h>
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game_config.h"
#include "harness.h"
#include "particle_ring.h"
#include "sprite.h"
#include "sprite_atlas.h"
#include "texel_exact.h"
#include "tga_writer.h"
#include "world.h"

namespace {

constexpr int SIZE = 64;  // window and viewport, pixels

std::string write_picture(const std::string& name, const tga_writer::Picture& pic) {
  const std::string path = testing::TempDir() + name;
  tga_writer::write_file(path, tga_writer::encode(pic, {2, 32, false}));
  return path;
}

// The state a pass may touch, read back from GL.
struct GlSnapshot {
  std::array<GLboolean, 5> enabled{};
  std::array<GLfloat, 4> color{};
  GLint blend_src = 0, blend_dst = 0, alpha_func = 0, env_mode = 0, texture = 0;
  GLfloat alpha_ref = 0;

  static GlSnapshot take() {
    GlSnapshot s;
    const GLenum caps[] = {GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_CULL_FACE};
    for (size_t i = 0; i < s.enabled.size(); ++i) s.enabled[i] = glIsEnabled(caps[i]);
    glGetFloatv(GL_CURRENT_COLOR, s.color.data());
    glGetIntegerv(GL_BLEND_SRC, &s.blend_src);
    glGetIntegerv(GL_BLEND_DST, &s.blend_dst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alpha_func);
    glGetFloatv(GL_ALPHA_TEST_REF, &s.alpha_ref);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.env_mode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    return s;
  }
  bool operator==(const GlSnapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GlSnapshot& s) {
  out << "enabled";
  for (GLboolean e : s.enabled) out << ' ' << int(e);
  out << " colour";
  for (GLfloat c : s.color) out << ' ' << c;
  return out << " blend " << s.blend_src << ' ' << s.blend_dst << " alpha " << s.alpha_func << ' ' << s.alpha_ref
             << " env " << s.env_mode << " texture " << s.texture;
}

std::vector<uint8_t> read_pixels() {
  std::vector<uint8_t> rgba(SIZE * SIZE * 4);
  glFinish();
  glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// What `draw` leaves over a green clear colour (something for a backdrop's rim to blend over).
std::vector<uint8_t> pixels_over_green(const std::function<void()>& draw) {
  glClearColor(0.2f, 0.7f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
  draw();
  return read_pixels();
}

// The picture at `path` as the world's backdrop over the unit quad, at full alpha.
World* backdrop_world(const std::string& path) {
  World* world = World::instance();
  world->set_bounds(0.5, 0.5, -0.5, -0.5);
  world->background_z = 0.0f;
  world->background_alpha = 1.0f;
  world->load_pictures(path.c_str(), path.c_str(), path.c_str());
  return world;
}

// A whole picture's list through the sprite pass at `alpha`.
void draw_through_sprite_pass(unsigned list, float alpha) {
  const SpritePass pass;
  glColor4f(1, 1, 1, alpha);
  glCallList(list);
}

// The texture's filters are the linear ones it was made with.
void expect_linear_filters(unsigned texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint min_filter = 0, mag_filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(min_filter, GL_LINEAR);
  EXPECT_EQ(mag_filter, GL_LINEAR);
}

class GlPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Mesa's software driver keeps memory it never frees. Kept loaded to the end, its blocks
    // carry its name, so the leak checker's suppression of it (tests/lsan.supp) matches.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    server_ = std::make_unique<e2e::Xvfb>(256, 256);
    ASSERT_TRUE(server_->running()) << server_->error();
    setenv("DISPLAY", server_->display_name().c_str(), 1);
    int argc = 1;
    char name[] = "gl_picture_test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(SIZE, SIZE);
    glutCreateWindow("gl pictures");
  }

  void SetUp() override {
    ASSERT_TRUE(server_ && server_->running());
    glViewport(0, 0, SIZE, SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);  // the unit quad fills the viewport
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  static std::unique_ptr<e2e::Xvfb> server_;
};

std::unique_ptr<e2e::Xvfb> GlPictures::server_;

}  // namespace

TEST_F(GlPictures, EveryPassLeavesTheStateAsItFoundIt) {
  tga_writer::Picture pic(4, 4);
  pic.fill_rect(0, 0, 4, 2, 10, 20, 30, 128);
  const std::string path = write_picture("guard.tga", pic);
  World* world = World::instance();
  world->set_bounds(0.5, 0.5, -0.5, -0.5);
  world->load_pictures(path.c_str(), path.c_str(), path.c_str());
  EXPECT_FALSE(world->background_opaque);  // half of it has alpha 128
  ParticleRing ring(4);
  ring.set_sprite(path.c_str());
  for (int i = 0; i < 4; ++i) ring.emit_one();
  const unsigned list = make_sprite_quad(path.c_str());

  const struct {
    const char* name;
    void (*draw)(unsigned list, ParticleRing& ring);
  } passes[] = {
      {"sprite pass", [](unsigned l, ParticleRing&) {
         const SpritePass pass;
         glDisable(GL_DEPTH_TEST);
         glColor4f(1, 0, 1, 0.5f);
         glCallList(l);
       }},
      {"opaque picture", [](unsigned l, ParticleRing&) { draw_opaque_quad(l, 0, 0, 0, 1, 1); }},
      {"translucent backdrop", [](unsigned, ParticleRing&) { World::instance()->draw_background(); }},
      {"title", [](unsigned, ParticleRing&) { World::instance()->draw_title(); }},
      {"particle ring", [](unsigned, ParticleRing& r) { r.draw(); }},
  };
  // An unusual state before each pass, so a pass that resets instead of restoring shows.
  for (const auto& p : passes) {
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LESS, 0.25f);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    glBindTexture(GL_TEXTURE_2D, 0);
    const GlSnapshot before = GlSnapshot::take();
    p.draw(list, ring);
    const GlSnapshot after = GlSnapshot::take();
    EXPECT_TRUE(after == before) << p.name << "\n before: " << before << "\n after:  " << after;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << p.name;
  }
}

TEST_F(GlPictures, EachPictureIsDecodedAndUploadedOnce) {
  GameConfig config;
  config.tga_console_messages = true;
  set_game_config(config);
  tga_writer::Picture pic(2, 2);
  const std::string path = write_picture("once.tga", pic);
  const std::string missing = testing::TempDir() + "no_such_picture.tga";

  testing::internal::CaptureStdout();
  const Sprite first = load_sprite(path.c_str());
  const Sprite second = load_sprite(path.c_str());
  const unsigned texture = load_tga_texture(path.c_str());
  const unsigned failed = load_tga_texture(missing.c_str());
  const Sprite failed_again = load_sprite(missing.c_str());
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_NE(first.texture, 0u);
  EXPECT_EQ(second.texture, first.texture);
  EXPECT_EQ(texture, first.texture);
  EXPECT_NE(second.list, first.list);  // each sprite its own list over the shared texture
  EXPECT_EQ(failed, 0u);
  EXPECT_EQ(failed_again.texture, 0u);
  EXPECT_EQ(out, "\nLoading texture " + path + "...2x2:4\nLoading texture " + missing +
                     "...Error: Cannot read file.");
  set_game_config(GameConfig{});
}

TEST_F(GlPictures, UploadKeepsTheBindingAndSetsTheWrapAskedFor) {
  const std::vector<uint8_t> rgba(8 * 4 * 4, 200);
  const struct {
    TextureOptions options;
    GLint wrap;
    GLint level1_width;
  } cases[] = {
      {{}, GL_REPEAT, 0},
      {FULL_WINDOW_PICTURE, GL_CLAMP_TO_EDGE, 0},
      {{TextureWrap::REPEAT, true}, GL_REPEAT, 4},
  };
  for (const auto& c : cases) {
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    const unsigned texture = upload_texture(rgba.data(), 8, 4, c.options);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(other));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint wrap_s = 0, wrap_t = 0, width = 0, level1 = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(wrap_s, c.wrap);
    EXPECT_EQ(wrap_t, c.wrap);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(level1, c.level1_width);  // mipmaps from the picture's own size
  }
  EXPECT_EQ(upload_texture(rgba.data(), 0, 4), 0u);
}

TEST_F(GlPictures, OpaqueBackdropGivesTheSpritePassPixelsWithoutWrappingTheEdges) {
  // Sky above ground, each half a different noise, so a filter or blend difference shows.
  tga_writer::Picture pic(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t n = static_cast<uint8_t>((x * 37 + y * 91) % 64);
      if (y < 8) pic.set(x, y, n, static_cast<uint8_t>(100 + n), 230);
      else pic.set(x, y, static_cast<uint8_t>(40 + n), 160, n);
    }
  const std::string path = write_picture("backdrop.tga", pic);
  World* world = World::instance();
  world->set_bounds(0.5, 0.5, -0.5, -0.5);
  world->background_z = 0.0f;
  world->background_alpha = 1.0f;
  world->load_pictures(path.c_str(), path.c_str(), path.c_str());
  ASSERT_TRUE(world->background_opaque);

  world->draw_background();
  const std::vector<uint8_t> opaque = read_pixels();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world->background_opaque = false;  // through the sprite pass instead
  world->draw_background();
  const std::vector<uint8_t> blended = read_pixels();
  world->background_opaque = true;
  EXPECT_TRUE(opaque == blended);

  // The bottom row of the window is ground only: no sky pulled in from the opposite edge.
  for (int x = 0; x < SIZE; ++x) {
    const uint8_t* p = &opaque[static_cast<size_t>(x) * 4];
    EXPECT_EQ(p[1], 160) << "column " << x;
    EXPECT_LT(p[2], 64) << "column " << x;
  }
}

// A translucent backdrop with an opaque middle: its opaque parts, drawn unblended, and the rest
// through the sprite pass give the pixels of the whole picture through the sprite pass, over
// what was drawn before it.
TEST_F(GlPictures, TranslucentBackdropDrawsItsOpaquePartsApart) {
  constexpr int N = 128;  // bands of 32 rows, drawn smaller than the picture: seams between texels
  tga_writer::Picture pic(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const uint8_t n = static_cast<uint8_t>((x * 37 + y * 91) % 64);
      const bool middle = x >= 20 && x < 100 && y >= 10 && y < 120;
      const bool rim = x >= 10 && x < 110 && y >= 5;
      pic.set(x, y, static_cast<uint8_t>(100 + n), n, static_cast<uint8_t>(2 * y), middle ? 255 : rim ? 120 : 0);
    }
  pic.set(60, 60, 0, 0, 0, 200);  // a translucent texel in the middle
  const std::string path = write_picture("translucent_backdrop.tga", pic);
  World* world = backdrop_world(path);
  ASSERT_FALSE(world->background_opaque);
  ASSERT_NE(world->background_opaque_list, 0u);
  const Sprite whole = load_sprite(path.c_str(), FULL_WINDOW_PICTURE);
  const auto draw = pixels_over_green;
  const std::vector<uint8_t> apart = draw([world] { world->draw_background(); });
  const std::vector<uint8_t> blended = draw([&whole] { draw_through_sprite_pass(whole.list, 1); });
  int differing = 0, under = 0;
  for (size_t i = 0; i < apart.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) differing += std::abs(apart[i + c] - blended[i + c]) > 1;
    under += blended[i + 1] == 178;  // the clear colour's green: where nothing shows
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(under, 0);
  world->background_alpha = 0.5f;  // at a lower alpha every part blends
  const std::vector<uint8_t> faded = draw([world] { world->draw_background(); });
  world->background_alpha = 1.0f;
  const std::vector<uint8_t> faded_whole = draw([&whole] { draw_through_sprite_pass(whole.list, 0.5f); });
  differing = 0;
  for (size_t i = 0; i < faded.size(); ++i) differing += std::abs(faded[i] - faded_whole[i]) > 1;
  EXPECT_EQ(differing, 0);
}

// A translucent backdrop whose texels land one to one on the pixels, its opaque parts apart and the
// rest sampled at the nearest texel: the pixels of the whole picture through the sprite pass, and
// the texture keeps its linear filters.
TEST_F(GlPictures, TranslucentBackdropOnExactPixelsGivesTheSpritePassPixels) {
  tga_writer::Picture pic(SIZE, SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const bool solid = y >= SIZE / 2 - 1, hole = x >= 52 && x < 58 && y >= 40 && y < 56;  // the lower band opaque
      const auto alpha = static_cast<uint8_t>(hole ? 0 : solid ? 255 : (x * 29 + y * 3) % 256);
      pic.set(x, y, static_cast<uint8_t>(x * 97 + y * 13), static_cast<uint8_t>(x * y * 7), static_cast<uint8_t>(y * 53),
              alpha);
    }
  const std::string path = write_picture("exact_translucent_backdrop.tga", pic);
  World* world = backdrop_world(path);
  ASSERT_NE(world->background_opaque_list, 0u);
  const Sprite whole = load_sprite(path.c_str(), FULL_WINDOW_PICTURE);
  for (const float scale : {1.0f, 1.03f}) {  // texel for pixel, then between pixels: filtered
    const auto draw = [scale](const std::function<void()>& backdrop) {
      return pixels_over_green([&] {
        glPushMatrix();
        glScalef(scale, scale, 1);
        backdrop();
        glPopMatrix();
      });
    };
    const std::vector<uint8_t> apart = draw([world] { world->draw_background(); });
    const std::vector<uint8_t> blended = draw([&whole] { draw_through_sprite_pass(whole.list, 1); });
    int differing = 0;
    for (size_t i = 0; i < apart.size(); ++i) differing += std::abs(apart[i] - blended[i]) > 1;
    EXPECT_EQ(differing, 0) << "scaled by " << scale;
  }
  expect_linear_filters(world->background_texture);
}

// A dimmed backdrop over the black clear colour: the opaque pass at that brightness gives what
// blending gives, within one level of rounding; over another clear colour it still blends.
TEST_F(GlPictures, DimmedOpaqueBackdropGivesTheBlendedPixels) {
  constexpr uint8_t GREEN = 200;
  tga_writer::Picture pic(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pic.set(x, y, static_cast<uint8_t>(x * 16 + y), GREEN, static_cast<uint8_t>(255 - y * 9));
  const std::string path = write_picture("dimmed_backdrop.tga", pic);
  World* world = World::instance();
  world->set_bounds(0.5, 0.5, -0.5, -0.5);
  world->background_z = 0.0f;
  world->load_pictures(path.c_str(), path.c_str(), path.c_str());
  ASSERT_TRUE(world->background_opaque);
  // The backdrop as drawn, then as the sprite pass draws it, each over the cleared window.
  const auto draw_both = [world] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world->draw_background();
    const std::vector<uint8_t> drawn = read_pixels();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world->background_opaque = false;
    world->draw_background();
    world->background_opaque = true;
    return std::pair{drawn, read_pixels()};
  };
  const auto largest_difference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
  };
  for (const float alpha : {0.25f, 0.6f}) {
    world->background_alpha = alpha;
    const auto [drawn, blended] = draw_both();
    EXPECT_LE(largest_difference(drawn, blended), 1) << "alpha " << alpha;
    EXPECT_NEAR(drawn[1], GREEN * alpha, 1) << "alpha " << alpha;
  }
  GameConfig grey;
  grey.clear_color[0] = grey.clear_color[1] = grey.clear_color[2] = 0.5f;
  set_game_config(grey);
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  const auto [drawn, blended] = draw_both();
  EXPECT_EQ(largest_difference(drawn, blended), 0);
  EXPECT_NEAR(drawn[1], GREEN * 0.6 + 128 * 0.4, 1);  // the grey mixed in
  set_game_config(GameConfig{});
  glClearColor(0, 0, 0, 1);
  world->background_alpha = 1.0f;
}

TEST_F(GlPictures, TextureOpaqueTellsPicturesWithEveryTexelAtFullAlpha) {
  tga_writer::Picture solid(4, 4), holed(4, 4);
  holed.set(2, 1, 10, 20, 30, 254);
  const unsigned solid_texture = load_tga_texture(write_picture("solid.tga", solid).c_str());
  const unsigned holed_texture = load_tga_texture(write_picture("holed.tga", holed).c_str());
  EXPECT_TRUE(texture_opaque(solid_texture));
  EXPECT_FALSE(texture_opaque(holed_texture));
  EXPECT_FALSE(texture_opaque(0));
  EXPECT_FALSE(texture_opaque(solid_texture + holed_texture + 1000));  // not a picture loaded here
}

TEST_F(GlPictures, BackdropSpritesStandOnTheBackgroundAndSwayWithTheWorldClock) {
  tga_writer::Picture blue(4, 4), red(4, 4);
  blue.fill_rect(0, 0, 4, 4, 0, 0, 255, 255);
  red.fill_rect(0, 0, 4, 4, 255, 0, 0, 255);
  World* world = World::instance();
  world->set_bounds(0.5, 0.5, -0.5, -0.5);
  world->background_alpha = 1.0f;
  const std::string back = write_picture("sway_back.tga", blue);
  world->load_pictures(back.c_str(), back.c_str(), back.c_str());
  // Anchored at its lower left corner, in the lower left quarter of the window.
  const unsigned tree = load_sprite(write_picture("sway_tree.tga", red).c_str(), {}, QuadExtent{0, 1, 0, 1}).list;
  world->backdrop_sprites = {{tree, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f}};

  auto red_at = [](const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * SIZE + x) * 4];
    return p[0] > 200 && p[2] < 50;
  };
  world->sway_clock = 0.0f;  // sin 0: the plain width, half the window
  world->draw_background();
  const std::vector<uint8_t> still = read_pixels();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world->sway_clock = 1.5707964f;  // sin = 1: half as wide again
  world->draw_background();
  const std::vector<uint8_t> swung = read_pixels();
  world->backdrop_sprites.clear();

  EXPECT_TRUE(red_at(still, 20, 10));
  EXPECT_FALSE(red_at(still, 40, 10));
  EXPECT_FALSE(red_at(still, 20, 50)) << "the sprite stands on its bottom edge";
  EXPECT_TRUE(red_at(swung, 40, 10));
  EXPECT_FALSE(red_at(swung, 52, 10));
}

namespace {

// Draws `pic` (saved as `name`) trimmed and whole at each of `angles`, scaled by `scale`: the
// same pixels within one level, and more than `min_shown` pixels drawn at each. `trim` cuts the quad.
void expect_trimmed_like_whole(const std::string& name, const tga_writer::Picture& pic,
                               const std::vector<float>& angles, float scale, int min_shown,
                               const TextureOptions& trim = TRIMMED_SPRITE) {
  const std::string path = write_picture(name, pic);
  const unsigned trimmed = load_sprite(path.c_str(), trim).list;  // first: works the parts out
  const unsigned whole = load_sprite(path.c_str()).list;
  ASSERT_NE(whole, trimmed);
  for (const float angle : angles) {
    const auto draw = [&](unsigned list) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      const SpritePass pass;
      glPushMatrix();
      glRotatef(angle, 0, 0, 1);  // texels land between pixels, filtered
      glScalef(1.3f * scale, 1.1f * scale, 1);
      glCallList(list);
      glPopMatrix();
      return read_pixels();
    };
    const std::vector<uint8_t> expected = draw(whole);
    const std::vector<uint8_t> got = draw(trimmed);
    int shown = 0, differing = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
      shown += expected[i + 1] != 0;
      for (size_t c = 0; c < 3; ++c) differing += std::abs(expected[i + c] - got[i + c]) > 1;
    }
    EXPECT_GT(shown, min_shown) << name << " at " << angle << " degrees";
    EXPECT_EQ(differing, 0) << name << " at " << angle << " degrees";
  }
}

}  // namespace

TEST_F(GlPictures, TrimmedSpriteDrawsTheSamePixelsAsTheWholeQuad) {
  // 100 texels (cells not a whole number of texels), mostly transparent: soft blobs in different
  // cells, one across the left edge so that the repeat pulls it in at the right edge too.
  constexpr int N = 100;
  tga_writer::Picture blobs(N, N);
  blobs.fill_rect(0, 0, N, N, 0, 0, 0, 0);
  const auto blob = [&](int cx, int cy) {
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x)
        blobs.set((x + N) % N, y, static_cast<uint8_t>(x * 29), 200, static_cast<uint8_t>(y * 41),
                  static_cast<uint8_t>(255 - 30 * (std::abs(x - cx) + std::abs(y - cy))));
  };
  blob(23, 11);
  blob(1, 60);
  blob(70, 40);
  ASSERT_GE(visible_parts(blobs.rgba.data(), N, N, TextureWrap::REPEAT).size(), 3u);
  expect_trimmed_like_whole("trimmed.tga", blobs, {17}, 1, 40);

  // A translucent disc: its parts touch band to band with different widths, and the seams
  // between them must leave no pixel out nor draw one twice, however the quad turns.
  constexpr int D = 128;
  tga_writer::Picture disc(D, D);
  disc.fill_rect(0, 0, D, D, 0, 0, 0, 0);
  for (int y = 0; y < D; ++y)
    for (int x = 0; x < D; ++x)
      if ((x - 63.5) * (x - 63.5) + (y - 63.5) * (y - 63.5) < 60.0 * 60.0)
        disc.set(x, y, 90, 200, static_cast<uint8_t>(2 * y), 150);
  ASSERT_GE(visible_parts(disc.rgba.data(), D, D, TextureWrap::REPEAT).size(), 4u);
  std::vector<float> angles;
  for (float a = 0; a < 360; a += 4.3f) angles.push_back(a);
  expect_trimmed_like_whole("disc.tga", disc, angles, 0.9f, 1500);
  expect_trimmed_like_whole("bounded_disc.tga", disc, {17}, 0.9f, 1500, BOUNDED_SPRITE);  // one rectangle
}

// An opaque picture with a different colour in every texel, so any filter difference shows.
static tga_writer::Picture noise_picture(int side) {
  tga_writer::Picture noise(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      noise.set(x, y, static_cast<uint8_t>(x * 97 + y * 13), static_cast<uint8_t>(x * y * 7), static_cast<uint8_t>(y * 53));
  return noise;
}

// Where an opaque picture's texels land one to one on the pixels it is sampled at the nearest
// texel: the linear filter's pixels there (each texel as it is), and anywhere else the linear
// filter itself; the texture keeps its filters.
TEST_F(GlPictures, OpaquePictureOnExactPixelsGivesTheLinearFiltersPixels) {
  const struct {
    const char* name;
    int texels;
    void (*place)();
  } placements[] = {
      {"over the viewport", SIZE, [] {}},
      {"one pixel across", SIZE, [] { glTranslatef(1.0f / SIZE, -3.0f / SIZE, 0); }},
      {"half a pixel across", SIZE, [] { glTranslatef(0.5f / SIZE, 0, 0); }},
      {"a little larger", SIZE, [] { glScalef(1.01f, 1.01f, 1); }},
      {"turned", SIZE, [] { glRotatef(90, 0, 0, 1); }},
      {"flipped", SIZE, [] { glScalef(-1, 1, 1); }},
      {"half the texels", SIZE / 2, [] {}},
  };
  const bool on_pixels[] = {true, true, false, false, false, false, false};
  for (size_t i = 0; i < std::size(placements); ++i) {
    glPushMatrix();
    placements[i].place();
    EXPECT_EQ(unit_quad_on_pixels(placements[i].texels, placements[i].texels), on_pixels[i]) << placements[i].name;
    glPopMatrix();
  }

  const tga_writer::Picture noise = noise_picture(SIZE);
  const Sprite picture = load_sprite(write_picture("exact_pixels.tga", noise).c_str(), FULL_WINDOW_PICTURE);
  ASSERT_NE(picture.texture, 0u);
  const auto draw = [&](float shift, unsigned texture) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_opaque_quad(picture.list, shift, 0, 0, 1, 1, 1.0f, texture);
    return read_pixels();
  };
  const std::vector<uint8_t> exact = draw(0, picture.texture);
  for (int y = 0; y < SIZE; ++y)  // the window's rows bottom-up, the picture's top-down
    for (int x = 0; x < SIZE; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(exact[(static_cast<size_t>(SIZE - 1 - y) * SIZE + x) * 4 + c],
                  noise.rgba[(static_cast<size_t>(y) * SIZE + x) * 4 + c])
            << "texel " << x << ", " << y;
  EXPECT_TRUE(exact == draw(0, 0));
  EXPECT_TRUE(draw(0.5f / SIZE, picture.texture) == draw(0.5f / SIZE, 0));  // between texels: filtered

  expect_linear_filters(picture.texture);
}

// Quads drawn from an atlas in one batch give the pixels of each picture's own bounded list drawn
// one by one with the same matrices and colours, overlapping in the order added, whatever the
// batch's room (a full batch draws itself first); a picture that failed to load draws nothing.
TEST_F(GlPictures, AtlasBatchDrawsWhatTheBoundedListsDraw) {
  // Texels on the left and top edges, so the filter there reads the opposite edges as it repeats.
  tga_writer::Picture edged(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool shows = x < 6 || y < 4 || (x > 12 && x < 24 && y > 10 && y < 26);
      edged.set(x, y, static_cast<uint8_t>(x * 8), static_cast<uint8_t>(255 - y * 7), static_cast<uint8_t>(x * y),
                shows ? static_cast<uint8_t>(60 + (x * 13 + y * 5) % 196) : 0);
    }
  tga_writer::Picture ring(16, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) {
      const int dx = 2 * x - 15, dy = 2 * y - 23;
      const bool on_ring = dx * dx + dy * dy > 80 && dx * dx + dy * dy < 300;
      ring.set(x, y, 250, static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 10), on_ring ? 200 : 0);
    }
  const std::string edged_path = write_picture("atlas_edged.tga", edged);
  const std::string ring_path = write_picture("atlas_ring.tga", ring);
  const std::string missing_path = testing::TempDir() + "atlas_missing.tga";
  const SpriteAtlas atlas = load_sprite_atlas({edged_path.c_str(), missing_path.c_str(), ring_path.c_str()});
  ASSERT_NE(atlas.texture, 0u);
  ASSERT_EQ(atlas.pictures.size(), 3u);
  const unsigned lists[] = {make_bounded_sprite_quad(edged_path.c_str()), make_bounded_sprite_quad(missing_path.c_str()),
                            make_bounded_sprite_quad(ring_path.c_str())};

  struct Quad {
    int picture;
    float x, y, turn, width, height, inner_turn;
    float colour[4];
  };
  const Quad quads[] = {
      {0, -0.1f, 0.05f, 30, 0.7f, 0.6f, 0, {1, 0.5f, 0.5f, 1}},
      {2, 0.1f, -0.05f, -70, 0.5f, 0.5f, 125, {0.5f, 1, 1, 1}},
      {1, 0.02f, 0, 10, 0.5f, 0.4f, 0, {0.9f, 0.8f, 0.3f, 1}},  // failed: an untextured square in its colour
      {0, 0.15f, 0.1f, 200, 0.45f, 0.45f, -10, {1, 1, 1, 0.6f}},
      {2, -0.2f, -0.2f, 0, 0.37f, 0.41f, 0, {1, 1, 1, 0.87f}},
  };
  const auto draw = [](const std::function<void()>& quads_drawn) {
    glClearColor(0.1f, 0.3f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    const SpritePass pass;
    quads_drawn();
    return read_pixels();
  };
  const std::vector<uint8_t> expected = draw([&] {
    for (const Quad& q : quads) {
      glColor4fv(q.colour);
      glPushMatrix();
      glTranslatef(q.x, q.y, 0);
      glRotatef(q.turn, 0, 0, 1);
      glScalef(q.width, q.height, 1);
      glRotatef(q.inner_turn, 0, 0, 1);
      glCallList(lists[q.picture]);
      glPopMatrix();
    }
  });
  int shown = 0;
  for (size_t i = 0; i < expected.size(); i += 4) shown += expected[i] != 25;  // not the clear colour's red
  EXPECT_GT(shown, 1000);
  for (const int room : {1, 2, 8}) {
    const std::vector<uint8_t> batched = draw([&] {
      AtlasBatch batch(room);
      for (const Quad& q : quads) {
        const QuadPlace place =
            QuadPlace{}.translated(q.x, q.y).rotated(q.turn).scaled(q.width, q.height).rotated(q.inner_turn);
        batch.add(atlas, q.picture, place, q.colour);
      }
      batch.flush();
    });
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += std::abs(expected[i] - batched[i]) > 1;
    EXPECT_EQ(differing, 0) << "room for " << room;
  }
}

// An opaque picture stretched over the whole viewport is drawn from its copy at the viewport's
// size: the pixels of the filtered picture blended over what the window held (kept while the copy
// is made), at each viewport size; a quad that does not cover the viewport is drawn as it is.
TEST_F(GlPictures, PictureStretchedOverTheViewportGivesTheFilteredPixels) {
  constexpr int TEXELS = 40;  // drawn larger than it is: filtered between texels
  const tga_writer::Picture noise = noise_picture(TEXELS);
  const Sprite picture = load_sprite(write_picture("stretched.tga", noise).c_str(), FULL_WINDOW_PICTURE);
  ASSERT_NE(picture.texture, 0u);
  // Stripes underneath, then the picture at half opacity over them.
  const auto draw = [&](bool from_copy) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GlStateGuard guard;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    for (int i = 0; i < 8; ++i) {
      glColor3f(i % 2 ? 1.0f : 0.2f, i / 8.0f, 0.5f);
      glRectf(-0.5f + i / 8.0f, -0.5f, -0.5f + (i + 1) / 8.0f, 0.5f);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.9f, 0.9f, 0.9f, 0.5f);
    if (from_copy) {
      call_window_quad_list(picture.list, picture.texture, TEXELS, TEXELS);
    } else {
      glCallList(picture.list);
    }
    return read_pixels();
  };
  const struct {
    const char* name;
    int viewport;
    float shift;
  } cases[] = {
      {"over the viewport", SIZE, 0.0f},
      {"again, from the copy made", SIZE, 0.0f},
      {"over a smaller viewport", SIZE / 2, 0.0f},
      {"half a pixel off the viewport", SIZE, 0.5f / SIZE},
  };
  for (const auto& c : cases) {
    glViewport(0, 0, c.viewport, c.viewport);
    glPushMatrix();
    glTranslatef(c.shift, 0, 0);
    const std::vector<uint8_t> filtered = draw(false);
    EXPECT_TRUE(draw(true) == filtered) << c.name;
    glPopMatrix();
  }
  glViewport(0, 0, SIZE, SIZE);
}
