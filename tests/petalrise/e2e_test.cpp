// The petalrise program under Xvfb with real X input, on 4:3 and 2:1 screens, from run folders
// made for the test: plain coloured pictures (a four-colour title slide, a one-colour sky), the
// game's font and a sine as the music. The full-screen mode is unavailable there, so the program
// fills the screen with a window instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "game/petal_resources.h"
#include "harness.h"

// Xlib after GoogleTest: its macros would break GoogleTest's templates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

namespace fs = std::filesystem;
using e2e::Capture;
using e2e::Rgb;

constexpr double SHOW_TIMEOUT_S = 60.0;
constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255};
constexpr Rgb SKY{200, 120, 40};  // the test's play background
constexpr int FLICKER_TOLERANCE = 20;  // the slide flickers by up to 4 %, the sky by 8 %

std::uint32_t packed(Rgb c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | 0xFF;
}

// build/run/<name>/ holding a copy of the program as <name> and the test's resources.
std::string make_run_folder(const std::string& name, bool damaged) {
  const fs::path run = fs::path(PETAL_RUN_DIR);
  const fs::path dir = run / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "res/images");
  fs::create_directories(dir / "res/fonts");
  fs::create_directories(dir / "res/audio");
  fs::copy_file(run / "petalrise/petalrise", dir / name);
  const std::string images = (dir / "res/images/").string();
  // Every picture see-through at first (vine leaves, kids, scenery, the HUD bar), so the sky
  // shows; the slide and the skies are written over below.
  for (const ResourceFile& file : petal_files::ALL) {
    if (file.kind != ResourceKind::PICTURE) continue;
    petal_test::write_png((dir / file.path).string(), 4, 4, {}, [](int, int) { return 0u; });
  }
  if (damaged) {
    petal_test::write_bytes(images + "slideTitle.png", std::vector<char>(500, '\x42'));
    petal_test::write_bytes((dir / "res/fonts/TCCEB.TTF").string(), std::vector<char>(3000, '\x17'));
  } else {
    petal_test::write_png(images + "slideTitle.png", 64, 48, {}, [](int x, int y) {
      const bool right = x >= 32, bottom = y >= 24;
      return packed(bottom ? (right ? WHITE : BLUE) : (right ? GREEN : RED));
    });
    fs::copy_file(run / "petalrise/res/fonts/TCCEB.TTF", dir / "res/fonts/TCCEB.TTF");
  }
  petal_test::write_png(images + "bg.png", 8, 8, {}, [](int, int) { return packed(SKY); });
  petal_test::write_png(images + "bgEnd.png", 8, 8, {}, [](int, int) { return packed(WHITE); });
  petal_test::write_sine_wav((dir / "res/audio/EL_GIRADOR_SOLAR_loop.ogg").string(), 2.0);
  return name;
}

// The four quadrants of the title slide, sampled at their centres.
bool shows_slide(const Capture& c) {
  if (c.empty()) return false;
  const int w = c.width(), h = c.height();
  return e2e::near(c.at(w / 4, h / 4), RED, FLICKER_TOLERANCE) &&
         e2e::near(c.at(3 * w / 4, h / 4), GREEN, FLICKER_TOLERANCE) &&
         e2e::near(c.at(w / 4, 3 * h / 4), BLUE, FLICKER_TOLERANCE) &&
         e2e::near(c.at(3 * w / 4, 3 * h / 4), WHITE, FLICKER_TOLERANCE);
}

// Play: the sky over most of the screen (rain streaks are thin).
bool shows_sky(const Capture& c) { return !c.empty() && c.fraction_near(SKY, 30) > 0.8; }

// The largest magnitude of the float samples written so far.
float audio_peak(const std::vector<std::uint8_t>& raw) {
  float peak = 0.0f;
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
    float v;
    std::memcpy(&v, &raw[i], 4);
    if (std::isfinite(v)) peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

struct GameRun {
  GameRun(int width, int height, const std::string& folder)
      : x(width, height), program(x, folder, e2e::current_test_name()) {
    if (x.running() && program.started()) window = e2e::wait_for_window(x.connection(), "petalrise", SHOW_TIMEOUT_S);
  }
  e2e::Xvfb x;
  e2e::ProgramRun program;
  e2e::Window window;
};

// Presses or releases a key. A key pressed and released between two frames leaves no press
// behind (the game reads presses once a frame), so the tests hold a key until its effect shows.
bool set_key(const GameRun& r, const char* keysym_name, bool down) {
  Display* display = r.x.connection();
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym_name));
  if (code == 0) return false;
  if (down) r.window.focus();
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XSync(display, False);
  return true;
}

