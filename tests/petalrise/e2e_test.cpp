// The petalrise program under Xvfb with real X input, on 4:3 and 2:1 screens, from run folders
// made for the test: plain coloured pictures (a four-colour title slide, one-colour skies, a
// two-colour energy bar, everything else see-through), the game's font and sines of distinct
// pitches as the music and the weather sounds. The full-screen mode is unavailable there, so the
// program fills the screen with a window instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "game/petal_resources.h"
#include "harness.h"
#include "spectrum.h"

// Xlib after GoogleTest: its macros would break GoogleTest's templates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

namespace fs = std::filesystem;
using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr double SHOW_TIMEOUT_S = 60.0;
constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, BLACK{0, 0, 0};
constexpr Rgb SKY{200, 120, 40};        // the test's play background
constexpr Rgb END_SKY{60, 170, 230};    // and its end background
constexpr Rgb BAR_BACK{30, 60, 200};    // the energy bar's frame
constexpr Rgb BAR_FRONT{250, 210, 0};   // and its fill
constexpr int FLICKER_TOLERANCE = 20;  // the slide flickers by up to 4 %, the sky by 8 %

// The sounds of the sounding run folder: a sine each, at pitches a spectrum tells apart.
struct Tone {
  const char* path;
  double hz;
  double seconds;
};
constexpr double TONE_AMPLITUDE = 0.2;  // low enough that the sum of all never clips
constexpr Tone MUSIC_TONE{petal_files::MUSIC.path, 300.0, 2.0};
constexpr Tone RAIN_TONE{petal_files::LOOP_RAIN.path, 600.0, 1.0};
constexpr Tone SUNNY_TONE{petal_files::LOOP_SUNNY.path, 900.0, 1.0};
constexpr Tone CLAP_TONE{petal_files::CLAP.path, 1200.0, 1.0};

std::uint32_t packed(Rgb c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | 0xFF;
}

// Large enough that the clamped edge texels, which fade to black over half a texel, stay thin.
void write_plain_png(const fs::path& path, Rgb c) {
  petal_test::write_png(path.string(), 64, 64, {}, [c](int, int) { return packed(c); });
}

enum class Folder { PLAIN, SOUNDING, DAMAGED };

// build/run/<name>/ holding a copy of the program as <name> and the test's resources. PLAIN has
// a 440 Hz half-scale sine as the music and no other sound; SOUNDING has the tones above.
std::string make_run_folder(const std::string& name, Folder kind) {
  const fs::path run = fs::path(PETAL_RUN_DIR);
  const fs::path dir = run / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "res/images");
  fs::create_directories(dir / "res/fonts");
  fs::create_directories(dir / "res/audio");
  fs::copy_file(run / "petalrise/petalrise", dir / name);
  const std::string images = (dir / "res/images/").string();
  // Every picture see-through at first (vine leaves, kids, flowers, scenery), so the sky shows;
  // the slide, the skies and the bar are written over below.
  for (const ResourceFile& file : petal_files::ALL) {
    if (file.kind != ResourceKind::PICTURE) continue;
    petal_test::write_png((dir / file.path).string(), 4, 4, {}, [](int, int) { return 0u; });
  }
  if (kind == Folder::DAMAGED) {
    petal_test::write_bytes(images + "slideTitle.png", std::vector<char>(500, '\x42'));
    petal_test::write_bytes((dir / "res/fonts/TCCEB.TTF").string(), std::vector<char>(3000, '\x17'));
  } else {
    petal_test::write_png(images + "slideTitle.png", 64, 48, {}, [](int x, int y) {
      const bool right = x >= 32, bottom = y >= 24;
      return packed(bottom ? (right ? WHITE : BLUE) : (right ? GREEN : RED));
    });
    fs::copy_file(run / "petalrise/res/fonts/TCCEB.TTF", dir / "res/fonts/TCCEB.TTF");
  }
  write_plain_png(dir / petal_files::BACKGROUND.path, SKY);
  write_plain_png(dir / petal_files::BACKGROUND_END.path, END_SKY);
  write_plain_png(dir / petal_files::BAR_BACK.path, BAR_BACK);
  write_plain_png(dir / petal_files::BAR_FRONT.path, BAR_FRONT);
  if (kind == Folder::SOUNDING) {
    for (const Tone& t : {MUSIC_TONE, RAIN_TONE, SUNNY_TONE, CLAP_TONE})
      petal_test::write_sine_wav((dir / t.path).string(), t.seconds, t.hz, TONE_AMPLITUDE);
  } else {
    petal_test::write_sine_wav((dir / petal_files::MUSIC.path).string(), 2.0);
  }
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

