// The herd's rules: picking, the three tools, mating with crossover and mutation, autolife,
// removal of the dead and the depth order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "herd_fixture.h"
#include "population.h"
#include "world.h"

namespace {

// One 60 Hz frame, the step every update here advances by; 100 of them are about 1.67 s of game
// time.
constexpr float FRAME = 1 / 60.0f;

// Each test gets a fresh herd. The fixed seed and disabled autolife mean creature counts change
// only through what the test itself does.
class HerdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeding first makes mating, crossover and mutation draw the same numbers on every run.
    seed_random(11);
    // With autolife on, update could mate two adults by itself and break the count checks in tests
    // that step frames.
    herd.autolife_on = false;
  }
  // Pointer events as the game routes them after the panel.
  void hover(Creature* c) { herd.on_motion(c->head_x(), c->head_y(), false, false); }
  // A press passes the same flags that the right-press call at the kill test leaves with left and
  // right swapped, so this is the left button going down. A release passes all flags false.
  void press(float x, float y, ToolMode t) { herd.on_button(x, y, true, false, true, t); }
  void release(float x, float y, ToolMode t) { herd.on_button(x, y, false, false, false, t); }
  // Counts queued cues whose slot falls in [first, first + n), so any variant of a sound counts.
  // The cue list is never cleared inside a test, so counts are cumulative.
  int cue_count(int first, int n) const {
    return static_cast<int>(std::count_if(herd.cues.sounds.begin(), herd.cues.sounds.end(),
                                          [&](int s) { return s >= first && s < first + n; }));
  }

  CreaturePopulation herd;
};

// The pointer is on the creature only when the squared distance is strictly below 1. At (0.7, 0.7)
// it is 0.98, so the creature is hovered; at (0.71, 0.71) it is 1.0082, and at (1, 0) it is
// exactly 1, so neither is.
TEST_F(HerdTest, APointerIsOnACreatureBelowASquaredDistanceOfOneFromItsHeadCentre) {
  Creature* c = place(herd, 0, 2, 20);
  const float hx = c->head_x(), hy = c->head_y();
  struct Case {
    float dx, dy;
    bool hovered;
  } cases[] = {{0, 0, true}, {0.99f, 0, true}, {0, -0.99f, true}, {0.7f, 0.7f, true}, {1.0f, 0, false},
               {0.71f, 0.71f, false}};
  for (const Case& k : cases) {
    // Hover is cleared before each case so a hit from the previous case cannot carry over.
    herd.set_hover(nullptr);
    herd.on_motion(hx + k.dx, hy + k.dy, false, false);
    EXPECT_EQ(herd.hovered == c, k.hovered) << k.dx << "," << k.dy;
  }
}

// Squashed and dying creatures are never picked, and with no living creature left the pick is
// null.
TEST_F(HerdTest, PickingTakesTheNearestHeadAmongLivingCreatures) {
  Creature* far = place(herd, -3, 2, 20);
  Creature* near = place(herd, 1, 2, 20);
  EXPECT_EQ(herd.pick_nearest(near->head_x() - 0.5f, near->head_y()), near);
  near->enter(CREATURE_SQUASHED);
  EXPECT_EQ(herd.pick_nearest(near->head_x(), near->head_y()), far);
  far->enter(CREATURE_DYING);
  EXPECT_EQ(herd.pick_nearest(0, 0), nullptr);
}

TEST_F(HerdTest, TheMoveToolCarriesACreatureByItsHeadAndSetsItDownIdle) {
  Creature* c = place(herd, 0, 2, 20);
  hover(c);
  ASSERT_EQ(herd.hovered, c);
  EXPECT_EQ(c->state, CREATURE_IDLE);
  press(c->head_x(), c->head_y(), TOOL_MOVE);
  EXPECT_EQ(herd.dragged, c);
  EXPECT_EQ(c->state, CREATURE_HELD);
  // Picking up queues exactly one squirm cue of any variant.
  EXPECT_EQ(cue_count(SLOT_SQUIRM, SQUIRM_COUNT), 1);

  // With the left button held, the head follows the pointer exactly, not the creature's feet.
  herd.on_motion(-2, 3, true, false);
  EXPECT_NEAR(c->head_x(), -2, 1e-5f);
  EXPECT_NEAR(c->head_y(), 3, 1e-5f);
  herd.on_motion(5, 5, false, true);  // right held: nothing
  EXPECT_NEAR(c->head_x(), -2, 1e-5f);

  release(-2, 3, TOOL_MOVE);
  EXPECT_EQ(herd.dragged, nullptr);
  EXPECT_EQ(c->state, CREATURE_IDLE);
}

