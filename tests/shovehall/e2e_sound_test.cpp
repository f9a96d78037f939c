// shovehall under Xvfb with a test track in place of the music (a copied run folder): singing
// mouths open while the track is loud and shut while it rests; Esc ends the program with status 0
// while sound plays. And with no sound device at all the hall plays silently.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_common.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;
using namespace shove_e2e;

constexpr Rgb MOUTH_INSIDE{58, 15, 24};  // the dark inside of an open singing mouth

int mouth_pixels(const Capture& c) {
  return static_cast<int>(std::lround(c.fraction_near(MOUTH_INSIDE, 10) * c.width() * c.height()));
}

// The test track: 3 s of silence, 6 s of a loud tone, 6 s of silence (it loops).
constexpr double QUIET_S = 3, LOUD_S = 6, REST_S = 6;

bool write_test_track(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const size_t frames = static_cast<size_t>((QUIET_S + LOUD_S + REST_S) * 44100);
  std::vector<float> samples(frames * 2, 0.0f);
  for (size_t i = static_cast<size_t>(QUIET_S * 44100); i < static_cast<size_t>((QUIET_S + LOUD_S) * 44100); ++i) {
    samples[2 * i] = samples[2 * i + 1] = 0.6f * static_cast<float>(std::sin(2 * 3.14159265 * 330 * i / 44100.0));
  }
  const bool ok = sf_writef_float(f, samples.data(), static_cast<sf_count_t>(frames)) == static_cast<sf_count_t>(frames);
  sf_close(f);
  return ok;
}

// A copy of the run folder whose music is the test track.
std::string run_folder_with_test_track() {
  const fs::path from = fs::path(SHOVEHALL_RUN_DIR);
  const fs::path to = fs::path(SCRATCH_DIR) / "run_with_test_track";
  std::error_code ec;
  fs::remove_all(to, ec);
  fs::create_directories(to.parent_path(), ec);
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) return "";
  if (!write_test_track((to / "audio" / "adagio_vocal.mp3").string())) return "";
  return to.string();
}

class ShovehallSound : public ::testing::Test {
 protected:
  void open(const e2e::RunOptions& options) {
    s = std::make_unique<e2e::Session>("shovehall", "Shove Hall", options);
    ASSERT_TRUE(s->ready()) << s->failure();
    title = wait_for_title(window());
  }
  const e2e::Window& window() const { return s->window(); }
  void zoom_in() {
    window().click_at(W / 2, 400);
    window().wait_for_change(title, SHOW_TIMEOUT_S, 0.2);
    window().click_at(500, 420);
    const Capture zoomed = window().wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
    ASSERT_GT(card_share(zoomed), 0.15) << "the camera did not arrive";
  }
  void expect_esc_exits_zero() {
    window().tap_key("Escape");
    const auto status = s->program().wait_exit(10);
    ASSERT_TRUE(status) << "still running after Esc";
    EXPECT_TRUE(status->exited) << e2e::to_string(*status);
    EXPECT_EQ(status->code, 0);
  }

  std::unique_ptr<e2e::Session> s;
  Capture title;
};

TEST_F(ShovehallSound, MouthsOpenWhileTheMusicIsLoudAndShutInItsRests) {
  const std::string run_dir = run_folder_with_test_track();
  ASSERT_FALSE(run_dir.empty()) << "could not prepare the copied run folder";
  e2e::RunOptions options;
  options.run_dir = run_dir;
  open(options);
  zoom_in();
  window().tap_key("1");  // the chosen person sings; the music starts with its quiet part
  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // The sound device may run behind the clock on a busy machine, so the phases are followed as
  // they show: quiet at first, then open mouths, then a whole second of shut mouths.
  int quiet_most = 0, loud_most = 0;
  double shut_since = -1, rest_found_at = -1;
  Capture loud_shot;
  while (since() < 2 * (QUIET_S + LOUD_S + REST_S) && rest_found_at < 0) {
    const Capture c = window().capture();
    const double t = since();
    const int n = mouth_pixels(c);
    if (t < 1.5) quiet_most = std::max(quiet_most, n);
    if (n > loud_most) {
      loud_most = n;
      loud_shot = c;
    }
    if (loud_most >= 12 && n <= 3) {
      if (shut_since < 0) shut_since = t;
      if (t - shut_since >= 1.0) rest_found_at = t;
    } else {
      shut_since = -1;
    }
    e2e::sleep_seconds(0.1);
  }
  s->save(loud_shot, "loud");
  EXPECT_LE(quiet_most, 3) << "mouths open before the music is loud";
  EXPECT_GE(loud_most, 12) << "no open mouth while the music is loud";
  EXPECT_GT(rest_found_at, QUIET_S + LOUD_S - 1) << "mouths did not shut in the rest (or shut too early)";
  expect_esc_exits_zero();
}

TEST_F(ShovehallSound, WithoutASoundDeviceTheHallPlaysSilently) {
  e2e::RunOptions options;
  options.env = {{"SDL_AUDIODRIVER", "no_such_driver"}};
  open(options);
  zoom_in();
  window().tap_key("3");  // sets someone on fire: a fire start and the fire loop, unheard
  e2e::sleep_seconds(2);
  const Capture burning = window().capture();
  s->save(burning, "burning");
  EXPECT_GT(burning.fraction_near({255, 211, 74}, 30), 0.0) << "no flames drawn";
  EXPECT_TRUE(s->program().alive());
  expect_esc_exits_zero();
}

}  // namespace
