// petalrise's rules stepped without a window: the plant's growth, loops and cuts, the loop-catch
// rule, kids bouncing off the stem, rocks cutting it, bubbles catching, the difficulty schedule,
// energy and the once-only end, flowers and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace petal_test {
namespace {

// A stem climbing x = 0 to (0, 1), then right, down a little and back left across its own
// start: the head's stretch crosses the climb at (0, 0.5 k). Oldest first, scaled by k.
std::vector<Vec2> looped_stem(float k) {
  std::vector<Vec2> p;
  for (int y = -3; y <= 1; ++y) p.push_back({0.0f, k * static_cast<float>(y)});
  p.push_back({k, k});
  p.push_back({k, 0.5f * k});
  p.push_back({0.25f * k, 0.5f * k});
  p.push_back({-0.5f * k, 0.5f * k});
  return p;
}

std::vector<std::string> label_texts(TextEffectList& texts) {
  std::vector<std::string> out;
  texts.labels.for_each([&](TextEffect& t) { out.push_back(t.text); });
  return out;
}

float label_size(TextEffectList& texts, const std::string& text) {
  float size = 0.0f;
  texts.labels.for_each([&](TextEffect& t) {
    if (t.text == text) size = t.size_factor;
  });
  return size;
}

TEST(PlantGrowth, StartsAsAPointThenLaysAtMostOneNodeAFrameAndPays) {
  Plant plant;
  EnergyMeter energy;
  plant.reset(&energy);
  plant.target = {1.0f, 2.0f};
  plant.update(1.0f / 60);
  ASSERT_EQ(plant.node_count(), 2);
  EXPECT_EQ(plant.node(1).x, 1.0f);
  EXPECT_EQ(plant.head_position().y, 2.0f);

  for (int i = 0; i < 100; ++i) plant.update(1.0f / 60);  // a head at its target stays put
  EXPECT_EQ(plant.node_count(), 2);
  EXPECT_EQ(energy.value, EnergyMeter::START);

  // A far target at a slow frame: the head covers 1.7 / 15 of 49 m, one node of that length.
  plant.target = {50.0f, 2.0f};
  plant.update(1.0f / 15);
  const float moved = 49.0f * 1.7f / 15;
  ASSERT_EQ(plant.node_count(), 3);
  EXPECT_NEAR(plant.length, moved, 1e-3f);
  EXPECT_NEAR(energy.value, EnergyMeter::START - 0.75f * moved, 1e-3f);

  // Growth on an empty meter keeps it at 0.
  energy.set_value(0.5f);
  for (int i = 0; i < 30; ++i) plant.update(1.0f / 15);
  EXPECT_EQ(energy.value, 0.0f);
}

TEST(PlantLoops, FoundOnceBeyondTheSkipAndWithinReach) {
  Plant plant;
  plant.set_stem(looped_stem(1.0f));
  auto loop = plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH);
  ASSERT_TRUE(loop.has_value());
  EXPECT_EQ(loop->node, 4);  // the crossed segment runs from (0, 1) down to (0, 0)
  EXPECT_NEAR(loop->point.x, 0.0f, 1e-6f);
  EXPECT_NEAR(loop->point.y, 0.5f, 1e-6f);
  EXPECT_TRUE(plant.node(0).loop_mark && plant.node(4).loop_mark);
  EXPECT_FALSE(plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH)) << "the marked stretch is found again";

  plant.set_stem(looped_stem(0.5f));  // the crossing lies 2 m along the stem: inside the skip
  EXPECT_FALSE(plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH));
  plant.set_stem(looped_stem(5.0f));  // 20 m along: out of reach
  EXPECT_FALSE(plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH));

  std::vector<Vec2> short_stem = looped_stem(1.0f);  // the last four nodes cross nothing
  short_stem.erase(short_stem.begin(), short_stem.end() - 4);
  plant.set_stem(short_stem);
  EXPECT_FALSE(plant.find_loop(0.0f, Plant::LOOP_REACH));
}

TEST(PlantLoops, AHeadThatJumpsMetresAFrameNeverLoopsOnItsOwnNeighbours) {
  // Two-metre strides bending at node 2: the probe (head to node 2) meets the segments from
  // nodes 1 and 2 only at their shared ends, well past the 3 m skip.
  Plant plant;
  plant.set_stem({{0, -6}, {0, -4}, {0, -2}, {0, 0}, {2, 0}, {2, 2}});
  EXPECT_FALSE(plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH));
}