// Released in front of the meadow (y below 0.5), the creature keeps its y on the next update
// instead of being pulled back.
TEST_F(HerdTest, ACreatureDraggedInFrontOfTheMeadowStaysThere) {
  Creature* c = place(herd, 0, 1, 20);
  hover(c);
  press(0, 0, TOOL_MOVE);
  herd.on_motion(0, 0.2f, true, false);
  // Updating between the two motions checks that one frame of held physics does not undo the drag.
  herd.update(FRAME);
  herd.on_motion(0, 0.2f, true, false);
  release(0, 0.2f, TOOL_MOVE);
  EXPECT_LT(c->y, 0.5f);
  const float y = c->y;
  herd.update(FRAME);
  EXPECT_FLOAT_EQ(c->y, y);
}

// 20000 frames is about 333 s of holding. Age is reset to 20 each frame, so growth over that span
// never changes the creature's size.
TEST_F(HerdTest, ACarriedCreatureWithTheLongestGenomeStaysFinite) {
  Creature* c = place(herd, 0, 1, 20);
  c->genome.leg_length = LEG_LENGTH_MAX;
  c->genome.head_offset_y = 2;
  hover(c);
  press(0, 0, TOOL_MOVE);
  for (int i = 0; i < 20000; ++i) {
    herd.on_motion(0, 0, true, false);
    herd.update(FRAME);
    c->age = 20;
  }
  EXPECT_TRUE(std::isfinite(c->y));
  EXPECT_GT(c->y, -1000);
}

// Under the kill tool, hovering alone holds the creature. Hovering the same one twice squirms
// once, and moving to another releases the first back to idle.
TEST_F(HerdTest, TheKillToolSquirmsEachNewCreatureOnceAndCrushesOnALeftPress) {
  Creature* a = place(herd, -3, 2, 20);
  Creature* b = place(herd, 3, 2, 20);
  herd.tool = TOOL_KILL;
  hover(a);
  hover(a);
  EXPECT_EQ(a->state, CREATURE_HELD);
  EXPECT_EQ(cue_count(SLOT_SQUIRM, SQUIRM_COUNT), 1);
  hover(b);
  EXPECT_EQ(cue_count(SLOT_SQUIRM, SQUIRM_COUNT), 2);
  EXPECT_EQ(a->state, CREATURE_IDLE);
  EXPECT_EQ(herd.hovered, b);

  herd.on_button(0, 0, false, true, true, TOOL_KILL);  // right press: nothing
  EXPECT_EQ(b->state, CREATURE_HELD);
  press(b->head_x(), b->head_y(), TOOL_KILL);
  EXPECT_EQ(b->state, CREATURE_SQUASHED);
  EXPECT_EQ(herd.hovered, nullptr);
  EXPECT_EQ(cue_count(SLOT_SQUISH, SQUISH_COUNT), 1);

  // A press with nothing under the pointer queues no squish and touches no creature.
  press(0, 6, TOOL_KILL);  // nothing under the pointer
  EXPECT_EQ(cue_count(SLOT_SQUISH, SQUISH_COUNT), 1);
  EXPECT_EQ(a->state, CREATURE_IDLE);
}

// The hovered creature becomes the first partner. While dragging, the nearest other living
// creature becomes the second, even from (4, 6), far from both. On release, two to four children
// are added, so the count goes from 2 to between 4 and 6.
TEST_F(HerdTest, TheMateToolPairsTheHoveredCreatureWithTheNearestOneOnRelease) {
  Creature* a = place(herd, -2, 2, 20);
  Creature* b = place(herd, 2, 2.5f, 20);
  herd.tool = TOOL_MATE;
  hover(a);
  EXPECT_EQ(herd.first_partner, a);
  EXPECT_TRUE(a->heart_shown);
  EXPECT_EQ(a->state, CREATURE_HELD);
  herd.on_motion(4, 6, true, false);  // far from both: the nearest still becomes the partner
  EXPECT_EQ(herd.second_partner, b);
  EXPECT_TRUE(b->heart_shown);
  release(4, 6, TOOL_MATE);
  EXPECT_GE(herd.count(), 4);
  EXPECT_LE(herd.count(), 6);
  EXPECT_FALSE(a->heart_shown);
  EXPECT_FALSE(b->heart_shown);
  EXPECT_EQ(herd.first_partner, nullptr);
  EXPECT_EQ(herd.second_partner, nullptr);
}

