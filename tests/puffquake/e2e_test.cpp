// puffquake under Xvfb with real X input, the microphone being SDL's disk capture reading a FIFO the
// test feeds as the program reads it: silence until play shows, then breath-like hiss until the
// program shows and sounds it, a short quiet, a clap. "w" and "s" zoom the title screen; two clicks
// lead to play; the breath reaches the game (the windmills blur, the balloon swells), the clap too
// (the balloon is gone from the sky), and the sounds reach the disk output: music, then loud bursts
// once the breath has begun. What the breath and the clap do, frame by frame and in order, is
// checked on game time by PuffquakeReplay below, from the kept recording.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "recording.h"
#include "replay_check.h"
#include "screen_flow.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = 800;
constexpr int RATE = 44100;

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

// The microphone: a FIFO named as SDL_DISKAUDIOFILEIN, which the test holds open for reading and
// writing itself, so the program's open never waits for a writer and its reads never meet the end
// of the file: an empty pipe makes the capture wait, as a real microphone does. A thread writes
// float32 mono at 44100 Hz in small pieces, keeping at most QUEUED_MAX bytes unread, so what the
// test asks for reaches the program within a hundredth of a second, at the pace it reads.
class MicrophonePipe {
 public:
  enum class Sound { SILENCE, BREATH };

  explicit MicrophonePipe(const std::string& path) : path_(path) {
    std::remove(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) {
      error_ = "mkfifo " + path + ": " + std::strerror(errno);
      return;
    }
    fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = "open " + path + ": " + std::strerror(errno);
      return;
    }
    writer_ = std::thread([this] { feed(); });
  }
  ~MicrophonePipe() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) close(fd_);
    std::remove(path_.c_str());
  }
  MicrophonePipe(const MicrophonePipe&) = delete;
  MicrophonePipe& operator=(const MicrophonePipe&) = delete;

  bool ready() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // Silence, or hiss (about -25 dBFS) until told otherwise.
  void play(Sound s) { sound_ = s; }
  // A shout-like burst, loud for CLAP_LENGTH seconds so slow frames see it too, then silence.
  void clap() {
    sound_ = Sound::SILENCE;
    clap_asked_ = true;
  }

 private:
  static constexpr size_t PIECE_FRAMES = 256;
  static constexpr int QUEUED_MAX = 2048;  // bytes: one 512-frame read of the capture
  static constexpr double CLAP_LENGTH = 0.2;

  void feed() {
    std::vector<float> piece(PIECE_FRAMES);
    uint32_t noise = 99;
    size_t clap_left = 0;
    while (!stop_) {
      int queued = 0;
      if (ioctl(fd_, FIONREAD, &queued) != 0 || queued >= QUEUED_MAX) {
        e2e::sleep_seconds(0.002);
        continue;
      }
      if (clap_asked_.exchange(false)) clap_left = static_cast<size_t>(CLAP_LENGTH * RATE);
      const Sound sound = sound_;
      for (size_t i = 0; i < piece.size(); ++i) {
        if (clap_left > 0) {
          piece[i] = clap_left-- % 2 ? -0.99f : 0.99f;
        } else if (sound == Sound::BREATH) {
          noise = noise * 1664525u + 1013904223u;
          piece[i] = 0.1f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
        } else {
          piece[i] = 0.0f;
        }
      }
      // Less than PIPE_BUF into a pipe with room: written whole at once.
      if (write(fd_, piece.data(), piece.size() * sizeof(float)) < 0 && errno != EINTR) return;
    }
  }

  std::string path_, error_;
  int fd_ = -1;
  std::atomic<Sound> sound_{Sound::SILENCE};
  std::atomic<bool> clap_asked_{false}, stop_{false};
  std::thread writer_;
};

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

// The output second by second: the music's loudest second before the breath (the first second,
// the device starting, left out) and the seconds well above it.
constexpr int MUSIC_SECONDS = 2;  // seconds of music alone the output holds before the breath
constexpr double LOUD = 2.5;      // a burst: a second with this many times the music's energy

