// puffquake under Xvfb with real X input, the microphone being SDL's disk capture fed from a file
// the test writes: silence, breath-like hiss, silence, a clap. "w" and "s" zoom the title screen;
// two clicks lead to play; the breath reaches the game (the windmills blur, the balloon swells),
// the clap too (the balloon is gone from the sky), and the sounds reach the disk output: music, then loud
// bursts once the breath has begun. What the breath and the clap do, frame by frame and in order,
// is checked on game time by PuffquakeReplay below, from the kept recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "recording.h"
#include "replay_check.h"
#include "screen_flow.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;
using Clock = std::chrono::steady_clock;

constexpr int W = 800;
constexpr int RATE = 44100;

// The microphone's script, in seconds from the opening of the capture. The disk driver paces
// itself by sleeping, and on a busy machine its seconds run long, so the test follows what it
// sees, with generous time limits, rather than the clock.
constexpr double BREATH_FROM = 25, BREATH_TO = 31, CLAP_AT = 33, CLAP_LENGTH = 0.2, SCRIPT_END = 80;  // a slow start-up (sanitizers) still reaches play first
constexpr double EVENT_TIMEOUT_S = 60;

// World point to window pixel for the start camera (view x -5..5, y 0..10).
int px(double x) { return static_cast<int>(std::lround((x + 5) * W / 10)); }
int py(double y) { return static_cast<int>(std::lround(W - y * W / 10)); }

bool skin(Rgb c) { return c.r > 200 && c.g > 150 && c.g < 220 && c.b > 110 && c.b < 185 && c.r > c.b + 40; }
bool balloon_red(Rgb c) { return c.r > 150 && c.g < 110 && c.b < 120 && c.r > c.g + 80; }
bool sail_cream(Rgb c) { return c.r > 200 && c.g > 190 && c.b > 150; }
bool shirt_green(Rgb c) { return c.g > 170 && c.r < 160 && c.b > 110 && c.g > c.r + 50 && c.g > c.b + 20; }
bool mouth_red(Rgb c) { return c.r > 100 && c.r < 180 && c.g < 80 && c.b < 90 && c.r > c.g + 50; }

double share(const Capture& c, Rect r, bool (*test)(Rgb)) {
  int n = 0, hit = 0;
  for (int y = r.y; y < r.y + r.height; y += 2) {
    for (int x = r.x; x < r.x + r.width; x += 2) {
      ++n;
      hit += test(c.at(x, y));
    }
  }
  return n ? static_cast<double>(hit) / n : 0.0;
}

// Where things are in play at the start camera.
const Rect BOY_BODY_COLUMN{px(-3.0), 0, px(-2.6) - px(-3.0), W};  // the shirt's middle, clear of the balloon
const Rect BOY_HEAD{px(-2.9), py(3.0), px(-2.1) - px(-2.9), py(2.2) - py(3.0)};
const Rect BOY_MOUTH{px(-2.7), py(2.5), px(-2.3) - px(-2.7), py(2.0) - py(2.5)};
const Rect WHEEL{px(3.7 - 0.8), py(7.6 + 0.8), px(3.7 + 0.8) - px(3.7 - 0.8), py(7.6 - 0.8) - py(7.6 + 0.8)};
const Rect SKY_LEFT{0, 0, W / 2, py(2.0)};

// Topmost row of `r` holding a pixel that passes `test`, or the row below `r` when there is none.
int top_of(const Capture& c, Rect r, bool (*test)(Rgb)) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; x += 2)
      if (test(c.at(x, y))) return y;
  return r.y + r.height;
}

// Float32 mono at 44100 Hz: silence, hiss (about -25 dBFS), silence, a clap, silence.
void write_microphone(const std::string& path) {
  std::vector<float> s(static_cast<size_t>(SCRIPT_END * RATE), 0.0f);
  uint32_t noise = 99;
  for (size_t i = static_cast<size_t>(BREATH_FROM * RATE); i < static_cast<size_t>(BREATH_TO * RATE); ++i) {
    noise = noise * 1664525u + 1013904223u;
    s[i] = 0.1f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
  }
  // A shout-like burst: loud for a fifth of a second, so slow frames see it too.
  const size_t clap = static_cast<size_t>(CLAP_AT * RATE);
  for (size_t i = 0; i < static_cast<size_t>(CLAP_LENGTH * RATE); ++i) s[clap + i] = i % 2 ? -0.99f : 0.99f;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(float)));
}

