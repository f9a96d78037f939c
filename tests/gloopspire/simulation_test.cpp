// The simulation: the start tower settling, the ground and landing rules, the goo balls'
// fall, walk and crawl, and the endless supply.
#include <cmath>
#include <cstdio>

#include "tower_fixture.h"

namespace {

std::string height_text(float h) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", h);
  return text;
}

}  // namespace

using SimulationTest = TowerFixture;

TEST_F(SimulationTest, StartTowerShowsFiveOnTheFirstPlayFrameAndSettlesNearTwoPointOneNine) {
  frames(1);
  EXPECT_EQ(height_text(game().tower.max_height), "5.00");
  frames(119);
  EXPECT_EQ(height_text(game().tower.max_height), "2.19");
}