struct Output {
  std::vector<double> seconds;
  double music = 0;
  std::vector<int> loud;

  Output(const std::vector<uint8_t>& raw, int breath_second) : seconds(output_energy(raw, 1.0)) {
    for (int i = 1; i < breath_second && i < static_cast<int>(seconds.size()); ++i)
      music = std::max(music, seconds[static_cast<size_t>(i)]);
    for (int i = 0; i < static_cast<int>(seconds.size()); ++i)
      if (music > 0 && seconds[static_cast<size_t>(i)] >= LOUD * music) loud.push_back(i);
  }
  // Loud seconds from `from` that end before `until` (seconds of output).
  long loud_between(int from, double until) const {
    return std::count_if(loud.begin(), loud.end(), [&](int i) { return i >= from && i + 1 <= until; });
  }
  std::string listing() const {
    std::string text;
    for (int second : loud) text += " " + std::to_string(second);
    return text;
  }
};

// What a live run starts with and keeps until the program has stopped: its cue log (the frame
// counter the test waits on) and its microphone. A base of the fixture, built before the program
// starts and gone after it has stopped.
struct LiveInputs {
  std::string cues = e2e::live_cue_path();
  MicrophonePipe microphone{std::string(PUFF_E2E_DIR) + "/microphone.fifo"};

  e2e::RunOptions options() const {
    e2e::RunOptions o;
    o.env = {{"SDL_DISKAUDIOFILEIN", microphone.path()}};
    o.args = {"--cues", cues};
    return o;
  }
};

class Puffquake : protected LiveInputs, public e2e::ScreenFlowTest {
 protected:
  Puffquake() : ScreenFlowTest("puffquake", "Puffquake.", options()) {}

  // Waits until the program has drawn `frames` more frames.
  bool wait_frames(int frames) { return e2e::wait_for_frame(cues, e2e::logged_frames(cues) + frames); }
  // What the program has written to its output device so far, and how many seconds that is.
  std::vector<uint8_t> output() { return s.program().read_file(s.program().audio_path()); }
  static double seconds_of(const std::vector<uint8_t>& raw) {
    return static_cast<double>(raw.size()) / e2e::AUDIO_BYTES_PER_SECOND;
  }
  double output_seconds() { return seconds_of(output()); }
};

constexpr double EVENT_TIMEOUT_S = 60;  // a limit for a hung program only
constexpr int FRAMES_TO_SETTLE = 10;     // frames the program draws after a change before it is checked
constexpr double OUTPUT_POLL_S = 0.2;

// Polls `done` until it holds or EVENT_TIMEOUT_S have passed.
void poll_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(EVENT_TIMEOUT_S);
  while (!done() && std::chrono::steady_clock::now() < deadline) e2e::sleep_seconds(OUTPUT_POLL_S);
}