// A quick tap of a key: pressed and released at once, so both reach the program between two of
// its frames; the game keeps the press for its next frame.
bool tap_key(const GameRun& r, const char* keysym_name) {
  Display* display = r.x.connection();
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym_name));
  if (code == 0) return false;
  r.window.focus();
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
  return true;
}

// Taps Esc; the program's exit status once it has ended.
std::optional<e2e::ExitStatus> quit_with_escape(GameRun& r) {
  if (!tap_key(r, "Escape")) return std::nullopt;
  return r.program.wait_exit(SHOW_TIMEOUT_S);
}

void save(const Capture& c, const std::string& step) { c.save_png(e2e::shot_path(e2e::current_test_name() + "_" + step)); }

// 'r' gives the title slide again; Esc then ends the program with status 0.
void restart_then_quit(GameRun& r) {
  ASSERT_TRUE(tap_key(r, "r"));
  Capture again = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  save(again, "restart");
  EXPECT_TRUE(shows_slide(again)) << "'r' gives the title";
  const auto status = quit_with_escape(r);
  ASSERT_TRUE(status.has_value()) << "Esc ends the program";
  EXPECT_TRUE(status->exited && status->code == 0) << e2e::to_string(*status);
}

TEST(PetalriseE2E, FillsA4To3ScreenPlaysMusicRestartsAndQuits) {
  GameRun r(1024, 768, make_run_folder("petalrise_e2e_plain", Folder::PLAIN));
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

  restart_then_quit(r);
}

// ---- the whole game on a 2:1 screen ----

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Places on a screen of height h: the world's view is 20 m high at play (the camera 10 m away),
// the HUD 30 units high from the bottom edge.
struct Screen {
  int w, h;
  int metres(double m) const { return static_cast<int>(std::lround(m * h / 20.0)); }
  int hud_x(double u) const { return static_cast<int>(std::lround(u * h / 30.0)); }
  int hud_y(double u) const { return h - static_cast<int>(std::lround(u * h / 30.0)); }
  // The box between HUD points (x0, y0) and (x1, y1), y up.
  Rect hud_box(double x0, double y0, double x1, double y1) const {
    return {hud_x(x0), hud_y(y1), hud_x(x1) - hud_x(x0), hud_y(y0) - hud_y(y1)};
  }
};

// The stem is black on nearly every row of a band from 2.3 to 6.3 m below the pointer at (x, y):
// the head trails a held pointer by about a metre as the view climbs, and the stem tapers to a
// point over its first metres.
bool vine_below(const Screen& s, const Capture& c, int x, int y) {
  if (c.empty()) return false;
  int rows = 0, black = 0;
  for (double m = 2.3; m <= 6.3; m += 0.4, ++rows)
    black += c.fraction_near(BLACK, 45, Rect{x - s.metres(0.7), y + s.metres(m), 2 * s.metres(0.7) + 1, 1}) > 0;
  return black >= rows - 1;
}

// The HUD's parts at the lower left, wherever its drift puts them: a stretch of the bar's fill
// (present while more than a third of the energy is left) and the two labels' black text.
Rect bar_fill_box(const Screen& s) { return s.hud_box(6.0, 1.15, 12.0, 1.55); }
Rect hud_text_box(const Screen& s) { return s.hud_box(1.2, 0.9, 3.6, 3.2); }
bool hud_shows(const Screen& s, const Capture& c) {
  return !c.empty() && c.fraction_near(BAR_FRONT, 30, bar_fill_box(s)) > 0.9 &&
         c.fraction_near(BLACK, 60, hud_text_box(s)) > 0.05;
}