TEST(PlantCuts, LoopAndRockCutsShortenTheStemByWhatTheyRemove) {
  Plant plant;
  plant.set_stem(looped_stem(1.0f));
  plant.length = 20.0f;
  const Plant::LoopShape shape = plant.loop_shape(4);
  EXPECT_NEAR(shape.centre.x, (-0.5f + 0.25f + 1 + 1) / 4, 1e-5f);
  EXPECT_NEAR(shape.centre.y, (0.5f * 3 + 1) / 4, 1e-5f);
  EXPECT_GT(shape.radius, 0.4f);
  EXPECT_LT(shape.radius, 1.0f);

  const int before = plant.node_count();
  const float removed = plant.cut_loop(4);
  EXPECT_NEAR(removed, 0.75f + 0.75f + 0.5f + 1 + 1, 1e-5f);  // the head's segment and nodes 1-4
  EXPECT_EQ(plant.node_count(), before - 4);
  EXPECT_EQ(plant.node(1).y, 0.0f) << "the head joins the node after the crossing";
  EXPECT_NEAR(plant.length, 20.0f - removed, 1e-5f);

  const float lost = plant.cut_at(2);  // the head's and nodes 1 and 2's segments
  EXPECT_EQ(plant.node_count(), before - 6);
  EXPECT_EQ(plant.head_position().y, -1.0f);
  EXPECT_GT(lost, 0.0f);
  EXPECT_NEAR(plant.length, 20.0f - removed - lost, 1e-5f);

  // The head's own stretch is not grown length yet: a cut through it at the start of a game
  // leaves 0, never less ("You grew -0 meters.").
  plant.set_stem({{0, 0}, {0, 0.3f}});
  plant.length = 0.0f;
  EXPECT_NEAR(plant.cut_at(0), 0.3f, 1e-6f);
  EXPECT_EQ(plant.length, 0.0f);
  plant.set_stem(looped_stem(1.0f));
  plant.length = 1.0f;
  plant.cut_loop(4);
  EXPECT_EQ(plant.length, 0.0f);
}

TEST(PlantHits, TheNormalAlwaysPointsUp) {
  Plant plant;
  for (float dir : {1.0f, -1.0f}) {  // stems grown rightwards and leftwards
    plant.set_stem({{-3 * dir, 0}, {0, 0}, {3 * dir, 0}});
    const auto hit = plant.hit_segment({1, -0.15f}, {1, 0.15f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-6f);
    EXPECT_GT(hit->normal.y, 0.0f);
    EXPECT_NEAR(hit->normal.x, 0.0f, 1e-6f);
  }
  EXPECT_FALSE(plant.hit_segment({1, 0.2f}, {1, 0.5f}));
}

class PlayRules : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    enter_play();
    run(AppState::CLICK_GUARD + 0.1f);  // past the play state's click guard
    clear_kids();
  }
  // An empty kid list whose removal line lies far below.
  void clear_kids() {
    s().kids.reset();
    s().kids.plant = &s().plant;
    s().kids.bottom_limit = -1000.0f;
  }
  // Holds the button over the plant's head for one frame with `stem` in place.
  void loop_with(const std::vector<Vec2>& stem) {
    s().plant.set_stem(stem);
    move_to_world(s().plant.head_position());
    press(0, 0);
    move_to_world(s().plant.head_position());
    step(FRAME);
  }
  Kid* boy_at(Vec2 p) { return s().kids.spawn_kid(p, KID_BOY); }
};

TEST_F(PlayRules, ASmallEmptyLoopBlowsABubbleTwoMetresWide) {
  const size_t bubbles = s().bubbles.bubbles.size();
  loop_with(looped_stem(1.0f));
  ASSERT_EQ(s().bubbles.bubbles.size(), bubbles + 1);
  float width = 0.0f;
  s().bubbles.bubbles.for_each([&](Bubble& b) { width = b.size()->x; });
  EXPECT_EQ(width, 2.0f);
  EXPECT_EQ(s().play.best_combo, 0);
  EXPECT_TRUE(s().plant.node(1).loop_mark) << "an empty loop stays in the stem";
}