TEST_F(Puffquake, MicrophoneReachesThePlayAndTheSoundsReachTheDevice) {
  ASSERT_TRUE(microphone.ready()) << microphone.error();
  ASSERT_TRUE(s.program().wait_for_output("puffquake: listening to", EVENT_TIMEOUT_S))
      << "the microphone did not open: " << s.program().stdout_text() << s.program().stderr_text();

  // "w" zooms out on the title: black shows round the picture; "s" brings it back. One tap each:
  // freeglut drops a key's release, and the next press, as auto-repeat when it reads the release
  // while the key is down again, which a second tap can be when the program reads its input late.
  window().move_to(W / 2, W / 2);
  window().tap_key("w");
  const Capture zoomed = window().wait_until([](const Capture& c) { return c.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}) > 0.9; }, 5);
  s.save(title, "title");
  s.save(zoomed, "title_zoomed_out");
  EXPECT_GT(zoomed.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}), 0.9) << "the title did not follow the zoom";
  window().tap_key("s");
  const Capture back = window().wait_until([&](const Capture& c) { return e2e::difference(c, title) < 0.01; }, 5);
  EXPECT_LT(e2e::difference(back, title), 0.01);

  enter_play();
  const double play_from = output_seconds();
  s.save(instructions, "instructions");
  ASSERT_TRUE(wait_frames(FRAMES_TO_SETTLE));
  const Capture quiet = window().capture();
  s.save(quiet, "play_quiet");
  EXPECT_GT(share(quiet, BOY_HEAD, skin), 0.3) << "the boy stands on the left";
  const double sharp_sails = share(quiet, WHEEL, sail_cream);
  EXPECT_GT(sharp_sails, 0.1) << "the big windmill's sails";
  const double small_balloon = share(quiet, SKY_LEFT, balloon_red);
  EXPECT_GT(small_balloon, 0.002);

  // The output holds some music alone to measure the bursts against; the breath starts where it
  // ends, and any burst it causes is written after that.
  poll_until([&] { return output_seconds() >= MUSIC_SECONDS + 1; });
  const double breath_from = output_seconds();
  const int breath_second = static_cast<int>(breath_from);
  ASSERT_GT(breath_second, MUSIC_SECONDS) << "the output stopped growing";
  microphone.play(MicrophonePipe::Sound::BREATH);

  // Blowing: the wheels blur and the balloon swells.
  const Capture blowing = window().wait_until(
      [&](const Capture& c) { return share(c, WHEEL, sail_cream) < sharp_sails / 3; }, EVENT_TIMEOUT_S);
  const Capture swollen = window().wait_until(
      [&](const Capture& c) { return share(c, SKY_LEFT, balloon_red) > 3 * small_balloon; }, EVENT_TIMEOUT_S);
  s.save(swollen, "blowing");
  EXPECT_LT(share(blowing, WHEEL, sail_cream), sharp_sails / 3) << "the spinning wheel shows its blur";
  EXPECT_GT(share(swollen, SKY_LEFT, balloon_red), 3 * small_balloon) << "the balloon swells";

  // The breath goes on until the output holds two seconds of whooshes over the music. The output
  // is written at the device's own pace, which on a busy machine trails the game's.
  poll_until([&] {
    const std::vector<uint8_t> raw = output();
    return Output(raw, breath_second).loud_between(breath_second, seconds_of(raw)) >= 2;
  });
  const double clap_from = output_seconds();

  // A short quiet, then the clap: the balloon is shot, none is left in the sky, and the boy looks
  // down open-mouthed.
  microphone.play(MicrophonePipe::Sound::SILENCE);
  ASSERT_TRUE(wait_frames(FRAMES_TO_SETTLE));
  microphone.clap();
  const Capture down = window().wait_until(
      [](const Capture& c) {
        return share(c, BOY_MOUTH, mouth_red) > 0.02 && share(c, SKY_LEFT, balloon_red) < 0.002;
      },
      EVENT_TIMEOUT_S);
  s.save(down, "after_the_clap");
  EXPECT_GT(share(down, BOY_MOUTH, mouth_red), 0.02) << "the clap did not reach the game";
  EXPECT_LT(share(down, SKY_LEFT, balloon_red), 0.002) << "the balloon is still up";

  // The output, second by second: music alone until the breath, then loud bursts (whooshes) while
  // blowing; bursts may come late, never early. Which sounds start when, the gunshot after the
  // clap among them, is PuffquakeReplay's to check on game time.
  const Output heard(output(), breath_second);
  std::printf("output: %zu s written, play from %.2f s, the breath from %.2f s, the clap from %.2f s; music energy "
              "%.3g a frame; loud seconds%s\n",
              heard.seconds.size(), play_from, breath_from, clap_from, heard.music, heard.listing().c_str());
  EXPECT_GT(heard.music, 0.0) << "no music in the output";
  ASSERT_FALSE(heard.loud.empty()) << "no whoosh and no shot";
  EXPECT_GE(heard.loud.front(), breath_second) << "a burst before the breath:" << heard.listing();
  EXPECT_GE(heard.loud_between(breath_second, clap_from), 2) << "too few whooshes while blowing:" << heard.listing();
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