TEST_F(HerdTest, ChangingTheToolReleasesThePartnersHearts) {
  Creature* a = place(herd, -2, 2, 20);
  place(herd, 2, 2.5f, 20);
  herd.tool = TOOL_MATE;
  hover(a);
  herd.on_motion(2, 3, true, false);
  Creature* b = herd.second_partner;
  // The tool passed with the release overrides herd.tool, and the switch drops both partners
  // without mating.
  release(2, 3, TOOL_MOVE);  // the panel switched to move on this click
  EXPECT_EQ(herd.tool, TOOL_MOVE);
  EXPECT_EQ(herd.count(), 2) << "no mating after the tool changed";
  for (Creature* c : {a, b}) {
    EXPECT_FALSE(c->heart_shown);
    EXPECT_EQ(c->state, CREATURE_IDLE);
  }
}

// Twenty fresh herds move the first parent between x = -1.5 or 5.0 and y = 0.5 or 2.7. The first
// child always lands at (a.x, a.y - 0.25). The rest stay within 1.5 in x and no further right than
// 5.3.
TEST_F(HerdTest, ChildrenStandInFrontOfTheFirstParentTheFirstOneExactly) {
  for (int round = 0; round < 20; ++round) {
    CreaturePopulation h;
    Creature* a = place(h, round % 2 ? 5.0f : -1.5f, round % 3 ? 0.5f : 2.7f, 20);
    Creature* b = place(h, 1, 1, 20);
    h.mate_pair(*a, *b);
    const int children = h.count() - 2;
    EXPECT_GE(children, 2);
    EXPECT_LE(children, 4);
    // Index 2 is the first child only because mate_pair appends after the two parents and no
    // update has re-sorted the herd.
    const Creature& first = *h.live[2];
    EXPECT_FLOAT_EQ(first.x, a->x);
    EXPECT_FLOAT_EQ(first.y, a->y - 0.25f);
    EXPECT_FLOAT_EQ(first.age, 0);
    for (int i = 3; i < h.count(); ++i) {
      const Creature& c = *h.live[static_cast<size_t>(i)];
      EXPECT_LE(std::fabs(c.x - a->x), 1.5f);
      EXPECT_LE(c.x, 5.3f);
      EXPECT_FLOAT_EQ(c.y, a->y - 0.25f);
    }
  }
}

// For each gene group, one gene identifies the parent and a second gene from the same group must
// match that same parent. Over 40 children, between 5 and 35 take their tint from b, so both
// parents are really used.
TEST_F(HerdTest, CrossoverCopiesEachGeneGroupWholeFromOneParent) {
  Creature a, b;
  a.randomize_shape();
  b.randomize_shape();
  int from_b = 0;
  for (int i = 0; i < 40; ++i) {
    Creature child;
    child.randomize_shape();
    crossover(a, b, child);
    const Genome& g = child.genome;
    const Genome& p = g.tint_r == a.genome.tint_r ? a.genome : b.genome;
    EXPECT_EQ(g.tint_g, p.tint_g);
    EXPECT_EQ(g.tint_b, p.tint_b);
    from_b += &p == &b.genome;
    const Genome& q = g.head_outline[0].x == a.genome.head_outline[0].x ? a.genome : b.genome;
    for (int k = 0; k < OUTLINE_POINTS; ++k) EXPECT_EQ(g.head_outline[k].y, q.head_outline[k].y);
    // The arm group is identified by arm count together with the first arm's y, then every arm
    // angle must match.
    const Genome& r = g.arm_count == a.genome.arm_count && g.arms[0].y == a.genome.arms[0].y ? a.genome : b.genome;
    EXPECT_EQ(g.arm_count, r.arm_count);
    for (int k = 0; k < r.arm_count; ++k) EXPECT_EQ(g.arms[k].angle, r.arms[k].angle);
    const Genome& e = g.eyes[1].width == a.genome.eyes[1].width ? a.genome : b.genome;
    EXPECT_EQ(g.eyes[1].height, e.eyes[1].height);
  }
  EXPECT_GT(from_b, 5);
  EXPECT_LT(from_b, 35);
}