TEST_F(PlayRules, KidsInALoopBecomeFlowersWithBonusAndCombo) {
  struct Case {
    int kids;
    float energy_before, bonus_label_count, combo_size;
    int kind;
  } cases[] = {
      {1, 100, 1, 0.0f, FLOWER_PLAIN},
      {2, 100, 2, 1.66f, FLOWER_SMILE},
      {5, 100, 5, 2.5f, FLOWER_SMILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kids);
    s().texts.reset();
    s().flowers.reset();
    clear_kids();
    s().play.flowers_sprouted = 0;
    s().play.best_combo = 0;
    s().play.energy.set_value(c.energy_before);
    const std::vector<Vec2> stem = looped_stem(3.0f);
    s().plant.set_stem(stem);
    const Plant::LoopShape shape = s().plant.loop_shape(4);
    for (int i = 0; i < c.kids; ++i) boy_at({shape.centre.x + 0.2f * static_cast<float>(i - 2), shape.centre.y});
    // The head, after the cut, stands this far from its new neighbour: one node of growth.
    const float regrowth = std::hypot(stem.back().x - 0.0f, stem.back().y - 0.0f);
    loop_with(stem);
    const float bonus = 15.0f * static_cast<float>(c.kids * c.kids);
    EXPECT_NEAR(s().play.energy.value, std::min(c.energy_before + bonus, 280.0f) - 0.75f * regrowth, 1e-3f);
    EXPECT_EQ(s().play.flowers_sprouted, c.kids);
    EXPECT_EQ(s().play.best_combo, c.kids);
    EXPECT_EQ(s().kids.kids.size(), 0u) << "the caught kids are gone";
    EXPECT_EQ(s().flowers.pending.size() + s().flowers.live.size(), static_cast<size_t>(c.kids));
    s().flowers.pending.for_each([&](Flower& f) { EXPECT_EQ(f.kind, c.kind); });
    s().flowers.live.for_each([&](Flower& f) { EXPECT_EQ(f.kind, c.kind); });
    const std::vector<std::string> labels = label_texts(s().texts);
    const std::string each = "+" + std::to_string(15 * c.kids);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), each), c.bonus_label_count);
    EXPECT_NEAR(label_size(s().texts, "combo x" + std::to_string(c.kids)), c.combo_size, 1e-5f);
    EXPECT_EQ(s().bubbles.bubbles.size(), 0u) << "a loop that catches blows no bubble";
    s().bubbles.reset();
  }
}

TEST_F(PlayRules, AChildBouncesOffTheStemOnTheSideItCameFrom) {
  s().plant.set_stem({{-3, 0}, {0, 0}, {3, 0}});
  struct Case {
    float y, vy, out_y, out_vy;
  } cases[] = {
      {0.1f, -3.0f, 0.15f, 2.85f},    // falling onto it: straight up at 95 %
      {-0.1f, 3.0f, -0.15f, -2.85f},  // rising into it from below: pushed down
  };
  for (const Case& c : cases) {
    clear_kids();
    Kid* boy = boy_at({1.0f, c.y});
    boy->velocity = {0.0f, c.vy};
    s().kids.update(0.0f);
    EXPECT_NEAR(boy->position()->y, c.out_y, 1e-6f);
    EXPECT_NEAR(boy->velocity.y, c.out_vy, 1e-5f);
    EXPECT_NEAR(boy->velocity.x, 0.0f, 1e-6f);
  }
}

TEST_F(PlayRules, ARockCutsTheStemShakesTheViewAndThrowsTheFlowers) {
  s().plant.set_stem({{8, 0}, {6, 0}, {4, 0}, {2, 0}, {0, 0}});  // grown leftwards, head at 0
  s().plant.length = 8.0f;
  s().play.energy.set_value(100.0f);
  Flower* flower = s().flowers.spawn_flower({5, 5}, 1, 1, 0, FLOWER_PLAIN, {5, 0});
  s().flowers.update(FRAME);
  ASSERT_EQ(s().flowers.live.size(), 1u);
  s().flowers.spawn_flower({6, 6}, 1, 1, 5, FLOWER_PLAIN, {6, 0});  // still pending
  s().plant.hurt_sounds.variants = {7};
  const size_t dust = DustList::instance()->size();
  drop_sound_cues();

  s().kids.spawn_kid({3.0f, 0.1f}, KID_ROCK);  // on the segment from (2, 0) to (4, 0)
  s().kids.update(0.0f);
  EXPECT_EQ(s().plant.head_position().x, 2.0f) << "the stem is cut back to the hit segment";
  EXPECT_NEAR(s().plant.length, 4.0f, 1e-5f);
  EXPECT_NEAR(s().play.energy.value, 100.0f - 0.75f * 4.0f, 1e-4f);
  EXPECT_NEAR(GpCamera::instance()->shake_time, 0.6f, 1e-6f);
  EXPECT_EQ(cues_of(s().plant.hurt_sounds, SoundCue::PLAY_VARIANT), 1);
  EXPECT_EQ(s().kids.kids.size(), 0u);
  EXPECT_EQ(DustList::instance()->size(), dust + 30) << "the rock's burst";
  const std::vector<std::string> labels = label_texts(s().texts);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "-4"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "!"), 4);
  EXPECT_EQ(label_size(s().texts, "-4"), 2.0f);
  EXPECT_EQ(flower->stem_sprite, nullptr);
  EXPECT_EQ(flower->gravity_scale, 2.0f);
  EXPECT_EQ(s().flowers.pending.size(), 0u);
}