// The summary panel spans HUD x 1.45..18.75, y 14.6..20.5 over its drift, and turns by up to
// 1.6 degrees round the HUD's origin: its core is always covered, these bands never.
Rect panel_core(const Screen& s) { return s.hud_box(2.4, 15.5, 18.0, 19.7); }
std::vector<Rect> around_panel(const Screen& s) {
  return {s.hud_box(20.0, 15.0, 26.0, 20.0), s.hud_box(2.4, 21.6, 18.0, 24.0), s.hud_box(2.4, 11.5, 18.0, 13.6)};
}
bool panel_shows(const Screen& s, const Capture& c) {
  return !c.empty() && c.fraction_near(BLACK, 70, panel_core(s)) > 0.6;
}
bool end_sky_shows(const Screen& s, const Capture& c) {
  if (c.empty()) return false;
  for (const Rect& r : around_panel(s))
    if (c.fraction_near(END_SKY, 30, r) < 0.85) return false;
  return true;
}

// Each tone's level (its sine's amplitude times its volume) per 1024-frame window of the disk
// output, oldest first.
struct Levels {
  double music = 0, rain = 0, sunny = 0, clap = 0;
};
constexpr double PRESENT = 0.03, ABSENT = 0.01;

std::vector<Levels> tone_levels(const std::vector<std::uint8_t>& raw) {
  constexpr int N = SpectrumAnalyzer::SIZE;
  const size_t frames = raw.size() / (2 * sizeof(float));
  std::vector<float> stereo(frames * 2);
  std::memcpy(stereo.data(), raw.data(), stereo.size() * sizeof(float));
  SpectrumAnalyzer analyzer;
  std::vector<float> mono(N), magnitudes(SpectrumAnalyzer::BINS);
  const auto level = [&](const Tone& t) {
    const int k = static_cast<int>(std::lround(t.hz * N / 44100.0));
    return static_cast<double>(std::max({magnitudes[k - 1], magnitudes[k], magnitudes[k + 1]}));
  };
  std::vector<Levels> out;
  for (size_t w = 0; (w + 1) * N <= frames; ++w) {
    for (int i = 0; i < N; ++i) mono[i] = 0.5f * (stereo[2 * (w * N + i)] + stereo[2 * (w * N + i) + 1]);
    analyzer.analyze(mono.data(), magnitudes.data());
    out.push_back({level(MUSIC_TONE), level(RAIN_TONE), level(SUNNY_TONE), level(CLAP_TONE)});
  }
  return out;
}

template <typename Field>
double mean_of(const std::vector<Levels>& v, size_t from, size_t to, Field field) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += v[i].*field;
  return to > from ? sum / static_cast<double>(to - from) : 0.0;
}
template <typename Field>
double max_of(const std::vector<Levels>& v, size_t from, size_t to, Field field) {
  double m = 0;
  for (size_t i = from; i < to; ++i) m = std::max(m, v[i].*field);
  return m;
}
template <typename Field>
std::optional<size_t> first_above(const std::vector<Levels>& v, double threshold, Field field) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].*field > threshold) return i;
  return std::nullopt;
}

constexpr size_t SOUND_WINDOWS_PER_SECOND = 44100 / SpectrumAnalyzer::SIZE;
constexpr size_t TAIL_WINDOWS = 25;  // about 0.6 s
constexpr double RAIN_LEVEL = 0.45 * TONE_AMPLITUDE, SUNNY_LEVEL = TONE_AMPLITUDE;

