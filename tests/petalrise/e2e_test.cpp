// The petalrise program under Xvfb, from run folders made for the test: plain coloured pictures (a
// four-colour title slide, one-colour skies, a two-colour energy bar, everything else
// see-through), the game's font and sines as the music and the weather sounds. With real X input on a 4:3 screen: the window fills it (the full-screen mode is
// unavailable there), a click starts play, the music reaches the sound device, 'r' and Esc reach
// the game. On game time, from kept recordings replayed with their pictures and cue logs: a whole
// game on a 2:1 screen, and a damaged slide and font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "engine/frame_clock.h"
#include "game/petal_resources.h"
#include "game/play_state.h"
#include "harness.h"
#include "recording.h"
#include "replay_check.h"

// Xlib after GoogleTest: its macros would break GoogleTest's templates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

namespace fs = std::filesystem;
using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr double SHOW_TIMEOUT_S = 60.0;
constexpr double CLICK_RETRY_S = 2.0;
constexpr double OUTPUT_POLL_S = 0.1;
// Title frames (20 a second) past the one whose picture shows the slide (at 0.46 s of its
// half-second fade-in) before it takes a click.
constexpr int TITLE_GUARD_FRAMES = 3;
// The live run's 4:3 screen, smaller than the full-screen mode the game asks for (1024x768).
constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, BLACK{0, 0, 0};
constexpr Rgb SKY{200, 120, 40};        // the test's play background
constexpr Rgb END_SKY{60, 170, 230};    // and its end background
constexpr Rgb BAR_BACK{30, 60, 200};    // the energy bar's frame
constexpr Rgb BAR_FRONT{250, 210, 0};   // and its fill
constexpr int FLICKER_TOLERANCE = 20;  // the slide flickers by up to 4 %, the sky by 8 %

std::uint32_t packed(Rgb c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | 0xFF;
}

// Large enough that the clamped edge texels, which fade to black over half a texel, stay thin.
void write_plain_png(const fs::path& path, Rgb c) {
  petal_test::write_png(path.string(), 64, 64, {}, [c](int, int) { return packed(c); });
}

enum class Folder { PLAIN, WEATHER, DAMAGED };