// Noise energy (mean squared first difference of the mono mix) of each `window_s` of the output.
std::vector<double> output_energy(const std::vector<uint8_t>& raw, double window_s) {
  const size_t frames = raw.size() / (2 * sizeof(float));
  const size_t window = static_cast<size_t>(window_s * RATE);
  std::vector<double> energy;
  double previous = 0;
  for (size_t w = 0; (w + 1) * window <= frames; ++w) {
    double e = 0;
    for (size_t i = w * window; i < (w + 1) * window; ++i) {
      float l = 0, r = 0;
      std::memcpy(&l, &raw[i * 8], 4);
      std::memcpy(&r, &raw[i * 8 + 4], 4);
      const double mono = 0.5 * (l + r);
      e += (mono - previous) * (mono - previous);
      previous = mono;
    }
    energy.push_back(e / static_cast<double>(window));
  }
  return energy;
}

Clock::time_point g_started;

// Writes the microphone's file and points the disk capture at it, just before the program starts.
e2e::RunOptions scripted_microphone() {
  const std::string mic = std::string(PUFF_E2E_DIR) + "/microphone.raw";
  write_microphone(mic);
  e2e::RunOptions options;
  options.env = {{"SDL_DISKAUDIOFILEIN", mic}};
  g_started = Clock::now();
  return options;
}

class Puffquake : public e2e::ScreenFlowTest {
 protected:
  Puffquake() : ScreenFlowTest("puffquake", "Puffquake.", scripted_microphone()) {}

  double since_start() const { return std::chrono::duration<double>(Clock::now() - g_started).count(); }
};

TEST_F(Puffquake, MicrophoneReachesThePlayAndTheSoundsReachTheDevice) {
  // "w" zooms out on the title: black shows round the picture; "s" brings it back.
  window().move_to(W / 2, W / 2);
  for (int i = 0; i < 2; ++i) {
    window().tap_key("w");
    e2e::sleep_seconds(0.1);
  }
  const Capture zoomed = window().wait_until([](const Capture& c) { return c.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}) > 0.9; }, 5);
  s.save(title, "title");
  s.save(zoomed, "title_zoomed_out");
  EXPECT_GT(zoomed.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}), 0.9) << "the title did not follow the zoom";
  for (int i = 0; i < 2; ++i) {
    window().tap_key("s");
    e2e::sleep_seconds(0.1);
  }
  const Capture back = window().wait_until([&](const Capture& c) { return e2e::difference(c, title) < 0.01; }, 5);
  EXPECT_LT(e2e::difference(back, title), 0.01);

  enter_play();
  s.save(instructions, "instructions");
  ASSERT_LT(since_start(), BREATH_FROM - 0.5) << "play began after the breath had started";
  e2e::sleep_seconds(0.5);
  const Capture quiet = window().capture();
  s.save(quiet, "play_quiet");
  EXPECT_GT(share(quiet, BOY_HEAD, skin), 0.3) << "the boy stands on the left";
  const double sharp_sails = share(quiet, WHEEL, sail_cream);
  EXPECT_GT(sharp_sails, 0.1) << "the big windmill's sails";
  const double small_balloon = share(quiet, SKY_LEFT, balloon_red);
  EXPECT_GT(small_balloon, 0.002);

  // Blowing: the wheels blur and the balloon swells.
  const Capture blowing = window().wait_until(
      [&](const Capture& c) { return share(c, WHEEL, sail_cream) < sharp_sails / 3; }, EVENT_TIMEOUT_S);
  const Capture swollen = window().wait_until(
      [&](const Capture& c) { return share(c, SKY_LEFT, balloon_red) > 3 * small_balloon; }, EVENT_TIMEOUT_S);
  s.save(swollen, "blowing");
  EXPECT_LT(share(blowing, WHEEL, sail_cream), sharp_sails / 3) << "the spinning wheel shows its blur";
  EXPECT_GT(share(swollen, SKY_LEFT, balloon_red), 3 * small_balloon) << "the balloon swells";

  // The clap: the balloon is shot, none is left in the sky, and the boy looks down open-mouthed.
  const Capture down = window().wait_until(
      [](const Capture& c) {
        return share(c, BOY_MOUTH, mouth_red) > 0.02 && share(c, SKY_LEFT, balloon_red) < 0.002;
      },
      EVENT_TIMEOUT_S);
  s.save(down, "after_the_clap");
  EXPECT_GT(share(down, BOY_MOUTH, mouth_red), 0.02) << "the clap did not reach the game";
  EXPECT_LT(share(down, SKY_LEFT, balloon_red), 0.002) << "the balloon is still up";

  // The output, second by second: music alone until the breath, then loud bursts (whooshes) while
  // blowing. The disk driver writes its file at its own pace, which on a busy machine trails the
  // microphone's, so the file is read until it holds two bursts, or until the time runs out;
  // bursts may come late, never early. Which sounds start when, the gunshot after the clap among
  // them, is PuffquakeReplay's to check on game time: on a busy machine the game's time trails
  // the microphone file's, and the balloon may already be down when the clap comes.
  std::vector<int> loud;  // seconds well above the music
  std::vector<double> seconds;
  double music = 0;
  const Clock::time_point reading_from = Clock::now();
  for (;;) {
    e2e::sleep_seconds(1.0);
    seconds = output_energy(s.program().read_file(s.program().audio_path()), 1.0);
    loud.clear();
    music = 0;
    if (seconds.size() > 7) {
      for (int i = 1; i < 7; ++i) music = std::max(music, seconds[static_cast<size_t>(i)]);
      for (int i = 0; i < static_cast<int>(seconds.size()); ++i)
        if (seconds[static_cast<size_t>(i)] >= 2.5 * music) loud.push_back(i);
    }
    const bool whooshes_heard = loud.size() >= 2;
    if (whooshes_heard || std::chrono::duration<double>(Clock::now() - reading_from).count() > EVENT_TIMEOUT_S) break;
  }
  std::string listing;
  for (int second : loud) listing += " " + std::to_string(second);
  std::printf("output: %zu s written; music energy %.3g a frame; loud seconds%s\n", seconds.size(), music,
              listing.c_str());
  EXPECT_GT(music, 0.0) << "no music in the output";
  ASSERT_FALSE(loud.empty()) << "no whoosh and no shot";
  EXPECT_GE(loud.front(), BREATH_FROM - 1) << "a burst before the breath:" << listing;
  EXPECT_GE(loud.size(), 2u) << "too few whooshes while blowing:" << listing;
}

}  // namespace