TEST_F(PlayRules, BubblesCatchRocksOnceAndTakeTheirKidsWithThem) {
  s().plant.set_stem({{-3, 0}, {3, 0}});
  Bubble* bubble = s().bubbles.add_bubble({0.0f, 3.0f}, 2.0f);
  Kid* rock = s().kids.spawn_kid({0.5f, 3.0f}, KID_ROCK);
  Kid* boy = boy_at({-1.9f, 3.0f});
  const int rocks = s().play.rocks_caught;
  const size_t dust = DustList::instance()->size();
  s().bubbles.update(0.0f);
  EXPECT_EQ(DustList::instance()->size(), dust + 2 * 3) << "a caught rock throws a kid's burst, as a boy";
  EXPECT_EQ(rock->state, KID_HELD);
  EXPECT_EQ(boy->state, KID_HELD);
  EXPECT_NEAR(boy->offset.x, -(2.0f - 1.2f * 0.5f), 1e-5f) << "kept inside the bubble";
  EXPECT_EQ(s().play.rocks_caught, rocks + 1);
  s().bubbles.update(0.0f);
  EXPECT_EQ(s().play.rocks_caught, rocks + 1) << "a held rock is counted once";

  // Carried down through the stem, the held rock cuts nothing; then the bubble leaves the top.
  bubble->set_position({0.0f, 0.0f, 0.0f});
  s().kids.update(0.0f);
  EXPECT_EQ(s().plant.node_count(), 2);
  s().bubbles.top_limit = -10.0f;
  s().bubbles.update(0.0f);
  EXPECT_EQ(s().bubbles.bubbles.size(), 0u);
  EXPECT_EQ(rock->state, KID_DEAD);
  EXPECT_EQ(boy->state, KID_DEAD);
  s().kids.update(0.0f);
  EXPECT_EQ(s().kids.kids.size(), 0u);
}

TEST_F(PlayRules, RocksStartAt26SecondsAndPeakFrom126) {
  // The pointer rests; the plant wanders and the kids fall. Slow frames keep the run short.
  // Rocks are allowed from 26 s, one in the air once a quarter of the ramp is past (51 s).
  release(0, 0);
  int rocks_before_26 = 0, most_rocks = 0;
  auto play_until = [&](float t) {
    while (app->state_time < t) {
      s().play.energy.set_value(280.0f);  // keep the game going
      step(1.0f / 20);
      drop_sound_cues();
      if (app->state_time < 26.0f) rocks_before_26 += s().kids.rock_count;
      most_rocks = std::max(most_rocks, s().kids.rock_count);
    }
  };
  play_until(25.9f);
  EXPECT_EQ(s().kids.max_rocks, 0);
  EXPECT_EQ(s().kids.max_kids, 8);
  play_until(50.5f);
  EXPECT_EQ(s().kids.max_rocks, 0);
  EXPECT_NEAR(s().kids.rock_interval, 15.0f - 12.0f * 0.245f, 0.05f);
  play_until(51.5f);
  EXPECT_EQ(s().kids.max_rocks, 1);
  play_until(140.0f);
  EXPECT_EQ(rocks_before_26, 0);
  EXPECT_EQ(s().kids.max_rocks, 4);
  EXPECT_FLOAT_EQ(s().kids.rock_interval, 3.0f);
  EXPECT_GE(most_rocks, 1);
  EXPECT_LE(most_rocks, 4);
}