// build/run/<name>/ holding a copy of the program as <name> and the test's resources: a 440 Hz
// half-scale sine as the music; WEATHER adds the rain, the sun and the applause (the cue log names
// a sound only when it loads).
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
  petal_test::write_sine_wav((dir / petal_files::MUSIC.path).string(), 2.0);
  if (kind == Folder::WEATHER) {
    for (const ResourceFile& file : {petal_files::LOOP_RAIN, petal_files::LOOP_SUNNY, petal_files::CLAP})
      petal_test::write_sine_wav((dir / file.path).string(), 1.0);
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
      : x(width, height),
        cues(e2e::live_cue_path()),
        program(x, folder, e2e::current_test_name(), e2e::RunOptions{{}, {"--cues", cues}, ""}) {
    if (x.running() && program.started()) window = e2e::wait_for_window(x.connection(), "petalrise", SHOW_TIMEOUT_S);
  }
  e2e::Xvfb x;
  std::string cues;  // the program's cue log, a line a frame: waits on its own frames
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

// Clicks at (x, y) until play shows. The title ignores clicks in its first half second of game
// time, the time of its fade-in: the slide already shows in the fade's last frames, so the first
// click waits for a few more of the program's frames. A later click, once play has begun, only
// steers the vine.
Capture click_into_play(GameRun& r, int x, int y) {
  EXPECT_TRUE(e2e::wait_for_frame(r.cues, e2e::logged_frames(r.cues) + TITLE_GUARD_FRAMES, SHOW_TIMEOUT_S));
  r.window.move_to(x, y);
  Capture c;
  for (double waited = 0; waited < SHOW_TIMEOUT_S && !shows_sky(c); waited += CLICK_RETRY_S) {
    r.window.click();
    c = r.window.wait_until(shows_sky, CLICK_RETRY_S);
  }
  return c;
}

TEST(PetalriseE2E, FillsA4To3ScreenPlaysMusicRestartsAndQuits) {
  GameRun r(SCREEN_W, SCREEN_H, make_run_folder("petalrise_e2e_plain", Folder::PLAIN));
  ASSERT_TRUE(r.window.valid()) << r.program.stderr_text();
  EXPECT_NE(r.program.stderr_text().find("failed to change screen settings"), std::string::npos);
  Capture title = r.window.wait_until(shows_slide, SHOW_TIMEOUT_S);
  save(title, "title");
  ASSERT_TRUE(shows_slide(title)) << "upright four-colour slide";
  const e2e::Rect place = r.window.geometry();
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(place.width, SCREEN_W) << "the window fills the screen";
  EXPECT_EQ(place.height, SCREEN_H);

  const Capture play = click_into_play(r, SCREEN_W / 2, SCREEN_H / 2);
  save(play, "play");
  ASSERT_TRUE(shows_sky(play)) << "the click did not reach the game";
  EXPECT_GT(play.fraction_near({0, 0, 0}, 200), 0.0) << "rain streaks darken the sky";

  // The music started by the new game reaches the audio output (a 0.25 sine: half scale, volume
  // 0.5), read until it shows there.
  const auto played_peak = [&r] { return audio_peak(r.program.read_file(r.program.audio_path())); };
  float peak = played_peak();
  for (double waited = 0; waited < SHOW_TIMEOUT_S && peak < 0.2f; waited += OUTPUT_POLL_S) {
    e2e::sleep_seconds(OUTPUT_POLL_S);
    peak = played_peak();
  }
  EXPECT_NEAR(peak, 0.25f, 0.03f);

  restart_then_quit(r);
}

// ---- on game time: kept recordings replayed in the test's run folders ----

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

using recording::Event;
constexpr int LEFT_BUTTON = 0, BUTTON_DOWN = 0, BUTTON_UP = 1;  // GLUT's values in MOUSE events

bool left_down(const Event& e) {
  return e.kind == recording::MOUSE && e.v[0] == LEFT_BUTTON && e.v[1] == BUTTON_DOWN;
}
bool left_up(const Event& e) { return e.kind == recording::MOUSE && e.v[0] == LEFT_BUTTON && e.v[1] == BUTTON_UP; }

// The first frame at or after `from` with an event for which `match` holds, and that event; frame
// 0 when there is none.
struct Found {
  int frame = 0;
  Event event;
};
Found find_event(const recording::Recording& rec, int from, const std::function<bool(const Event&)>& match) {
  Found found;
  for (const int f : e2e::event_frames(rec, match)) {
    if (f < from) continue;
    const recording::Frame& frame = rec.frames[static_cast<size_t>(f - 1)];
    for (uint32_t i = frame.first_event; i < frame.first_event + frame.event_count; ++i)
      if (match(rec.events[i])) return {f, rec.events[i]};
  }
  return found;
}

// The screen a recording was played on: its last window size (petalrise fills the screen).
Screen recorded_screen(const recording::Recording& rec) {
  const e2e::Size size = e2e::recorded_window(rec);
  return {size.w, size.h};
}

// The game time of a recording as petalrise counts it: each step capped by the frame clock.
std::vector<double> petal_times(const recording::Recording& rec) {
  return e2e::game_times(rec, petal::FrameClock::MAX_STEP);
}

std::string sound(const char* what, const ResourceFile& file) { return std::string(what) + " " + file.path; }

// The volume of the `what` entry about `file` in a cue line ("volume ./res/audio/x.wav 0.45").
std::optional<double> cue_volume(const std::string& line, const char* what, const ResourceFile& file) {
  const std::string needle = sound(what, file) + " ";
  const size_t at = line.find(needle);
  if (at == std::string::npos) return std::nullopt;
  return std::atof(line.c_str() + at + needle.size());
}

// The moments of tools/record-sessions' petalrise-wide session, found from its events.
struct WideSession {
  Screen screen{0, 0};
  int play = 0;       // the click that leaves the title
  Found hold;         // the button goes down on the right and stays down;
  Found to_left;      // the held pointer moves to the left,
  Found back_right;   // back to the right,
  int sweeps = 0;     // and sweeps along the bottom
  int release = 0;
  int restart = 0;    // 'r'
};

WideSession wide_session(const recording::Recording& rec) {
  WideSession w;
  w.screen = recorded_screen(rec);
  w.play = find_event(rec, 1, left_down).frame;
  w.hold = find_event(rec, w.play + 1, left_down);
  const int mid = w.screen.w / 2, bottom = w.screen.h * 8 / 10;
  const auto held_at = [](auto where) {
    return [where](const Event& e) { return e.kind == recording::MOTION && where(e.v[0], e.v[1]); };
  };
  w.to_left = find_event(rec, w.hold.frame + 1, held_at([=](int x, int y) { return x < mid && y < bottom; }));
  w.back_right = find_event(rec, w.to_left.frame + 1, held_at([=](int x, int y) { return x > mid && y < bottom; }));
  w.sweeps = find_event(rec, w.back_right.frame + 1, held_at([=](int, int y) { return y > bottom; })).frame;
  w.release = find_event(rec, w.sweeps + 1, left_up).frame;
  w.restart = find_event(rec, w.release + 1, [](const Event& e) {
                return e.kind == recording::KEY_DOWN && e.v[0] == 'r';
              }).frame;
  return w;
}

constexpr const char* RE_RECORD = "re-record with tools/record-sessions petalrise-wide";
constexpr double HUD_ABSENT_S = 14.5;  // of play: just before the HUD's fade-in,
constexpr double HUD_SHOWN_S = 16.5;   // and past its one second
constexpr double END_SKY_S = 4.5;      // after the end: past the sky's three-second crossfade
constexpr double TITLE_BACK_S = 1.0;   // after 'r': past the title's half-second fade-in
constexpr double FADED_IN_S = 1.5;     // of play: past its one-second fade-in
constexpr double CUE_ROUNDING = 0.005;  // the cue log gives volumes to two decimals
constexpr double END_RAIN_MAX = 0.2, END_SUN_MIN = 0.75;  // of their full volumes once the end has played out

using petal::PlayState;

TEST(PetalriseReplay, OnAWideScreenTheVineFollowsThePointerSpendsItsEnergyAndTheSunComesOut) {
  const std::string rec_path = e2e::kept_recording("petalrise-wide");
  const recording::Recording rec = e2e::load_recording(rec_path);
  ASSERT_FALSE(rec.frames.empty());
  const WideSession w = wide_session(rec);
  const Screen& s = w.screen;
  ASSERT_EQ(s.w, 2 * s.h) << "a 2:1 screen: " << RE_RECORD;
  ASSERT_TRUE(w.play > 1 && w.hold.frame && w.to_left.frame && w.back_right.frame && w.sweeps && w.release &&
              w.restart)
      << "the click, the pointer held right, left and right, the sweeps, the release and 'r': " << RE_RECORD;
  const std::vector<double> t = petal_times(rec);
  const auto at = [&t](int frame) { return t[static_cast<size_t>(frame)]; };
  const double play_from = at(w.play);
  const int no_hud = e2e::frame_at_time(t, play_from + HUD_ABSENT_S, w.back_right.frame);
  const int hud = e2e::frame_at_time(t, play_from + HUD_SHOWN_S, w.back_right.frame);
  ASSERT_TRUE(no_hud && at(no_hud) < play_from + PlayState::HUD_FADE_FROM && hud && hud < w.sweeps)
      << "the pointer held on the right through the HUD's fade-in: " << RE_RECORD;
  const int ended = w.restart - 1;  // the end's picture, just before 'r'
  const int title_again = e2e::frame_at_time(t, at(w.restart) + TITLE_BACK_S, w.restart);
  ASSERT_TRUE(title_again) << "the title after 'r': " << RE_RECORD;

  e2e::Xvfb x(s.w, s.h);
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r =
      e2e::replay_recording(x, make_run_folder("petalrise_e2e_wide", Folder::WEATHER), rec_path,
                            {w.play - 1, no_hud, w.to_left.frame - 1, w.back_right.frame - 1, hud, ended, title_again});
  ASSERT_TRUE(r.ok()) << r.failure();

  // The title slide fills the wide screen: its quadrant edge sits at the middle.
  const Capture& title = r.shot(w.play - 1);
  ASSERT_TRUE(shows_slide(title)) << "upright four-colour slide";
  EXPECT_EQ(title.width(), s.w) << "the picture has the screen's size";
  EXPECT_EQ(title.height(), s.h);
  EXPECT_TRUE(e2e::near(title.at(s.w / 2 - 24, s.h / 4), RED, FLICKER_TOLERANCE));
  EXPECT_TRUE(e2e::near(title.at(s.w / 2 + 24, s.h / 4), GREEN, FLICKER_TOLERANCE));

  // The sky without the HUD until 15 s of play.
  const Capture& early = r.shot(no_hud);
  EXPECT_TRUE(shows_sky(early));
  EXPECT_LT(early.fraction_near(BAR_FRONT, 30, bar_fill_box(s)), 0.05) << "the bar shows before 15 s";
  EXPECT_LT(early.fraction_near(BAR_BACK, 30, bar_fill_box(s)), 0.05);

  // Held on the right, then on the left: the stem has grown up under the pointer by the time it
  // moves on. 0.3 of the width from the middle is 12 m on this screen (8 m if the pointer were
  // mapped as on 4:3).
  const Found& hold = w.hold;
  EXPECT_TRUE(vine_below(s, r.shot(w.to_left.frame - 1), hold.event.v[2], hold.event.v[3]))
      << "the vine under the pointer on the right";
  EXPECT_TRUE(vine_below(s, r.shot(w.back_right.frame - 1), w.to_left.event.v[0], w.to_left.event.v[1]))
      << "the vine under the pointer on the left";
  // The HUD has faded in; the pointer on the right keeps the vine out of its way.
  EXPECT_TRUE(hud_shows(s, r.shot(hud))) << "the energy bar and its labels at the lower left";

  // The sweeps spend the energy: the end's applause comes while they go on, once.
  const std::vector<int> claps = e2e::cue_frames(r.cues, sound("play", petal_files::CLAP));
  ASSERT_EQ(claps.size(), 1u) << "the applause plays once";
  const int end = claps[0];
  EXPECT_GT(end, w.sweeps) << "the game ended before the sweeps";
  ASSERT_LE(end, w.release) << "the sweeps did not spend the energy: " << RE_RECORD;
  ASSERT_GE(at(ended) - at(end), END_SKY_S) << "the end's weather cut short by 'r': " << RE_RECORD;
  std::printf("the sweeps spent the energy in %.1f s of game time\n", at(end) - at(w.sweeps));
  RecordProperty("sweep_seconds", std::to_string(at(end) - at(w.sweeps)));

  // The summary panel stands, and the sky has crossfaded to the end picture round it; the panel
  // keeps its place and its text.
  const Capture& after = r.shot(ended);
  EXPECT_TRUE(panel_shows(s, after)) << "no summary at the end";
  EXPECT_TRUE(end_sky_shows(s, after)) << "the end sky round the panel";
  EXPECT_GT(after.fraction_near(WHITE, 60, panel_core(s)), 0.02) << "the panel's white text";

  // The sound: the music and the rain from the start, nothing else of the weather during play.
  const std::string first = e2e::cue_line(r.cues, 1);
  EXPECT_NEAR(cue_volume(first, "music", petal_files::MUSIC).value_or(-1), PlayState::MUSIC_VOLUME, CUE_ROUNDING)
      << first;
  EXPECT_NEAR(cue_volume(first, "play", petal_files::LOOP_RAIN).value_or(-1), PlayState::RAIN_VOLUME, CUE_ROUNDING)
      << first;
  for (const ResourceFile& file : {petal_files::LOOP_RAIN, petal_files::LOOP_SUNNY, petal_files::MUSIC}) {
    for (const int f : e2e::cue_frames(r.cues, file.path))
      EXPECT_TRUE(f == 1 || f >= end) << "frame " << f << " during play: " << e2e::cue_line(r.cues, f);
  }
  // At the end the applause and the sunny loop start together.
  EXPECT_NEAR(cue_volume(e2e::cue_line(r.cues, end), "play", petal_files::LOOP_SUNNY).value_or(-1), 1.0, CUE_ROUNDING);
  // Then the rain fades while the sun rises, over the end's four seconds, and the music plays on.
  double rain = PlayState::RAIN_VOLUME + CUE_ROUNDING, sun = 0;
  bool fading = false;
  int last_change = end;
  for (int f = end; f < w.restart; ++f) {
    const std::string line = e2e::cue_line(r.cues, f);
    EXPECT_EQ(line.find(sound("stop", petal_files::MUSIC)), std::string::npos) << "frame " << f << ": " << line;
    const std::optional<double> rain_now = cue_volume(line, "volume", petal_files::LOOP_RAIN);
    const std::optional<double> sun_now = cue_volume(line, "volume", petal_files::LOOP_SUNNY);
    if (!rain_now || !sun_now) continue;
    EXPECT_LE(*rain_now, rain) << "frame " << f << ": the rain grows louder";
    EXPECT_GE(*sun_now, sun) << "frame " << f << ": the sun grows quieter";
    rain = *rain_now;
    sun = *sun_now;
    fading |= rain > 0.3 * PlayState::RAIN_VOLUME && rain < 0.7 * PlayState::RAIN_VOLUME;
    last_change = f;
  }
  EXPECT_TRUE(fading) << "the rain stops at once";
  EXPECT_LT(rain, END_RAIN_MAX * PlayState::RAIN_VOLUME) << "the rain is still heard";
  EXPECT_GT(sun, END_SUN_MIN) << "the sun is not out";
  EXPECT_LE(at(last_change) - at(end), PlayState::END_SEQUENCE) << "the weather changes past the end's four seconds";

  // 'r' starts the music and the rain again, and gives the title.
  const std::string restart = e2e::cue_line(r.cues, w.restart);
  EXPECT_NE(restart.find(sound("stop", petal_files::LOOP_SUNNY)), std::string::npos) << restart;
  EXPECT_NE(restart.find(sound("play", petal_files::LOOP_RAIN)), std::string::npos) << restart;
  EXPECT_TRUE(shows_slide(r.shot(title_again))) << "'r' gives the title";
}

// The title without its picture and the texts without their font: the game still runs the whole
// kept session, and its pictures show the title's light quad and then the sky of play.
TEST(PetalriseReplay, ADamagedSlideAndFontLeaveItRunning) {
  const std::string rec_path = e2e::kept_recording("petalrise-title");
  const recording::Recording rec = e2e::load_recording(rec_path);
  ASSERT_FALSE(rec.frames.empty());
  const Screen s = recorded_screen(rec);
  const int play = find_event(rec, 1, left_down).frame;
  const std::vector<double> t = petal_times(rec);
  const int sky = e2e::frame_at_time(t, t[static_cast<size_t>(play)] + FADED_IN_S, play);
  ASSERT_TRUE(play > 1 && sky) << "a click on the title and play after it: re-record with tools/record-sessions petalrise-title";

  e2e::Xvfb x(s.w, s.h);
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r =
      e2e::replay_recording(x, make_run_folder("petalrise_e2e_damaged", Folder::DAMAGED), rec_path, {play - 1, sky});
  ASSERT_TRUE(r.ok()) << r.failure();
  // The slide without its picture: a light untextured quad over the grey.
  EXPECT_GT(r.shot(play - 1).at(s.w / 2, s.h / 2).r, 200);
  EXPECT_TRUE(shows_sky(r.shot(sky)));
}

}  // namespace