// The same behaviour on game time: the kept recording (tools/record-sessions: quiet while two
// clicks lead to play, three seconds of hiss, a second of quiet, a clap) replayed unpaced, checked
// through its cue log and its pictures at frames found from the recorded microphone readings.
namespace {

constexpr uint8_t MICROPHONE_CHANNEL = 0;  // the level (low 16 bits: left peak) leads each reading
constexpr uint32_t BREATH_PEAK = 3000;      // the hiss peaks near 9800 of 32767
constexpr uint32_t CLAP_PEAK = 25000;       // the clap near 31000
constexpr double SHOT_WITHIN_S = 0.5;       // game time from the clap to the gunshot

// The frames (counted from 1) the recorded microphone marks: the breath's first and last, the clap.
struct MicScript {
  int breath_from = 0, breath_to = 0, clap = 0;
  std::vector<double> time;  // game time at the end of each frame, index = frame number
};

MicScript read_script(const recording::Recording& rec) {
  MicScript m;
  m.time = e2e::game_times(rec);
  for (size_t f = 0; f < rec.frames.size(); ++f) {
    const int frame = static_cast<int>(f) + 1;
    const recording::Frame& fr = rec.frames[f];
    for (uint32_t i = fr.first_reading; i < fr.first_reading + fr.reading_count; ++i) {
      const recording::Reading& r = rec.readings[i];
      if (r.channel != MICROPHONE_CHANNEL || r.size < 4) continue;
      uint32_t level = 0;
      std::memcpy(&level, &rec.reading_bytes[r.offset], 4);
      const uint32_t peak = level & 0xFFFFu;
      if (peak >= CLAP_PEAK && m.clap == 0) m.clap = frame;
      if (peak >= BREATH_PEAK && peak < CLAP_PEAK && m.clap == 0) {
        if (m.breath_from == 0) m.breath_from = frame;
        m.breath_to = frame;
      }
    }
  }
  return m;
}

}  // namespace