TEST_F(PlayRules, EnergyIsCappedAndTheEndRunsOnce) {
  s().play.energy.add(500.0f);
  EXPECT_EQ(s().play.energy.value, 280.0f);
  s().play.clap.variants = {9};
  s().background.pictures.resize(2);  // two blank pictures
  s().background.reset();
  boy_at({0.0f, 100.0f});
  const int sprouted = s().play.flowers_sprouted;
  s().flowers.reset();
  drop_sound_cues();

  s().play.energy.set_value(0.0f);
  step(FRAME);
  EXPECT_TRUE(s().play.game_over) << "the first frame that finds the meter empty ends the game";
  int claps = 0, sunny_starts = 0;
  for (int i = 0; i < 6 * 60; ++i) {
    step(FRAME);
    claps += cues_of(s().play.clap, SoundCue::PLAY_VARIANT);
    sunny_starts += cues_of(s().play.sunny, SoundCue::PLAY);
    drop_sound_cues();
  }
  EXPECT_EQ(claps, 1);
  EXPECT_EQ(sunny_starts, 1);
  EXPECT_EQ(s().flowers.live.size() + s().flowers.pending.size(), 8u) << "seven ring flowers and the last one";
  EXPECT_EQ(s().play.flowers_sprouted, sprouted) << "the end's flowers are not counted";
  EXPECT_EQ(s().background.index, 1);
  EXPECT_EQ(s().kids.kids.size(), 0u);
  EXPECT_NEAR(app->rain_rate, 0.0f, 0.5f);
  for (const ScenerySprite& r : s().scenery.records) EXPECT_LE(r.z, 0.0f) << "the ground and front clouds faded";
}

TEST_F(PlayRules, ALabelJumpsSpinsHoldsAndFadesIn2Point7Seconds) {
  s().texts.reset();
  s().texts.spawn_text("+15", {0, 0}, 1.0f);
  float lived = 0.0f;
  while (!s().texts.labels.empty() && lived < 5.0f) {
    s().texts.update(FRAME);
    lived += FRAME;
  }
  EXPECT_NEAR(lived, 2.7f, 3 * FRAME);
}

TEST_F(PlayRules, RainFallsOneDropEveryOtherFrameAtTheStartRate) {
  DustList::instance()->reset();
  float accumulator = 0.0f;
  for (int i = 0; i < 60; ++i) spawn_rain(FRAME, accumulator, AppState::RAIN_RATE, *GpCamera::instance());
  EXPECT_NEAR(static_cast<float>(DustList::instance()->size()), 30.0f, 1.0f);
}

TEST_F(PlayRules, FlowersBloomFromNothingAndPushOnlyTheirSuccessor) {
  s().flowers.reset();
  Flower* a = s().flowers.spawn_flower({0, 0}, 1, 1, 0, FLOWER_PLAIN, {0, -2});
  s().flowers.update(FRAME);
  ASSERT_EQ(s().flowers.live.size(), 1u);
  EXPECT_EQ(a->head_scale, 0.0f) << "the head starts from nothing";
  TweenList::instance()->update(FRAME);
  EXPECT_GT(a->head_scale, 0.0f);
  EXPECT_LT(a->head_scale, 0.2f);

  struct Case {
    float x[3];
    bool moves[3];
  } cases[] = {
      {{0, 0, 20}, {false, false, false}},   // on one spot: no direction to push along
      {{0, 0.5f, 20}, {true, true, false}},  // neighbours overlapping: both give way
      {{0, 20, 0.3f}, {false, false, false}},  // the first and last overlap but are not neighbours
  };
  for (const Case& c : cases) {
    s().flowers.reset();
    Flower* f[3];
    for (int i = 0; i < 3; ++i) f[i] = s().flowers.spawn_flower({c.x[i], 0}, 1, 1, 0, FLOWER_PLAIN, {0, -2});
    for (int i = 0; i < 30; ++i) s().flowers.update(FRAME);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i]->position()->x != c.x[i], c.moves[i]) << c.x[1] << " flower " << i;
  }
}

// The same seed and the same steering give the same scene; another seed another one (so the hash
// sees the kids, rocks and stem at all).
TEST_F(PlayRules, TheSameSeedAndInputGiveTheSameSceneHash) {
  auto play = [&](unsigned seed) {
    start(seed);
    enter_play();
    for (int frame = 0; frame < 60 * 40; ++frame) {
      move(300 + (frame * 7) % 400, 200 + (frame * 3) % 300);
      if (frame % 90 == 0) press(0, 0);
      if (frame % 90 == 45) release(0, 0);
      step(FRAME);
      drop_sound_cues();
    }
    return scene_state_hash();
  };
  const uint64_t first = play(3);
  EXPECT_GT(s().kids.kid_count + s().kids.rock_count, 0) << "nothing fell, so the hash saw no kids";
  EXPECT_EQ(play(3), first);
  EXPECT_NE(play(4), first);
}

}  // namespace
}  // namespace petal_test