TEST_F(HerdTest, MutationKeepsEveryGeneWithinItsLimits) {
  struct Limit {
    const char* gene;
    std::function<void(Genome&)> push;  // sets the gene far beyond its limit
    std::function<float(const Genome&)> read;
    float expected;
  };
  const Limit limits[] = {
      {"tint above 1", [](Genome& g) { g.tint_r = 1.5f; }, [](const Genome& g) { return g.tint_r; }, 1},
      {"tint below 0", [](Genome& g) { g.tint_b = -0.5f; }, [](const Genome& g) { return g.tint_b; }, 0},
      {"short arm", [](Genome& g) { g.arms[0].length = -1; }, [](const Genome& g) { return g.arms[0].length; }, 0.05f},
      {"long arm", [](Genome& g) { g.arms[0].length = 2; }, [](const Genome& g) { return g.arms[0].length; }, 0.75f},
      {"short legs", [](Genome& g) { g.leg_length = -2; }, [](const Genome& g) { return g.leg_length; }, 0.15f},
      {"long legs", [](Genome& g) { g.leg_length = 14; }, [](const Genome& g) { return g.leg_length; }, LEG_LENGTH_MAX},
      {"slow bob", [](Genome& g) { g.bob_rate = 0; }, [](const Genome& g) { return g.bob_rate; }, 1},
      {"head far right", [](Genome& g) { g.head_offset_x = 3; }, [](const Genome& g) { return g.head_offset_x; }, 1},
      {"head far left", [](Genome& g) { g.head_offset_x = -3; }, [](const Genome& g) { return g.head_offset_x; }, -1},
      {"head low", [](Genome& g) { g.head_offset_y = -1; }, [](const Genome& g) { return g.head_offset_y; }, 0.15f},
      {"head high", [](Genome& g) { g.head_offset_y = 5; }, [](const Genome& g) { return g.head_offset_y; }, 2},
      {"narrow eye", [](Genome& g) { g.eyes[1].width = -1; }, [](const Genome& g) { return g.eyes[1].width; }, 0.1f},
      {"flat eye", [](Genome& g) { g.eyes[0].height = -1; }, [](const Genome& g) { return g.eyes[0].height; }, 0.1f},
      {"small pupil", [](Genome& g) { g.eyes[0].pupil_width = -1; }, [](const Genome& g) { return g.eyes[0].pupil_width; }, 0.1f},
      {"pupil height follows", [](Genome& g) { g.eyes[0].pupil_width = -1; g.eyes[0].pupil_height = 7; },
       [](const Genome& g) { return g.eyes[0].pupil_height; }, 0.1f},
  };
  for (const Limit& l : limits) {
    // Twenty tries per row keep a lucky mutation step from hiding a missing clamp.
    for (int i = 0; i < 20; ++i) {
      Creature c;
      c.randomize_shape();
      l.push(c.genome);
      mutate(c);
      EXPECT_FLOAT_EQ(l.read(c.genome), l.expected) << l.gene;
    }
  }
}

// Mutation never moves outline points, arm angles or leg positions. With seed 11 it does change
// tint_g, which shows mutate ran at all.
TEST_F(HerdTest, MutationLeavesOutlinesAndLimbLayoutAlone) {
  Creature c;
  c.randomize_shape();
  const Genome before = c.genome;
  mutate(c);
  for (int k = 0; k < OUTLINE_POINTS; ++k) {
    EXPECT_EQ(c.genome.head_outline[k].x, before.head_outline[k].x);
    EXPECT_EQ(c.genome.body_outline[k].y, before.body_outline[k].y);
  }
  EXPECT_EQ(c.genome.arms[0].angle, before.arms[0].angle);
  EXPECT_EQ(c.genome.legs[1].x, before.legs[1].x);
  EXPECT_NE(c.genome.tint_g, before.tint_g);
}

// Eighteen creatures, one dying and one squashed, still count as full. The timer starts at 2 and
// runs about 1.67 s past the 3 s period to above 3.5 with no mating. Once the crushed creature is
// removed (count 17), the very next frame mates, adds at least two, and resets the timer to 0.
TEST_F(HerdTest, AutolifeWaitsWhileEighteenLiveEvenWhenSomeAreDyingAndMatesOnTheFrameThereIsRoom) {
  herd.autolife_on = true;
  for (int i = 0; i < 18; ++i) {
    Creature* c = place(herd, -5 + 0.5f * i, 2, i < 4 ? 40.0f : 20.0f);
    if (i == 0) c->enter(CREATURE_DYING);
    if (i == 1) c->enter(CREATURE_SQUASHED);
  }
  herd.autolife_timer = 2;
  for (int i = 0; i < 100; ++i) herd.update(FRAME);  // past the 3 s period, before the crush ends
  EXPECT_EQ(herd.count(), 18);
  EXPECT_GT(herd.autolife_timer, 3.5f) << "the timer runs on while there is no room";
  for (int i = 0; i < 60 && herd.count() == 18; ++i) herd.update(FRAME);  // the crush ends
  ASSERT_EQ(herd.count(), 17);
  herd.update(FRAME);
  EXPECT_GE(herd.count(), 19) << "mated on the next frame";
  EXPECT_EQ(herd.autolife_timer, 0);
}