TEST(PuffquakeReplay, BreathLiftsTheBoyAndAClapBringsHimDown) {
  const std::string rec_path = e2e::kept_recording("puffquake");
  const recording::Recording rec = e2e::load_recording(rec_path);
  const MicScript m = read_script(rec);
  const int last = static_cast<int>(rec.frames.size());
  ASSERT_GT(m.breath_from, 1) << "the recording holds no breath in play";
  ASSERT_GT(m.clap, m.breath_to) << "the recording holds no clap after the breath";
  ASSERT_LT(m.clap, last);

  const int quiet_frame = m.breath_from - 1, blown_frame = m.breath_to;
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "puffquake", rec_path, {quiet_frame, blown_frame, last});
  ASSERT_TRUE(r.ok()) << r.failure();
  // The replay hears the recorded microphone only: the live one is left closed.
  EXPECT_EQ(r.out.find("puffquake: listening to"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no microphone could be opened"), std::string::npos) << r.out;

  // Whooshes only once the breath blows, several before the clap, and one gunshot within half a
  // second of game time after the clap. (The clap's blast turns the wheels too, so a whoosh may
  // follow it.)
  const std::vector<int> whooshes = e2e::cue_frames(r.cues, "play ./res/audio/windmill");
  const std::vector<int> shots = e2e::cue_frames(r.cues, "play ./res/audio/gunshot");
  std::string listing = "breath " + std::to_string(m.breath_from) + ".." + std::to_string(m.breath_to) +
                        ", clap " + std::to_string(m.clap) + "; whooshes";
  for (int f : whooshes) listing += " " + std::to_string(f);
  ASSERT_EQ(shots.size(), 1u) << "one gunshot:" << listing;
  const int shot = shots.front();
  listing += "; gunshot " + std::to_string(shot);
  ASSERT_FALSE(whooshes.empty()) << listing;
  EXPECT_GE(whooshes.front(), m.breath_from) << "a whoosh before the breath: " << listing;
  const long while_blowing = std::count_if(whooshes.begin(), whooshes.end(), [&](int f) { return f < m.clap; });
  EXPECT_GE(while_blowing, 3) << "too few whooshes while blowing: " << listing;
  EXPECT_GE(shot, m.clap) << listing;
  EXPECT_LE(m.time[static_cast<size_t>(shot)] - m.time[static_cast<size_t>(m.clap)], SHOT_WITHIN_S) << listing;

  // The pictures: before the breath the boy stands with sharp sails and a small balloon; at the
  // breath's end he hangs higher under a swollen balloon and the sails blur; at the end he is back
  // where he stood, mouth open, and no balloon is left in the sky.
  const Capture& quiet = r.shot(quiet_frame);
  const Capture& blown = r.shot(blown_frame);
  const Capture& end = r.shot(last);
  ASSERT_EQ(quiet.width(), W);
  ASSERT_EQ(blown.width(), W);
  ASSERT_EQ(end.width(), W);
  const int standing = top_of(quiet, BOY_BODY_COLUMN, shirt_green);
  EXPECT_GT(share(quiet, BOY_HEAD, skin), 0.3) << "the boy stands on the left";
  EXPECT_LT(standing, W) << "no shirt in view";
  EXPECT_LT(top_of(blown, BOY_BODY_COLUMN, shirt_green), standing - W / 20) << "the breath did not lift the boy";
  EXPECT_NEAR(top_of(end, BOY_BODY_COLUMN, shirt_green), standing, 4) << "the boy is not back down";
  const double sharp_sails = share(quiet, WHEEL, sail_cream);
  EXPECT_GT(sharp_sails, 0.1);
  EXPECT_LT(share(blown, WHEEL, sail_cream), sharp_sails / 3) << "the spinning wheel shows its blur";
  const double small_balloon = share(quiet, SKY_LEFT, balloon_red);
  EXPECT_GT(small_balloon, 0.002);
  EXPECT_GT(share(blown, SKY_LEFT, balloon_red), 3 * small_balloon) << "the balloon swells";
  EXPECT_LT(share(end, SKY_LEFT, balloon_red), small_balloon / 4) << "the balloon was not shot";
  EXPECT_EQ(share(quiet, BOY_MOUTH, mouth_red), 0.0);
  EXPECT_GT(share(end, BOY_MOUTH, mouth_red), 0.02) << "the boy's head is not lowered";
}
