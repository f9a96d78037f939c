// A scripted player that only moves the pointer, presses and releases (the on_drag and
// on_click hooks) and lets frames pass. It looks at the tower like a person looks at the screen
// and builds a pyramid beside the start tower: first a row of balls along the ground (they pin
// themselves where they touch it), then row after row of triangles, each row joined by bridges
// before the next one stands on it. It must stand above 10 metres within five simulated minutes,
// at 60, 30 and 15 frames a second and with one long frame while it builds (the longest, 1000 s,
// as a suspended machine gives it, is played as 100 s).
#include <cmath>
#include <cstdio>
#include <vector>

#include "../frame_rates.h"
#include "tower_fixture.h"

namespace {

constexpr float TARGET_HEIGHT = 10.0f;
constexpr double TIME_BUDGET = 5 * 60;     // seconds of play
constexpr double LONG_FRAME_AT = 20;       // seconds of play: the base row is being laid
constexpr int GROUND_BALLS = 13;           // the pyramid's base row, the start tower's B3 first
constexpr float FIRST_GAP = 1.3f;          // from B3: its partner B2 must stay within reach (3)
constexpr float GAP = 1.4f;                // between the other balls of the base row
constexpr float DROP_HEIGHT = 0.3f;        // a base ball is let go just above the ground
constexpr float RISE = 1.0f;               // each row above the one below
constexpr int SETTLE_FRAMES = 20;          // the player waits a third of a second between drops
constexpr int MAX_TRIES = 20;              // per ball, before the player gives up
constexpr float NUDGES[] = {0.0f, -0.15f, -0.3f, 0.15f};  // vertical offsets the player tries

struct Point {
  float x, y;
};

}  // namespace

class PlayabilityTest : public TowerFixture {
 protected:
  FrameTimes times{FRAME_RATES[0], 0, 0};
  double long_frame = 0;  // seconds of the run's long frame, which the budget leaves out
  int drops = 0;

  // Lets n sixtieths of a second of play pass, in frames of the run's frame rate.
  void wait(int n) {
    const double until = times.game_time() + n / 60.0;
    while (times.game_time() < until) hooks().update(times.next().dt);
  }
  bool out_of_time() const { return times.game_time() >= TIME_BUDGET + long_frame; }

  // A ball a person would grab: one on the ground or on the tower, not one still in the sky.
  GooBall* reachable_goo_ball() {
    for (int i = 0; i < game().goo_ball_count(); ++i) {
      GooBall* goo = game().goo_balls.ball(i);
      if (goo->state >= GOO_LANDED && goo->state <= GOO_CRAWLING) return goo;
    }
    return nullptr;
  }

  // Carries a goo ball to `at` and lets go when the previews show the wanted mode there; a new
  // tower ball (bridge = false) or a bridge (true). Tries again with another ball until it works.
  bool drop_at(Point at, bool bridge) {
    for (int tries = 0; tries < MAX_TRIES && !out_of_time(); ++tries) {
      GooBall* goo = reachable_goo_ball();
      if (!goo) {
        wait(SETTLE_FRAMES);
        continue;
      }
      drag(goo->x, goo->y);
      press(goo->x, goo->y);
      if (game().held != goo) continue;
      bool wanted = false;
      for (float nudge : NUDGES) {  // wiggles the pointer until the previews look right
        drag(at.x, at.y + nudge, true);
        const bool shows_bridge = goo->hidden;
        const bool shows_ball = !goo->hidden && !game().preview_a->hidden && !game().preview_b->hidden;
        wanted = bridge ? shows_bridge : shows_ball;
        if (wanted) break;
      }
      if (!wanted) drag(goo->x, goo->y + 20, true);  // nothing fits: out of reach, it falls back
      release(goo->x, goo->y);
      wait(SETTLE_FRAMES);
      if (wanted) {
        ++drops;
        return true;
      }
    }
    return false;
  }

  PointMass* last_tower_ball() { return game().tower.balls.at(game().tower.balls.count() - 1); }
  void build_pyramid(const FrameRate& rate);
};

TEST_F(PlayabilityTest, AScriptedPlayerBuildsAPyramidAboveTenMetresWithinFiveMinutes) {
  std::vector<FrameRate> rates(std::begin(FRAME_RATES), std::end(FRAME_RATES));
  rates.push_back(SUSPENDED_FRAME);
  for (const FrameRate& rate : rates) {
    SCOPED_TRACE(rate.name);
    long_frame = rate.long_frame;
    start(GLOOPSPIRE_RULES);
    times = FrameTimes(rate, make_game_config(GLOOPSPIRE_RULES).frame_time_limit, LONG_FRAME_AT);
    drops = 0;
    build_pyramid(rate);
  }
}

void PlayabilityTest::build_pyramid(const FrameRate& rate) {
  wait(120);
  // The base row along the ground, starting at the start tower's right foot.
  std::vector<PointMass*> row{tower_ball(3)};
  while (static_cast<int>(row.size()) < GROUND_BALLS && !out_of_time()) {
    const float gap = row.size() == 1 ? FIRST_GAP : GAP;
    if (drop_at({row.back()->x + gap, DROP_HEIGHT}, false)) row.push_back(last_tower_ball());
  }
  // Rows of triangles; each new row is joined by bridges before the next one is built on it.
  while (row.size() > 1 && !out_of_time()) {
    std::vector<PointMass*> next;
    for (size_t i = 0; i + 1 < row.size() && !out_of_time(); ++i) {
      const PointMass* a = row[i];
      const PointMass* b = row[i + 1];
      if (drop_at({(a->x + b->x) / 2, std::max(a->y, b->y) + RISE}, false)) {
        next.push_back(last_tower_ball());
      }
    }
    for (size_t i = 0; i + 1 < next.size() && !out_of_time(); ++i) {
      if (game().tower.springs.connected(next[i], next[i + 1])) continue;
      drop_at({(next[i]->x + next[i + 1]->x) / 2, (next[i]->y + next[i + 1]->y) / 2}, true);
    }
    row = next;
  }
  std::printf("%-16s height %.2f after %d drops in %.0f s", rate.name, game().tower.max_height, drops,
              times.game_time());
  EXPECT_GT(game().tower.max_height, TARGET_HEIGHT);
  // It stands: still above 10 metres half a minute later.
  wait(30 * 60);
  std::printf(", %.2f half a minute later\n", game().tower.max_height);
  EXPECT_GT(game().tower.max_height, TARGET_HEIGHT);
}