TEST_F(HerdTest, AutolifeNeedsTwoAdultsAndPairsTheOnlyTwo) {
  herd.autolife_on = true;
  Creature* adult = place(herd, -4, 2, 20);
  for (int i = 0; i < 5; ++i) place(herd, 2 + 0.3f * i, 1, 0);  // children
  // Five seconds with one adult and five age-0 children never mates, so children do not count as
  // partners.
  for (int i = 0; i < 300; ++i) herd.update(FRAME);
  EXPECT_EQ(herd.count(), 6);
  Creature* second = place(herd, 4, 3, 20);
  // After the second adult arrives, two frames are enough for autolife to pair the only two
  // adults.
  for (int i = 0; i < 2; ++i) herd.update(FRAME);
  ASSERT_GT(herd.count(), 7);
  // The first child stands exactly in front of one of the two adults.
  const Creature& child = *std::find_if(herd.live.begin(), herd.live.end(), [&](const auto& c) {
                            return c->age < 0.1f && (c->x == adult->x || c->x == second->x);
                          })->get();
  EXPECT_TRUE(child.y == adult->y - 0.25f || child.y == second->y - 0.25f);
}

// Handles 7 and 8 are placed so the freed meshes can be seen in lists_to_free. Setting state_timer
// to 4.5 makes one update remove the dying creature.
TEST_F(HerdTest, TheDeadAreFreedWithTheirMeshesAndNoToolStillNamesThem) {
  Creature* a = place(herd, 0, 2, 20);
  Creature* keep = place(herd, 3, 1, 20);
  a->head_list = 7;
  a->body_list = 8;
  // Every tool reference points at the dying creature, so removal must clear all four, not just
  // the hover.
  herd.hovered = herd.dragged = herd.first_partner = herd.second_partner = a;
  a->enter(CREATURE_DYING);
  a->state_timer = 4.5f;
  herd.update(FRAME);
  EXPECT_EQ(herd.count(), 1);
  EXPECT_EQ(herd.live[0].get(), keep);
  EXPECT_EQ(herd.lists_to_free, (std::vector<unsigned>{7, 8}));
  for (Creature* ref : {herd.hovered, herd.dragged, herd.first_partner, herd.second_partner}) {
    EXPECT_EQ(ref, nullptr);
  }
}

// The herd is ordered by y from back to front: 3.1, then 2 and 2, then 0.6. The two creatures at y
// = 2 keep their insertion order, so the sort is stable.
TEST_F(HerdTest, TheHerdIsKeptBackToFrontAndEqualDepthsKeepTheirOrder) {
  Creature* front = place(herd, 0, 0.6f, 20);
  Creature* mid_a = place(herd, -1, 2, 20);
  Creature* back = place(herd, 1, 3.1f, 20);
  Creature* mid_b = place(herd, 2, 2, 20);
  // A zero step re-sorts without advancing any clock.
  herd.update(0);
  const std::vector<Creature*> expected{back, mid_a, mid_b, front};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(herd.live[i].get(), expected[i]) << i;
}

// The starting herd places all eighteen between y = 0.5 and 3.2, all younger than 30.
TEST_F(HerdTest, TheStartingHerdIsEighteenOnTheMeadowAboutHalfGrown) {
  herd.populate();
  ASSERT_EQ(herd.count(), 18);
  for (const auto& c : herd.live) {
    EXPECT_GE(c->y, 0.5f);
    EXPECT_LE(c->y, 3.2f);
    EXPECT_LT(c->age, 30);
  }
}

// The selection ring's angle and the tree's sway clock grow for the whole session: after a day a
// 60 Hz frame still turns the ring by 3.6 degrees and moves the clock by its own length.
TEST(PrimordiaClocks, AfterADayOfPlayAFrameStillAdvancesTheRingAndTheSway) {
  // A day is 86400 s. At 216 degrees per second, one frame of 1/60 s adds 3.6 degrees. The 1e-6
  // tolerance only holds if the large sum keeps its fractional part.
  constexpr double DAY = 24 * 3600;
  reset_primordia_game();
  PrimordiaGame& game = primordia_game();
  game.population.ring_angle = 216 * DAY;
  World::instance()->sway_clock = DAY;
  game.step(FRAME);
  EXPECT_NEAR(game.population.ring_angle - 216 * DAY, 3.6, 1e-6);
  EXPECT_NEAR(World::instance()->sway_clock - DAY, FRAME, 1e-6);
  // The World singleton outlives this test, so the sway clock is put back to 0 for whatever runs
  // next.
  World::instance()->sway_clock = 0;
}

}  // namespace
