// puffquake played by the same scripted player at 60, 30 and 15 frames a second and with one long
// frame while the balloon is being blown up: the player blows the boy out of view, rests, claps
// once (a 10 ms clap at the start of a frame), lets the balloon land and blows it up again. Every
// run must tell the same story, keep the windmills and the wind within their rates and hold no
// NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../frame_rates.h"
#include "mic_fixture.h"
#include "puff_app.h"
#include "puff_resources.h"

namespace {

constexpr float BREATH_RMS = 0.03f;   // blowing at an ordinary microphone
constexpr float OUT_OF_VIEW = 10.9f;  // the boy's head has left the top of the view
constexpr double LONG_FRAME_AT = 1.0; // seconds of play: the balloon is still inflating

struct Story {
  double lifted_at = -1;  // game seconds of blowing until the boy is out of view
  bool clap_heard = false;
  int shots = 0;
  bool landed = false, down = false, flying_again = false;
  std::string broken_rule;  // the first rule a frame broke, empty when none
};

class Player {
 public:
  explicit Player(const FrameRate& rate)
      : game_(started_game(5)), frames_(rate, make_puffquake_config().frame_time_limit, LONG_FRAME_AT) {}

  Story play() {
    while (game_time() < 15 && game_->boy.y <= OUT_OF_VIEW) blow();
    if (game_->boy.y > OUT_OF_VIEW) story_.lifted_at = game_time();
    const double rest_from = game_time();
    while (game_time() - rest_from < 1) blow();
    while (game_time() - rest_from < 2) frame([&](double wall) { mic_.record_silence(static_cast<float>(wall)); });
    const int shots_before = story_.shots;
    frame([&](double wall) {
      mic_.record_clap(0.99f);
      mic_.record_silence(static_cast<float>(wall) - 0.01f);
    });
    story_.clap_heard = story_.shots == shots_before + 1 && game_->boy.state() == BALLOON_POPPED;
    const double clap_at = game_time();
    while (game_time() - clap_at < 20 && !(story_.landed && story_.down)) {
      frame([&](double wall) { mic_.record_silence(static_cast<float>(wall)); });
      story_.landed = story_.landed || game_->boy.state() == BALLOON_LANDED;
      story_.down = story_.down || game_->boy.y == Boy::LOWEST_Y;
    }
    const double blow_at = game_time();
    while (game_time() - blow_at < 5 && game_->boy.state() != BALLOON_FLYING) blow();
    story_.flying_again = game_->boy.state() == BALLOON_FLYING;
    return story_;
  }

 private:
  double game_time() const { return frames_.game_time(); }
  void blow() { frame([&](double wall) { mic_.record_hiss(static_cast<float>(wall), BREATH_RMS); }); }

  // One frame: the microphone hears the frame's wall time, then the game steps.
  template <typename Record>
  void frame(Record record) {
    const FrameTimes::Frame f = frames_.next();
    record(f.wall);
    float speeds[4];
    for (int i = 0; i < 4; ++i) speeds[i] = game_->windmills[i].speed;
    const float wind = game_->rain.wind;
    game_->step(f.dt, mic_.read());
    for (int slot : game_->cues.sounds) story_.shots += slot >= puff_files::GUNSHOT_SLOT;
    game_->cues.clear();
    check_rules(f.dt, speeds, wind);
  }

  void check_rules(float dt, const float* speeds, float wind) {
    const Boy& boy = game_->boy;
    const float eps = 1e-3f;
    auto broken = [&](const char* what) {
      if (story_.broken_rule.empty()) story_.broken_rule = std::string(what) + " at " + std::to_string(game_time());
    };
    if (!std::isfinite(boy.balloon.x) || !std::isfinite(boy.balloon.y) || !std::isfinite(boy.y)) broken("NaN");
    if (boy.y < Boy::LOWEST_Y || boy.y > Boy::HIGHEST_Y) broken("the boy beyond his limits");
    if (boy.balloon.mass > Boy::FULL_MASS) broken("an overfull balloon");
    for (int i = 0; i < 4; ++i) {
      const Windmill& w = game_->windmills[i];
      if (w.speed < 0 || w.speed - speeds[i] > w.spin_up_rate * dt + eps ||
          speeds[i] - w.speed > w.spin_up_rate * dt + eps)
        broken("a windmill faster than its spin rates");
    }
    // The wind moves by at most 10 dt a frame, or settles 10 dt below a target within reach.
    if (std::fabs(game_->rain.wind - wind) > 2 * InkRain::WIND_CHANGE * dt + eps) broken("a gust faster than the wind");
  }

  std::unique_ptr<PuffGame> game_;
  FrameTimes frames_;
  FakeMic mic_;
  Story story_;
};

TEST(FrameRateTest, EveryFrameRateTellsTheSameStory) {
  for (const FrameRate& rate : FRAME_RATES) {
    const Story s = Player(rate).play();
    std::printf("%-16s out of view after %.2f s of blowing, clap %s\n", rate.name, s.lifted_at,
                s.clap_heard ? "heard" : "missed");
    EXPECT_GT(s.lifted_at, 0) << rate.name << ": the boy never left the view";
    EXPECT_LT(s.lifted_at, 10) << rate.name;
    EXPECT_TRUE(s.clap_heard) << rate.name;
    EXPECT_EQ(s.shots, 1) << rate.name << ": one clap, one shot";
    EXPECT_TRUE(s.landed && s.down) << rate.name << ": the balloon lands and the boy comes down";
    EXPECT_TRUE(s.flying_again) << rate.name;
    EXPECT_EQ(s.broken_rule, "") << rate.name;
  }
}

}  // namespace