// The end's weather has played out in the output written so far: the rain gone, the sun loud.
bool end_weather_heard(const std::vector<Levels>& v) {
  if (v.size() < TAIL_WINDOWS) return false;
  const size_t from = v.size() - TAIL_WINDOWS;
  return mean_of(v, from, v.size(), &Levels::rain) < 0.2 * RAIN_LEVEL &&
         mean_of(v, from, v.size(), &Levels::sunny) > 0.75 * SUNNY_LEVEL;
}

TEST(PetalriseE2E, OnAWideScreenTheVineFollowsThePointerSpendsItsEnergyAndTheSunComesOut) {
  const Screen s{1200, 600};
  GameRun r(s.w, s.h, make_run_folder("petalrise_e2e_wide", Folder::SOUNDING));
  ASSERT_TRUE(r.window.valid()) << r.program.stderr_text();
  Capture title = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  save(title, "title");
  ASSERT_TRUE(shows_slide(title)) << "upright four-colour slide";
  EXPECT_EQ(title.width(), s.w) << "the window fills the screen";
  EXPECT_EQ(title.height(), s.h);
  // The slide stretches over the whole width: its quadrant edge sits at the middle.
  EXPECT_TRUE(e2e::near(title.at(s.w / 2 - 24, s.h / 4), RED, FLICKER_TOLERANCE));
  EXPECT_TRUE(e2e::near(title.at(s.w / 2 + 24, s.h / 4), GREEN, FLICKER_TOLERANCE));

  r.window.move_to(s.w / 2, s.h / 2);
  const auto clicked = Clock::now();
  r.window.click();
  // No HUD in the first 15 s of play: the first sky seen past the fade is taken well inside them
  // (the game's clock never runs ahead of the wall's), or the run is too slow to tell.
  const Capture first_sky = r.window.wait_until(shows_sky, SHOW_TIMEOUT_S);
  const double first_sky_s = seconds_since(clicked);
  ASSERT_TRUE(shows_sky(first_sky));
  ASSERT_LT(first_sky_s, 14.0) << "the sky took " << first_sky_s << " s to show: too late to see the HUD hidden";
  EXPECT_LT(first_sky.fraction_near(BAR_FRONT, 30, bar_fill_box(s)), 0.05) << "the bar shows before 15 s";
  EXPECT_LT(first_sky.fraction_near(BAR_BACK, 30, bar_fill_box(s)), 0.05);

  // Held on the right, then on the left: the stem grows up under the pointer. 0.3 of the width
  // from the middle is 12 m on this screen (8 m if the pointer were mapped as on 4:3).
  const int row = s.h * 35 / 100;
  r.window.move_to(s.w * 8 / 10, row);
  r.window.press(1);
  for (const int x : {s.w * 8 / 10, s.w * 2 / 10}) {
    r.window.move_to(x, row);
    const Capture c = r.window.wait_until([&](const Capture& c) { return vine_below(s, c, x, row); }, SHOW_TIMEOUT_S);
    save(c, "vine_at_" + std::to_string(x));
    ASSERT_TRUE(vine_below(s, c, x, row)) << "the vine under the pointer at x " << x;
  }
  // The HUD fades in at 15 s of play; the pointer on the right keeps the vine out of its way.
  r.window.move_to(s.w * 8 / 10, row);
  const Capture hud = r.window.wait_until([&](const Capture& c) { return hud_shows(s, c); }, SHOW_TIMEOUT_S);
  save(hud, "hud");
  ASSERT_TRUE(hud_shows(s, hud)) << "the energy bar and its labels at the lower left";

  // Wide sweeps along the bottom spend the energy: the head covers 1.7 of its gap per second, so
  // it grows about 30 m/s; the summary panel stands when the energy is gone.
  const auto sweep_start = Clock::now();
  const int sweep_row = s.h * 92 / 100;
  Capture swept;
  for (bool right = true; seconds_since(sweep_start) < 4 * SHOW_TIMEOUT_S; right = !right) {
    r.window.move_to(right ? s.w * 96 / 100 : s.w * 4 / 100, sweep_row);
    e2e::sleep_seconds(0.3);
    swept = r.window.capture();
    if (panel_shows(s, swept)) break;
  }
  const double sweep_s = seconds_since(sweep_start);
  r.window.release(1);
  save(swept, "energy_spent");
  ASSERT_TRUE(panel_shows(s, swept)) << "no summary after " << sweep_s << " s of sweeping";
  std::printf("the sweeps spent the energy in %.1f s\n", sweep_s);
  RecordProperty("sweep_seconds", std::to_string(sweep_s));

  // The sky crossfades to the end picture round the panel, which keeps its place and its text.
  const Capture end = r.window.wait_until([&](const Capture& c) { return end_sky_shows(s, c); }, SHOW_TIMEOUT_S);
  save(end, "summary");
  EXPECT_TRUE(end_sky_shows(s, end)) << "the end sky round the panel";
  EXPECT_GT(end.fraction_near(BLACK, 70, panel_core(s)), 0.6) << "the panel's dark quad";
  EXPECT_GT(end.fraction_near(WHITE, 60, panel_core(s)), 0.02) << "the panel's white text";

  // The sound: rain over the music until the end, then applause and the sunny loop as the rain
  // fades away. Read by order in the output, which a busy machine writes late.
  std::vector<Levels> heard;
  const auto listen_start = Clock::now();
  do {
    e2e::sleep_seconds(0.5);
    heard = tone_levels(r.program.read_file(r.program.audio_path()));
  } while (!end_weather_heard(heard) && seconds_since(listen_start) < SHOW_TIMEOUT_S);
  ASSERT_TRUE(end_weather_heard(heard)) << "the end's sunny loop without rain in the output";
  const auto clap = first_above(heard, PRESENT, &Levels::clap);
  const auto sunny = first_above(heard, PRESENT, &Levels::sunny);
  ASSERT_TRUE(clap.has_value()) << "no applause";
  ASSERT_TRUE(sunny.has_value());
  ASSERT_GT(*clap, 50u) << "applause from the start";
  std::printf("output windows of %d frames: applause from %zu, sun from %zu, %zu in all\n", SpectrumAnalyzer::SIZE,
              *clap, *sunny, heard.size());
  // The sunny loop starts with the applause, at full volume for a frame, then rises with the
  // end's clock: it is heard from the applause on, within a few seconds even on a slow machine.
  EXPECT_GE(*sunny + 2, *clap) << "the sun before the applause";
  EXPECT_LE(*sunny, *clap + SOUND_WINDOWS_PER_SECOND * 4) << "no sun after the applause";
  const size_t before = *clap - 2, tail = heard.size() - TAIL_WINDOWS;
  EXPECT_NEAR(mean_of(heard, before / 2, before, &Levels::rain), RAIN_LEVEL, 0.02) << "rain during play";
  EXPECT_NEAR(mean_of(heard, before / 2, before, &Levels::music), 0.5 * TONE_AMPLITUDE, 0.02) << "music";
  EXPECT_LT(max_of(heard, 0, before, &Levels::sunny), ABSENT) << "no sun during play";
  EXPECT_LT(max_of(heard, 0, before, &Levels::clap), ABSENT) << "no applause during play";
  // The rain fades rather than stops: part of its level is heard between the end and the tail.
  bool fading = false;
  for (size_t i = *clap; i < tail; ++i)
    fading |= heard[i].rain > 0.3 * RAIN_LEVEL && heard[i].rain < 0.7 * RAIN_LEVEL;
  EXPECT_TRUE(fading) << "the rain stops at once";
  EXPECT_LT(max_of(heard, tail, heard.size(), &Levels::clap), ABSENT) << "the applause plays once";
  EXPECT_GT(mean_of(heard, tail, heard.size(), &Levels::music), PRESENT) << "the music plays on";

  restart_then_quit(r);
}

TEST(PetalriseE2E, ADamagedSlideAndFontLeaveItRunning) {
  GameRun r(1024, 768, make_run_folder("petalrise_e2e_damaged", Folder::DAMAGED));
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