// Holds Esc until the program ends; its exit status.
std::optional<e2e::ExitStatus> quit_with_escape(GameRun& r) {
  if (!set_key(r, "Escape", true)) return std::nullopt;
  const auto status = r.program.wait_exit(SHOW_TIMEOUT_S);
  set_key(r, "Escape", false);
  return status;
}

void save(const Capture& c, const std::string& step) { c.save_png(e2e::shot_path(e2e::current_test_name() + "_" + step)); }

TEST(PetalriseE2E, FillsA4To3ScreenPlaysMusicRestartsAndQuits) {
  GameRun r(1024, 768, make_run_folder("petalrise_e2e_plain", false));
  ASSERT_TRUE(r.window.valid()) << r.program.stderr_text();
  EXPECT_NE(r.program.stderr_text().find("failed to change screen settings"), std::string::npos);
  Capture title = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  save(title, "title");
  ASSERT_TRUE(shows_slide(title)) << "upright four-colour slide";
  const e2e::Rect place = r.window.geometry();
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(place.width, 1024) << "the window fills the screen";
  EXPECT_EQ(place.height, 768);

  r.window.move_to(512, 384);
  r.window.click();
  Capture play = r.window.wait_until(shows_sky, SHOW_TIMEOUT_S);
  save(play, "play");
  ASSERT_TRUE(shows_sky(play));
  EXPECT_GT(play.fraction_near({0, 0, 0}, 200), 0.0) << "rain streaks darken the sky";

  // The music started by the new game reaches the audio output (a 0.25 sine: half scale, volume 0.5).
  float peak = 0.0f;
  for (int i = 0; i < 100 && peak < 0.2f; ++i) {
    e2e::sleep_seconds(0.1);
    peak = audio_peak(r.program.read_file(r.program.audio_path()));
  }
  EXPECT_NEAR(peak, 0.25f, 0.03f);

  ASSERT_TRUE(set_key(r, "r", true));
  Capture again = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  set_key(r, "r", false);
  save(again, "restart");
  EXPECT_TRUE(shows_slide(again)) << "'r' gives the title";

  const auto status = quit_with_escape(r);
  ASSERT_TRUE(status.has_value()) << "Esc ends the program";
  EXPECT_TRUE(status->exited && status->code == 0) << e2e::to_string(*status);
}

TEST(PetalriseE2E, FillsAWideScreenWithTheSlideUpright) {
  GameRun r(1600, 800, make_run_folder("petalrise_e2e_wide", false));
  ASSERT_TRUE(r.window.valid()) << r.program.stderr_text();
  Capture title = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  save(title, "title");
  EXPECT_TRUE(shows_slide(title));
  EXPECT_EQ(title.width(), 1600);
  EXPECT_EQ(title.height(), 800);
  // The slide stretches over the whole width: its quadrant edge sits at the middle.
  EXPECT_TRUE(e2e::near(title.at(800 - 24, 200), RED, FLICKER_TOLERANCE));
  EXPECT_TRUE(e2e::near(title.at(800 + 24, 200), GREEN, FLICKER_TOLERANCE));
  r.window.move_to(800, 400);
  r.window.click();
  EXPECT_TRUE(shows_sky(r.window.wait_until(shows_sky, SHOW_TIMEOUT_S)));
}

TEST(PetalriseE2E, ADamagedSlideAndFontLeaveItRunning) {
  GameRun r(1024, 768, make_run_folder("petalrise_e2e_damaged", true));
  ASSERT_TRUE(r.window.valid()) << r.program.stderr_text();
  // The slide without its picture: a light untextured quad over the grey.
  Capture title = r.window.wait_until([](const Capture& c) {
    return !c.empty() && c.at(512, 384).r > 200;
  }, SHOW_TIMEOUT_S);
  save(title, "title");
  EXPECT_TRUE(r.program.alive());
  e2e::sleep_seconds(0.6);
  r.window.move_to(512, 384);
  r.window.click();
  EXPECT_TRUE(shows_sky(r.window.wait_until(shows_sky, SHOW_TIMEOUT_S)));
  const auto status = quit_with_escape(r);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited && status->code == 0) << e2e::to_string(*status);
}

}  // namespace
